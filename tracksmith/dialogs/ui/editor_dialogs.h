// The editor's modal dialogs as the document and the frames run them. Each
// returns true (or the chosen target) when the user pressed OK; the form is
// written only then.
#pragma once

#include <optional>

#include "tracksmith/dialogs/forms/airport_form.h"
#include "tracksmith/dialogs/forms/object_form.h"
#include "tracksmith/dialogs/forms/segment_form.h"

class QWidget;

namespace aerolane::tracksmith {

bool RunAirportPropertiesDialog(QWidget* parent, AirportForm& form);
// Track Properties or Static Obj. Properties, in the form's class form.
bool RunObjectPropertiesDialog(QWidget* parent, ObjectForm& form);
// `target` is TargetSimulator, `installed` InstalledSimulators.
std::optional<int> RunTargetFsDialog(QWidget* parent, int target, unsigned installed);
bool RunTrackSegmentDialog(QWidget* parent, SegmentForm& form);
void ShowAboutDialog(QWidget* parent);

}  // namespace aerolane::tracksmith
