// Segment points placed directly on a step block of a track, by its place in
// walk order, with the values the map shows for a point standing there. The
// command-line tool and the tests name points this way; the map reaches its
// points by moving them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "tracksmith/document/track_walk.h"
#include "tracksmith/views/map_view_state.h"

namespace aerolane::tracksmith {

// The point standing on `step`, a step block of a walk that began at the
// track's start: the step's position and its altitude, the time steps from
// the start through the block, and the speed rule (0 on the start and on
// position and wait blocks; altitude 0 where a wait comes before any
// position).
SegmentPoint PointOnStep(const TrackStep& step, std::int32_t longitudeScale);

// True when the track has segment points at all: its first block (after an
// optional header block) is a position block.
bool HasSegmentStart(std::span<const std::uint8_t> data);

// The point standing on step block `index` (0-based, in walk order; 0 is the
// start). None when the track has no segment points or fewer step blocks.
std::optional<SegmentPoint> PointOnStepIndex(std::span<const std::uint8_t> data, std::size_t index,
                                             std::int32_t longitudeScale);

}  // namespace aerolane::tracksmith
