// Reports clean-up failures in a task-modal error box over the uninstaller's
// window.
#pragma once

#include <windows.h>

#include "tidyup/core/error_reporter.h"

namespace aerolane::tidyup {

inline constexpr const char* kErrorCaption = "Un-installation Error";
inline constexpr UINT kErrorStyle = MB_OK | MB_ICONERROR | MB_TASKMODAL;
static_assert(kErrorStyle == 0x2010);

class MessageBoxReporter final : public ErrorReporter {
public:
    explicit MessageBoxReporter(HWND owner) : owner_(owner) {}

    void ShowError(const char* text) override;

private:
    HWND owner_;
};

}  // namespace aerolane::tidyup
