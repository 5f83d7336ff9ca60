// Between a traffic object and what its property dialog shows: the document's
// property edits fill a form from the object and, after OK, store back only
// what the user changed.
#pragma once

#include <vector>

#include "common/areas_config.h"
#include "tracksmith/dialogs/forms/object_form.h"
#include "tracksmith/document/traffic_object.h"

namespace aerolane::tracksmith {

// The dialog's values for `object`: caption, duration (tracks), class boxes
// and airline (normal form, `airlines` as BuildAirlineList gives it) or class
// radio and identifier (special form), centre of gravity, pitch, density
// (statics).
ObjectForm MakeObjectForm(const TrafficObject& object, ObjectFormKind kind, bool specialForm,
                          std::vector<AreaEntry> airlines);

// Stores into `object` what `entered` changes against `shown` (the form
// MakeObjectForm gave), without any hint. True when something was stored.
// The generated mark (bit 15) is kept for NotifyChange to clear, so the
// document's counters follow.
bool ApplyObjectForm(const ObjectForm& shown, const ObjectForm& entered, TrafficObject& object);

}  // namespace aerolane::tracksmith
