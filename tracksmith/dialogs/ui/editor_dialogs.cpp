/*
 * Runs each dialog modally from a local object: exec() returns once the window has closed, and its
 * result code becomes the return value. By the time a form dialog's function returns true, the
 * caller's form holds the new values.
 */
#include "tracksmith/dialogs/ui/editor_dialogs.h"

#include "tracksmith/dialogs/ui/about_dialog.h"
#include "tracksmith/dialogs/ui/airport_properties_dialog.h"
#include "tracksmith/dialogs/ui/object_properties_dialog.h"
#include "tracksmith/dialogs/ui/target_fs_dialog.h"
#include "tracksmith/dialogs/ui/track_segment_dialog.h"

namespace aerolane::tracksmith {

bool RunAirportPropertiesDialog(QWidget* parent, AirportForm& form) {
    AirportPropertiesDialog dialog(form, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool RunObjectPropertiesDialog(QWidget* parent, ObjectForm& form) {
    ObjectPropertiesDialog dialog(form, parent);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<int> RunTargetFsDialog(QWidget* parent, int target, unsigned installed) {
    TargetFsDialog dialog(target, installed, parent);
    if (dialog.exec() != QDialog::Accepted) {
        // Cancel gives no value at all, so no target number has to stand for it.
        return std::nullopt;
    }
    return dialog.ChosenTarget();
}

bool RunTrackSegmentDialog(QWidget* parent, SegmentForm& form) {
    TrackSegmentDialog dialog(form, parent);
    return dialog.exec() == QDialog::Accepted;
}

void ShowAboutDialog(QWidget* parent) {
    AboutDialog dialog(parent);
    dialog.exec();
}

}  // namespace aerolane::tracksmith
