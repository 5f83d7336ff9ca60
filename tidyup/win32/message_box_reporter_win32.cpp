/*
 * Shows the text in a system message box and waits until it is closed.
 */
#include "tidyup/win32/message_box_reporter_win32.h"

namespace aerolane::tidyup {

void MessageBoxReporter::ShowError(const char* text) {
    MessageBoxA(owner_, text, kErrorCaption, kErrorStyle);
}

}  // namespace aerolane::tidyup
