/*
 * Answers the Track Segment prompts with the application's dialog and a modal Qt warning box
 * titled with the application's display name.
 */
#include "tracksmith/views/segment_command_ui.h"

#include <QGuiApplication>
#include <QMessageBox>

#include "tracksmith/dialogs/ui/editor_dialogs.h"

namespace aerolane::tracksmith {

bool QtSegmentCommandUi::AskSegment(QWidget* parent, SegmentForm& form) {
    return RunTrackSegmentDialog(parent, form);
}

void QtSegmentCommandUi::ShowRefusal(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QGuiApplication::applicationDisplayName(), text);
}

}  // namespace aerolane::tracksmith
