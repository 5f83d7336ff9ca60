// The four edits of a track segment: the stretch of a track's data after the
// From point's block up to and including the To point's block. They rewrite
// the samples in place (time or speed steps, altitudes; positions never move)
// and bring the To point's (and for a constant height the From point's)
// values up to date.
//
// Each edit checks everything before it writes: input that would put an
// undefined or unstorable time step, speed or altitude into the track is
// refused with a reason, and then no byte of the data and no point changes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "tracksmith/views/map_view_state.h"

namespace aerolane::tracksmith {

enum class SegmentEditError {
    kNone,
    kNotASegment,        // the points do not stand on this track's step blocks
    kSamePoint,          // From and To stand on the same block
    kSpeedNotPositive,   // zero, below zero or not a number
    kSpeedUnstorable,    // a speed sample cannot hold it (1/65536 m/s steps)
    kNoDistance,         // every step of the segment stands at one place
    kUnknownStartSpeed,  // the first step after a position block takes no time
    kStepTooLong,        // a time step past the 32-bit field
    kZeroDuration,       // the segment takes no time
    kHeightUnstorable,   // past the 32.32 altitude
};

// The text the user is shown for a refusal (empty for kNone).
std::string_view SegmentEditMessage(SegmentEditError error);

// `data` is the track's data that the points' blocks and positions point
// into; speeds in metres per second, heights in metres; the longitude scale is
// the map's (TrackDistance).
SegmentEditError SetConstantSpeed(std::span<std::uint8_t> data, const SegmentPoint& from,
                                  SegmentPoint& to, double speed, std::int32_t longitudeScale);
SegmentEditError BringToTargetSpeed(std::span<std::uint8_t> data, const SegmentPoint& from,
                                    SegmentPoint& to, double speed, std::int32_t longitudeScale);
SegmentEditError SetConstantHeight(std::span<std::uint8_t> data, SegmentPoint& from,
                                   SegmentPoint& to, double height);
SegmentEditError BringToTargetHeight(std::span<std::uint8_t> data, const SegmentPoint& from,
                                     SegmentPoint& to, double height);

}  // namespace aerolane::tracksmith
