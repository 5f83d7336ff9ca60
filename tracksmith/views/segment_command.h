// The Track Segment command, without a window: the map runs it with the
// dialog, the command-line tool with its options. Both reach the same edits
// in the same order and the same change notifications.
#pragma once

#include <cstdint>
#include <functional>

#include "tracksmith/dialogs/forms/segment_form.h"
#include "tracksmith/document/tracksmith_doc.h"
#include "tracksmith/views/map_view_state.h"
#include "tracksmith/views/segment_edits.h"

namespace aerolane::tracksmith {

// Shows the form (filled from the To point) and lets the user change it;
// false for Cancel.
using SegmentDialog = std::function<bool(SegmentForm& form)>;

struct SegmentCommandResult {
    bool accepted = false;  // the dialog was closed with OK
    int editsApplied = 0;   // each sent its own HINT_OBJECT_CHANGED
    // Why nothing was written (SegmentEditMessage gives the text to show).
    SegmentEditError refusal = SegmentEditError::kNone;
};

// The form: the To point's speed in whole knots and altitude in whole feet
// (rounded), both modes constant, both boxes clear. `ask` runs the dialog. On
// OK, a ticked speed box applies SetConstantSpeed or BringToTargetSpeed, a
// ticked height box then SetConstantHeight or BringToTargetHeight, each
// followed by NotifyChange(sender, HINT_OBJECT_CHANGED, &track).
//
// Both edits are tried on a copy of the track's data first: when either
// would be refused (the height edit as it would run after the speed edit),
// the command writes nothing, sends no hint and leaves the points alone.
SegmentCommandResult RunTrackSegmentCommand(CTracksmithDoc& document, DocumentObserver* sender,
                                            TrafficObject& track, SegmentPoint& from,
                                            SegmentPoint& to, std::int32_t longitudeScale,
                                            const SegmentDialog& ask);

}  // namespace aerolane::tracksmith
