/*
 * Moves the From and To points of a track segment by one step or by a minute, and tells which
 * segment commands are enabled. A command id becomes a SegmentMove, whose permission flag in the
 * view state decides whether it may run. The track can only be walked forward, so moves back
 * search from the start of the data up to the point, while moves forward go on from a stored
 * cursor that still matches the point. Afterwards the flags are brought up to date and the other
 * point is taken along where needed, so that From does not end up behind To.
 */
#include "tracksmith/views/segment_points.h"

#include "common/fixed_point.h"
#include "common/saturating.h"
#include "common/units.h"
#include "tracksmith/commands/command_ids.h"

namespace aerolane::tracksmith {
namespace {

// Relies on the order of the enumeration: the From moves must stand before the To moves, with
// kFromForwardMinute as the last of them.
bool MovesFrom(SegmentMove move) {
    return move <= SegmentMove::kFromForwardMinute;
}

std::uint32_t PermissionOf(SegmentMove move) {
    switch (move) {
        case SegmentMove::kFromBackMinute:
        case SegmentMove::kFromBack:
            return kFromCanMoveBack;
        case SegmentMove::kFromForward:
        case SegmentMove::kFromForwardMinute:
            return kFromCanAdvance;
        case SegmentMove::kToBackMinute:
        case SegmentMove::kToBack:
            return kToCanMoveBack;
        case SegmentMove::kToForward:
        case SegmentMove::kToForwardMinute:
            break;
    }
    return kToCanAdvance;
}

double Seconds(std::int64_t ticks) {
    return TrackTicksToSeconds(static_cast<double>(ticks));
}

// A point moved onto `step`: the time and speed as the move gives them, the
// altitude of the step's position.
SegmentPoint MovedPoint(const TrackStep& step, double time, double speed) {
    SegmentPoint point;
    point.block = step.block;
    point.position = step.position;
    // A step without a position gets altitude 0, as there is nothing to read it from.
    point.altitude = step.position != nullptr ? FixedToDoubleCoarse(step.AltitudeFixed()) : 0.0;
    point.speed = speed;
    point.time = time;
    return point;
}

}  // namespace

// Walks from the start of the data until it meets `block`. The cursor it returns holds the walk
// just past that step, ready to go on to the next one.
std::optional<StepCursor> TrackStepWalks::Find(const std::uint8_t* block) const {
    StepCursor at{.step = {}, .walk = TrackWalk(data_, limit_)};
    while (at.walk.NextStep(at.step)) {
        if (at.step.block == block) {
            return at;
        }
        // Blocks are met in ascending address order, so once one lies beyond `block` it can no
        // longer turn up.
        if (at.step.block > block) {
            break;
        }
    }
    return std::nullopt;
}

// Works on a copy of the walk, so `at` stays usable when no step follows.
std::optional<StepCursor> TrackStepWalks::NextStep(const StepCursor& at) {
    StepCursor next{.step = {}, .walk = at.walk};
    if (next.walk.NextStep(next.step)) {
        return next;
    }
    return std::nullopt;
}

StepCursor TrackStepWalks::CursorAfter(const TrackStep& step, bool sampleBefore) const {
    // Going on after a step is exact once the walk can meet no first header
    // any more: the data began with one, or a sample came. Otherwise (only
    // blocks before the first sample) walk there again; that is short.
    const bool headerPassed =
        data_.size() >= 2 && LoadLEUnchecked<std::uint16_t>(data_.data()) == kHeaderBlock;
    if (headerPassed || sampleBefore) {
        return {step, TrackWalk(data_, limit_, step)};
    }
    std::optional<StepCursor> found = Find(step.block);
    return found ? *found : StepCursor{step, TrackWalk(data_, limit_, step)};
}

// Finds the last step before `target` by walking forward and keeping the most recent one; `start`
// only serves to refuse a target at or before it.
std::optional<StepCursor> TrackStepWalks::StepBefore(const std::uint8_t* target,
                                                     const std::uint8_t* start) const {
    if (target <= start || !Holds(target)) {
        return std::nullopt;
    }
    // The target's start is the limit, as for every search back.
    TrackWalk walk(data_, static_cast<std::size_t>(target - data_.data()));
    TrackStep step;
    TrackStep last;
    bool sample = false;
    // Next rather than NextStep: it is inlined, and the walk back is the
    // long one.
    while (walk.Next(step)) {
        if (step.IsStep()) {
            // Notes whether a sample has come up to and including the kept step, which is what
            // CursorAfter asks for.
            sample = sample || step.type == kSampleBlock;
            last = step;
        }
    }
    if (last.block == nullptr) {
        return std::nullopt;
    }
    return CursorAfter(last, sample);
}

std::optional<StepCursor> TrackStepWalks::MinuteBefore(const std::uint8_t* target,
                                                       const std::uint8_t* start,
                                                       std::int64_t t0) const {
    if (target <= start || !Holds(target)) {
        return std::nullopt;
    }
    // Searching back one step at a time from the target stops at the last
    // step a minute or more before t0, or at the first step; one walk
    // forward finds the same block. Times need not grow along the track
    // (waits can be negative), so every step is looked at.
    TrackWalk walk(data_, static_cast<std::size_t>(target - data_.data()));
    TrackStep step;
    TrackStep first;
    TrackStep found;
    bool sample = false;
    bool sampleBeforeFound = false;
    while (walk.Next(step)) {
        if (!step.IsStep()) {
            continue;
        }
        sample = sample || step.type == kSampleBlock;
        // Later matches replace earlier ones. With t0 at 200 s and steps at 100, 130 and 150 s,
        // the step at 130 s is found, being 70 s back, while 150 s is only 50 s back.
        if (t0 - step.time >= kMinuteTicks) {
            found = step;
            // Kept apart from `sample`, which may still turn true on steps after the found one.
            sampleBeforeFound = sample;
        } else if (first.block == nullptr) {
            first = step;
        }
    }
    if (found.block != nullptr) {
        return CursorAfter(found, sampleBeforeFound);
    }
    if (first.block != nullptr) {
        // No step was a minute back, so `first` is the very first step, and the only sample up to
        // it can be that step itself.
        return CursorAfter(first, first.type == kSampleBlock);
    }
    return std::nullopt;
}

std::optional<SegmentMove> SegmentMoveOf(int commandId) {
    switch (commandId) {
        case ID_FROM_BACK_MINUTE:
            return SegmentMove::kFromBackMinute;
        case ID_FROM_BACK:
            return SegmentMove::kFromBack;
        case ID_FROM_FORWARD:
            return SegmentMove::kFromForward;
        case ID_FROM_FORWARD_MINUTE:
            return SegmentMove::kFromForwardMinute;
        case ID_TO_BACK_MINUTE:
            return SegmentMove::kToBackMinute;
        case ID_TO_BACK:
            return SegmentMove::kToBack;
        case ID_TO_FORWARD:
            return SegmentMove::kToForward;
        case ID_TO_FORWARD_MINUTE:
            return SegmentMove::kToForwardMinute;
        default:
            return std::nullopt;
    }
}

bool IsSegmentCommand(int commandId) {
    return SegmentMoveOf(commandId).has_value() || commandId == ID_EDIT_TRACK_SEGMENT;
}

// Editing needs a From point on a block other than the To point's; a move needs its permission
// flag. An id that is no segment command is reported as disabled.
bool IsSegmentCommandEnabled(const MapViewState& state, int commandId) {
    if (commandId == ID_EDIT_TRACK_SEGMENT) {
        return state.fromPoint.block != nullptr && state.fromPoint.block != state.toPoint.block;
    }
    const std::optional<SegmentMove> move = SegmentMoveOf(commandId);
    return move && state.AnyFlag(PermissionOf(*move));
}

// Moves one point and returns an empty result, with the state untouched, when the move is not
// permitted, the point's block is not in `data`, or no step is reached.
SegmentMoveResult MoveSegmentPoint(MapViewState& state, std::span<const std::uint8_t> data,
                                   SegmentCursors& cursors, SegmentMove move) {
    const TrackStepWalks walks(data);
    const bool movesFrom = MovesFrom(move);
    SegmentPoint& point = movesFrom ? state.fromPoint : state.toPoint;
    std::optional<StepCursor>& cursor = movesFrom ? cursors.from : cursors.to;
    const std::uint8_t* const start = state.startPoint.block;
    if (!state.AnyFlag(PermissionOf(move)) || point.block == nullptr || start == nullptr ||
        !walks.Holds(point.block)) {
        return {};
    }
    // Where the point stands, for the moves forward.
    const auto here = [&]() -> std::optional<StepCursor> {
        // The stored cursor counts only while it stands on the point's block; otherwise Find walks
        // there again from the start of the data.
        if (cursor && cursor->step.block == point.block) {
            return cursor;
        }
        return walks.Find(point.block);
    };
    const std::int64_t t0 = SaturatingTrunc64(point.time * kTrackTicksPerSecond);

    std::optional<StepCursor> reached;
    double time = 0.0;
    switch (move) {
        case SegmentMove::kFromBackMinute:
        case SegmentMove::kToBackMinute:
            reached = walks.MinuteBefore(point.block, start, t0);
            if (reached) {
                time = Seconds(reached->step.time);
            }
            break;
        case SegmentMove::kFromBack:
        case SegmentMove::kToBack:
            reached = walks.StepBefore(point.block, start);
            if (reached) {
                time = Seconds(reached->step.time);
            }
            break;
        case SegmentMove::kFromForward:
        case SegmentMove::kToForward:
            if (const std::optional<StepCursor> at = here()) {
                reached = TrackStepWalks::NextStep(*at);
                if (reached) {
                    // Adds to the point's own time, whereas the moves back take the time that the
                    // walk has summed up.
                    time = point.time + Seconds(reached->step.timeStep);
                }
            }
            break;
        case SegmentMove::kFromForwardMinute:
        case SegmentMove::kToForwardMinute:
            // Also when no step follows: the point stays and its values are
            // taken again.
            reached = here();
            if (reached) {
                std::int64_t added = 0;
                // Goes on until at least a minute has been added, so it usually overshoots: steps
                // of 25 s stop after the third, at 75 s. Running out of steps ends it earlier.
                while (added < kMinuteTicks) {
                    std::optional<StepCursor> next = TrackStepWalks::NextStep(*reached);
                    if (!next) {
                        break;
                    }
                    added += next->step.timeStep;
                    reached = next;
                }
                time = Seconds(t0 + added);
            }
            break;
    }
    if (!reached) {
        return {};
    }

    SegmentMoveResult result;
    result.moved = true;
    // Has to be read before the next line overwrites the point.
    result.oldPositions[0] = point.position;
    point = MovedPoint(reached->step, time, reached->step.Speed(state.longitudeScale));
    cursor = reached;
    const bool atStart = point.block == start;
    const bool atEnd = cursor->step.offset + cursor->step.length >= walks.Limit();

    std::uint32_t& flags = state.viewFlags;
    switch (move) {
        case SegmentMove::kFromBackMinute:
        case SegmentMove::kFromBack:
            flags |= kFromCanAdvance;
            if (atStart) {
                flags &= ~kFromCanMoveBack;
            }
            break;
        case SegmentMove::kFromForward:
        case SegmentMove::kFromForwardMinute:
            // From has left the start and To never stands before it, so both can move back. For
            // the same reason, From at the end means that To is there too.
            flags |= kFromCanMoveBack | kToCanMoveBack;
            if (atEnd) {
                flags &= ~(kFromCanAdvance | kToCanAdvance);
            }
            // From has reached or passed To, so To is put on the same step and takes over the
            // cursor, which keeps cursor and point together.
            if (state.fromPoint.block >= state.toPoint.block) {
                result.oldPositions[1] = state.toPoint.position;
                state.toPoint = state.fromPoint;
                cursors.to = cursors.from;
            }
            break;
        case SegmentMove::kToBackMinute:
        case SegmentMove::kToBack:
            // To has left the end and From stands no later, so both can advance. To at the start
            // likewise leaves neither a way back.
            flags |= kFromCanAdvance | kToCanAdvance;
            if (atStart) {
                flags &= ~(kFromCanMoveBack | kToCanMoveBack);
            }
            if (state.toPoint.block < state.fromPoint.block) {
                result.oldPositions[1] = state.fromPoint.position;
                state.fromPoint = state.toPoint;
                cursors.from = cursors.to;
            }
            break;
        case SegmentMove::kToForward:
        case SegmentMove::kToForwardMinute:
            flags |= kToCanMoveBack;
            if (atEnd) {
                flags &= ~kToCanAdvance;
            }
            break;
    }
    return result;
}

}  // namespace aerolane::tracksmith
