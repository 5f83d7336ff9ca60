// The From and To points of the selected track and the eight moves that step
// them along its recorded path, one step or one minute back or forward.
//
// Every walk is the map's own (TrackWalk): a header block is stepped over by
// its 32-bit length only when it is the first one and no sample came before
// it, so the points stand only on blocks the map draws and marks.
//
// Cost: a point keeps the walk that reached it, so a move forward goes on
// from there; a move back walks from the start of the track once, also for a
// whole minute (it remembers the last step far enough back instead of
// searching again from the start for each step).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "tracksmith/document/track_walk.h"
#include "tracksmith/views/map_view_state.h"

namespace aerolane::tracksmith {

// A minute in 1/32768 s.
inline constexpr std::int64_t kMinuteTicks = 60LL * kTrackTicksPerSecond;

// A step block as a walk from the start of the track reaches it, with that
// walk ready to go on after it.
struct StepCursor {
    TrackStep step;
    TrackWalk walk{std::span<const std::uint8_t>{}};
};

// The step walks over one track's data, up to its walk limit.
class TrackStepWalks {
public:
    explicit TrackStepWalks(std::span<const std::uint8_t> data)
        : data_(data), limit_(TrackWalkLimit(data.size())) {}

    std::size_t Limit() const { return limit_; }
    bool Holds(const std::uint8_t* block) const {
        return block >= data_.data() && block < data_.data() + data_.size();
    }

    // The step block starting at `block`; none when the walk does not reach
    // it as a step.
    std::optional<StepCursor> Find(const std::uint8_t* block) const;
    // The next step block after `at`; none when the walk ends first.
    static std::optional<StepCursor> NextStep(const StepCursor& at);
    // The last step block before `target`, with the time from the start
    // through it; none when `target` is not after `start`.
    std::optional<StepCursor> StepBefore(const std::uint8_t* target,
                                         const std::uint8_t* start) const;
    // Where StepBefore, called again from each block it finds, stops for a
    // move back one minute from `target` at time `t0` (1/32768 s): the last
    // step block before `target` at least a minute before `t0`, else the
    // first step block. None when `target` is not after `start`.
    std::optional<StepCursor> MinuteBefore(const std::uint8_t* target, const std::uint8_t* start,
                                           std::int64_t t0) const;

private:
    // The cursor of `step`, which a walk from the start reached, with a
    // sample at or before it when `sampleBefore`.
    StepCursor CursorAfter(const TrackStep& step, bool sampleBefore) const;

    std::span<const std::uint8_t> data_;
    std::size_t limit_;
};

enum class SegmentMove {
    kFromBackMinute,
    kFromBack,
    kFromForward,
    kFromForwardMinute,
    kToBackMinute,
    kToBack,
    kToForward,
    kToForwardMinute,
};

// The move of a command (ID_FROM_BACK_MINUTE ... ID_TO_FORWARD_MINUTE).
std::optional<SegmentMove> SegmentMoveOf(int commandId);

// The moves and Track Segment (ID_EDIT_TRACK_SEGMENT).
bool IsSegmentCommand(int commandId);
// Moves by their permission flags; Track Segment while the From block is set
// and differs from the To block.
bool IsSegmentCommandEnabled(const MapViewState& state, int commandId);

// Where the From and To points were last reached, so that the next move
// forward goes on from there. A cursor counts only while it stands on its
// point's block; ClearSegment-like resets must clear it.
struct SegmentCursors {
    std::optional<StepCursor> from;
    std::optional<StepCursor> to;
    void Clear() {
        from.reset();
        to.reset();
    }
};

// What a move did: whether anything changed, and the positions the moved
// points had before (position triples; null where unused), whose markers
// must go.
struct SegmentMoveResult {
    bool moved = false;
    std::array<const std::uint8_t*, 2> oldPositions{};
};

// Carries out `move` on the points of `state`, whose selected track holds
// `data`: the walk, the point's new values, the permissions and the other
// point dragged along. Nothing happens when the move is not permitted or
// finds nothing to move to.
SegmentMoveResult MoveSegmentPoint(MapViewState& state, std::span<const std::uint8_t> data,
                                   SegmentCursors& cursors, SegmentMove move);

}  // namespace aerolane::tracksmith
