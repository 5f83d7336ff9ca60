/*
 * Makes a segment point from one step of a track walk, once the track is known to open with a
 * position block. A lookup by index uses two walks, one for that check and a fresh one to count
 * steps.
 */
#include "tracksmith/views/segment_points_at.h"

#include "common/fixed_point.h"

namespace aerolane::tracksmith {

SegmentPoint PointOnStep(const TrackStep& step, std::int32_t longitudeScale) {
    SegmentPoint point;
    point.block = step.block;
    point.position = step.position;
    // A wait before the first position stands nowhere.
    point.altitude = step.position != nullptr ? FixedToDoubleCoarse(step.AltitudeFixed()) : 0.0;
    point.speed = step.Speed(longitudeScale);
    point.time = step.Seconds();
    return point;
}

bool HasSegmentStart(std::span<const std::uint8_t> data) {
    // The map takes its start whatever the walk limit says.
    TrackWalk walk(data, data.size());
    TrackStep first;
    return walk.Next(first) && first.type == kPositionBlock;
}

std::optional<SegmentPoint> PointOnStepIndex(std::span<const std::uint8_t> data, std::size_t index,
                                             std::int32_t longitudeScale) {
    if (!HasSegmentStart(data)) {
        return std::nullopt;
    }
    TrackWalk walk(data);
    TrackStep step;
    // The step is read before its index is compared: index 2 returns on the third step, and an
    // index past the last step gives none.
    for (std::size_t i = 0; walk.NextStep(step); ++i) {
        if (i == index) {
            return PointOnStep(step, longitudeScale);
        }
    }
    return std::nullopt;
}

}  // namespace aerolane::tracksmith
