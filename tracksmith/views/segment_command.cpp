/*
 * Runs the Track Segment command from the dialog to the changed track. One routine applies the
 * form, speed before height, and the command calls it twice: first on a private copy of the
 * track's bytes with points moved into that copy, then on the track itself. The trial has to cover
 * the whole form, because by the time a height edit is refused the speed edit before it has
 * already been written. The second pass runs inside one undo step and notifies after each edit.
 */
#include "tracksmith/views/segment_command.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "common/units.h"
#include "tracksmith/document/document_strings.h"

namespace aerolane::tracksmith {

namespace {

// Carries out the form's edits on `data`; `done` runs after each one.
SegmentEditError ApplyForm(std::span<std::uint8_t> data, const SegmentForm& form,
                           SegmentPoint& from, SegmentPoint& to, std::int32_t longitudeScale,
                           const std::function<void()>& done) {
    // A mode other than constant or target skips the edit without an error, even with its box
    // ticked.
    if (form.changeSpeed &&
        (form.speedMode == kSegmentConstant || form.speedMode == kSegmentTarget)) {
        const double speed = KnotsToMetresPerSecond(form.speedKnots);
        const SegmentEditError error =
            form.speedMode == kSegmentConstant
                ? SetConstantSpeed(data, from, to, speed, longitudeScale)
                : BringToTargetSpeed(data, from, to, speed, longitudeScale);
        if (error != SegmentEditError::kNone) {
            return error;
        }
        done();
    }
    // Height comes second because BringToTargetHeight spreads the climb over the time between the
    // points, and a speed edit has just changed the To point's time.
    if (form.changeHeight &&
        (form.heightMode == kSegmentConstant || form.heightMode == kSegmentTarget)) {
        const double height = FeetToMetres(form.heightFeet);
        const SegmentEditError error = form.heightMode == kSegmentConstant
                                           ? SetConstantHeight(data, from, to, height)
                                           : BringToTargetHeight(data, from, to, height);
        if (error != SegmentEditError::kNone) {
            return error;
        }
        done();
    }
    return SegmentEditError::kNone;
}

// `point` with its pointers moved from `data` into `copy` (none when they
// lie outside `data`, which the edits then refuse).
SegmentPoint Rebased(const SegmentPoint& point, std::span<const std::uint8_t> data,
                     std::span<std::uint8_t> copy) {
    // The offset into the data is kept: a pointer 40 bytes into `data` becomes one 40 bytes into
    // `copy`.
    const auto move = [&](const std::uint8_t* pointer) -> const std::uint8_t* {
        const auto begin = reinterpret_cast<std::uintptr_t>(data.data());  // NOLINT
        const auto at = reinterpret_cast<std::uintptr_t>(pointer);         // NOLINT
        if (pointer == nullptr || at < begin || at - begin > data.size()) {
            return nullptr;
        }
        return copy.data() + (at - begin);
    };
    SegmentPoint moved = point;
    moved.block = move(point.block);
    moved.position = move(point.position);
    return moved;
}

}  // namespace

SegmentCommandResult RunTrackSegmentCommand(CTracksmithDoc& document, DocumentObserver* sender,
                                            TrafficObject& track, SegmentPoint& from,
                                            SegmentPoint& to, std::int32_t longitudeScale,
                                            const SegmentDialog& ask) {
    SegmentForm form;
    // Adding a half before truncating rounds the speed to whole knots: 250.4 gives 250 and 250.5
    // gives 251.
    form.speedKnots = std::trunc(MetresPerSecondToKnots(to.speed) + 0.5);
    form.heightFeet = std::trunc(MetresToFeet(to.altitude) + 0.5);
    form.speedMode = kSegmentConstant;
    form.heightMode = kSegmentConstant;
    SegmentCommandResult result;
    if (!ask(form)) {
        return result;
    }
    result.accepted = true;

    const std::span<std::uint8_t> data = track.Data();
    std::vector<std::uint8_t> copy(data.begin(), data.end());
    // The edits check the points against the span they are given and also update them, so the
    // trial needs its own points that lead into the copy.
    SegmentPoint trialFrom = Rebased(from, data, copy);
    SegmentPoint trialTo = Rebased(to, data, copy);
    result.refusal = ApplyForm(copy, form, trialFrom, trialTo, longitudeScale, [] {});
    if (result.refusal != SegmentEditError::kNone) {
        return result;
    }
    // One undo step for the whole command, both edits.
    const ChangeScope step(document, DocumentString(IDS_STEP_TRACK_SEGMENT));
    // Announced before the first byte of the track changes.
    document.WillChangeObject(track);
    // The same edits on the same bytes: they pass again.
    result.refusal = ApplyForm(data, form, from, to, longitudeScale, [&] {
        document.NotifyChange(sender, HINT_OBJECT_CHANGED, &track);
        ++result.editsApplied;
    });
    return result;
}

}  // namespace aerolane::tracksmith
