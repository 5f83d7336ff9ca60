/*
 * Routes a dialog's warning to an installed handler if there is one, and to a modal message box
 * otherwise.
 */
#include "tracksmith/dialogs/ui/dialog_warning.h"

#include <QMessageBox>
#include <QWidget>
#include <utility>

namespace aerolane::tracksmith {

namespace {

DialogWarning& InstalledWarning() {
    // Created on first use, so it is ready even if called during static initialisation.
    static DialogWarning warning;
    return warning;
}

}  // namespace

DialogWarning SetDialogWarning(DialogWarning warning) {
    return std::exchange(InstalledWarning(), std::move(warning));
}

void ShowDialogWarning(QWidget* dialog, const QString& text) {
    if (const DialogWarning& warning = InstalledWarning()) {
        warning(dialog, text);
        return;
    }
    QMessageBox::warning(dialog, dialog != nullptr ? dialog->windowTitle() : QString(), text);
}

}  // namespace aerolane::tracksmith
