/*
 * Changes the speed or height of the track samples between two points, directly in the track's
 * bytes. An edit first turns the points into offsets and walks the blocks between them into a
 * Segment, which holds the steps and the distance each one covers. The new values are then
 * computed and range-checked, and the bytes are written once no check can fail any more. The
 * points come last, so a refusal on the way leaves both the data and the points as they were. The
 * speed edits share the walk's distances, while the height edits use the steps and their times.
 */
#include "tracksmith/views/segment_edits.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "common/byte_order.h"
#include "common/units.h"
#include "tracksmith/document/track_walk.h"

namespace aerolane::tracksmith {

namespace {

constexpr double kStepFieldEnd = 4294967296.0;  // 2^32: the step value is unsigned 32-bit
// trunc(metres x 65536) is moved left by 16 bits into the 64-bit altitude.
constexpr double kAltitudeUnitsEnd = 140737488355328.0;  // 2^47
constexpr double kTicksPerSecond = kTrackTicksPerSecond;

// The segment as the edits walk it: the step blocks after the From block
// through the To block, each with its old time step and position.
struct Segment {
    std::uint16_t fromType = 0;
    std::uint8_t* fromBlock = nullptr;
    const std::uint8_t* fromPosition = nullptr;
    // Runs parallel to `distances`: the entry at an index there is the way covered by the step at
    // the same index here.
    std::vector<MutableTrackStep> steps;
    std::vector<double> distances;  // from the step before (From for the first)
    double totalDistance = 0.0;
};

// Offset of `pointer` into `data` when `bytes` bytes from there lie inside it.
std::optional<std::size_t> OffsetIn(std::span<std::uint8_t> data, const std::uint8_t* pointer,
                                    std::size_t bytes) {
    if (pointer == nullptr) {
        return std::nullopt;
    }
    // Compared as addresses: the points may come from anywhere.
    const auto begin = reinterpret_cast<std::uintptr_t>(data.data());  // NOLINT
    const auto at = reinterpret_cast<std::uintptr_t>(pointer);         // NOLINT
    // The order matters with unsigned arithmetic: each subtraction is reached only when it cannot
    // wrap. With 100 bytes of data, an address at offset 98 leaves 2 bytes, so a request for 4 is
    // refused.
    if (at < begin || at - begin > data.size() || data.size() - (at - begin) < bytes) {
        return std::nullopt;
    }
    return at - begin;
}

SegmentEditError WalkSegment(std::span<std::uint8_t> data, const SegmentPoint& from,
                             const SegmentPoint& to, std::int32_t longitudeScale,
                             Segment& segment) {
    constexpr std::size_t kTripleBytes = 24;
    // Four bytes are what is read from a block below: its 16-bit type and the 16-bit length after
    // it.
    const auto fromOffset = OffsetIn(data, from.block, 4);
    const auto toOffset = OffsetIn(data, to.block, 4);
    const auto fromPosition = OffsetIn(data, from.position, kTripleBytes);
    if (!fromOffset || !toOffset || !fromPosition) {
        return SegmentEditError::kNotASegment;
    }
    if (*fromOffset == *toOffset) {
        return SegmentEditError::kSamePoint;
    }
    if (*fromOffset > *toOffset) {
        return SegmentEditError::kNotASegment;
    }
    const auto blockLength = [&](std::size_t offset) {
        return LoadLEUnchecked<std::int16_t>(data.data() + offset + 2);
    };
    const std::int16_t fromLength = blockLength(*fromOffset);
    const std::int16_t toLength = blockLength(*toOffset);
    // The length is signed in the data. Zero or less is refused before the casts to size_t, where
    // a negative length would become a huge one.
    if (fromLength <= 0 || toLength <= 0) {
        return SegmentEditError::kNotASegment;
    }

    // The walk is started from a step built by hand for the From block, so it need not run from
    // the beginning of the track. From must itself be a step, as the first distance is measured
    // from its position.
    MutableTrackStep start;
    start.type = LoadLEUnchecked<std::uint16_t>(data.data() + *fromOffset);
    start.offset = *fromOffset;
    start.length = static_cast<std::size_t>(fromLength);
    start.block = data.data() + *fromOffset;
    start.position = data.data() + *fromPosition;
    if (!start.IsStep()) {
        return SegmentEditError::kNotASegment;
    }
    segment.fromType = start.type;
    segment.fromBlock = start.block;
    segment.fromPosition = start.position;

    // Up to and including the To block: the walk stops before the block that
    // starts where the To block ends.
    MutableTrackWalk walk(data, *toOffset + static_cast<std::size_t>(toLength), start);
    const std::uint8_t* previous = start.position;
    MutableTrackStep step;
    while (walk.NextStep(step)) {
        const double d = TrackDistance(previous, step.position, longitudeScale);
        segment.steps.push_back(step);
        segment.distances.push_back(d);
        segment.totalDistance += d;
        previous = step.position;
    }
    // Catches a To pointer that lies inside the data but not on the start of a step block: the
    // walk then ends on some other step, or finds none.
    if (segment.steps.empty() || segment.steps.back().offset != *toOffset) {
        return SegmentEditError::kNotASegment;
    }
    return SegmentEditError::kNone;
}

// A time-stepped sample's step value for `seconds`.
std::optional<std::uint32_t> StoredTimeStep(double seconds) {
    const double ticks = seconds * kTicksPerSecond;
    // Written as a negated range so that a NaN is refused too. The check must precede the cast,
    // since converting a double outside the range of the integer is undefined.
    if (!(ticks >= 0.0 && ticks < kStepFieldEnd)) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(ticks);
}

// A speed-stepped sample's step value for `speed` m/s. A stored speed of 0
// would leave the sample's time undefined, so it is refused as well.
std::optional<std::uint32_t> StoredSpeed(double speed) {
    const double units = speed * kSpeedUnitsPerMetrePerSecond;
    // At 65536 units per m/s, a speed of 0.00001 m/s comes to about 0.66 units, which would be cut
    // to 0, so anything below one unit is refused.
    if (!(units >= 1.0 && units < kStepFieldEnd)) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(units);
}

// The 32.32 altitude for `metres`: trunc(metres x 65536), moved left by 16.
std::optional<std::int64_t> StoredAltitude(double metres) {
    const double units = std::trunc(metres * 65536.0);
    if (!(units >= -kAltitudeUnitsEnd && units < kAltitudeUnitsEnd)) {
        return std::nullopt;
    }
    // The bound of 2^47 keeps this product inside 64 bits. For 1.5 m the units are 98304 and the
    // result is 6442450944, which is 1.5 x 2^32.
    return static_cast<std::int64_t>(units) * 65536;
}

// A write that is planned but not yet made. `step` points into the vector of the Segment, which
// must not grow or go away until the writes are done.
struct StepWrite {
    const MutableTrackStep* step;
    std::uint32_t value;
};

// The new step value of a sample taking `seconds` at `speed`, by its flag.
SegmentEditError PlanSample(const MutableTrackStep& step, double seconds, double speed,
                            std::vector<StepWrite>& writes) {
    // Steps that are not samples are passed over without an error; they count in the walk but get
    // no new step value.
    if (step.type != kSampleBlock) {
        return SegmentEditError::kNone;
    }
    // The sample's own flag decides which quantity is stored, and only that one is range-checked:
    // a time-stepped sample is never refused for its speed, nor a speed-stepped one for its time.
    if (step.StepIsTime()) {
        const auto value = StoredTimeStep(seconds);
        if (!value) {
            return SegmentEditError::kStepTooLong;
        }
        writes.push_back({&step, *value});
    } else {
        const auto value = StoredSpeed(speed);
        if (!value) {
            return SegmentEditError::kSpeedUnstorable;
        }
        writes.push_back({&step, *value});
    }
    return SegmentEditError::kNone;
}

double Seconds(std::int64_t ticks) {
    return static_cast<double>(ticks) / kTicksPerSecond;
}

// The checks both speed edits make before they plan anything: a speed above
// zero, points on this track, and steps that cover some distance.
SegmentEditError WalkSpeedSegment(std::span<std::uint8_t> data, const SegmentPoint& from,
                                  const SegmentPoint& to, double speed, std::int32_t longitudeScale,
                                  Segment& segment) {
    // The negated comparison refuses a NaN as well as zero and negative speeds.
    if (!(speed > 0.0)) {
        return SegmentEditError::kSpeedNotPositive;
    }
    if (const auto error = WalkSegment(data, from, to, longitudeScale, segment);
        error != SegmentEditError::kNone) {
        return error;
    }
    // BringToTargetSpeed divides by this total, so a segment that covers no distance has to stop
    // here.
    return segment.totalDistance > 0.0 ? SegmentEditError::kNone : SegmentEditError::kNoDistance;
}

}  // namespace

std::string_view SegmentEditMessage(SegmentEditError error) {
    switch (error) {
        case SegmentEditError::kNone:
            return {};
        case SegmentEditError::kNotASegment:
            return "The From and To points do not mark a segment of this track.";
        case SegmentEditError::kSamePoint:
            return "The From and To points stand on the same step: there is no segment to change.";
        case SegmentEditError::kSpeedNotPositive:
            return "The speed must be greater than 0 knots.";
        case SegmentEditError::kSpeedUnstorable:
            return "The speed cannot be stored in the track's samples: it must lie between "
                   "0.00003 and 127,000 knots.";
        case SegmentEditError::kNoDistance:
            return "All steps of the segment stand at one place, so its speed cannot be changed.";
        case SegmentEditError::kUnknownStartSpeed:
            return "The first step after the From point takes no time, so the speed at the From "
                   "point is unknown.";
        case SegmentEditError::kStepTooLong:
            return "At this speed a step of the segment would take longer than a track can store "
                   "(36 hours per step).";
        case SegmentEditError::kZeroDuration:
            return "The segment takes no time, so its height cannot be brought to a target.";
        case SegmentEditError::kHeightUnstorable:
            return "The height cannot be stored in the track: it must lie within "
                   "7,000,000,000 feet above or below sea level.";
    }
    // Reached only by a value outside the enumeration; the switch has no default, which lets
    // compilers warn when a new error lacks its text.
    return {};
}

// Gives each step the time its distance takes at `speed` and moves the To point's time by the sum
// of the differences. A step of 1000 m at 100 m/s takes 10 s; if it took 8 s before, the To time
// grows by 2 s.
SegmentEditError SetConstantSpeed(std::span<std::uint8_t> data, const SegmentPoint& from,
                                  SegmentPoint& to, double speed, std::int32_t longitudeScale) {
    Segment segment;
    if (const auto error = WalkSpeedSegment(data, from, to, speed, longitudeScale, segment);
        error != SegmentEditError::kNone) {
        return error;
    }
    std::vector<StepWrite> writes;
    double toTime = to.time;
    for (std::size_t i = 0; i < segment.steps.size(); ++i) {
        const MutableTrackStep& step = segment.steps[i];
        const double seconds = segment.distances[i] / speed;
        toTime += seconds - Seconds(step.timeStep);
        if (const auto error = PlanSample(step, seconds, speed, writes);
            error != SegmentEditError::kNone) {
            return error;
        }
    }
    // Planning is complete and nothing below can be refused, so the bytes may change now.
    for (const StepWrite& write : writes) {
        write.step->SetStepValue(write.value);
    }
    to.time = toTime;
    to.speed = speed;
    return SegmentEditError::kNone;
}

// Changes the speed evenly over distance, not over time, and gives each step the speed at its
// middle. From 100 to 200 m/s over two steps of 500 m, the steps get 125 and 175 m/s and so take 4
// s and about 2.86 s.
SegmentEditError BringToTargetSpeed(std::span<std::uint8_t> data, const SegmentPoint& from,
                                    SegmentPoint& to, double speed, std::int32_t longitudeScale) {
    Segment segment;
    if (const auto error = WalkSpeedSegment(data, from, to, speed, longitudeScale, segment);
        error != SegmentEditError::kNone) {
        return error;
    }
    double startSpeed = from.speed;
    // When From is a position block, the start speed comes from the first step as it is stored
    // now, not from the point: 300 m in 4 s gives 75 m/s. A zero time step would divide by zero.
    if (segment.fromType == kPositionBlock) {
        const MutableTrackStep& first = segment.steps.front();
        if (first.timeStep == 0) {
            return SegmentEditError::kUnknownStartSpeed;
        }
        startSpeed = segment.distances.front() / Seconds(first.timeStep);
    }
    // A negative old time step makes the start speed negative, and that is refused here along with
    // NaN and infinity.
    if (!(startSpeed >= 0.0) || !std::isfinite(startSpeed)) {
        return SegmentEditError::kUnknownStartSpeed;
    }

    const double perMetre = (speed - startSpeed) / segment.totalDistance;
    std::vector<StepWrite> writes;
    double v = startSpeed;
    double middle = speed;
    double toTime = to.time;
    for (std::size_t i = 0; i < segment.steps.size(); ++i) {
        const MutableTrackStep& step = segment.steps[i];
        const double d = segment.distances[i];
        // The middle is taken from the speed at the step's start, so it has to be computed before
        // `v` moves on to the step's end.
        middle = v + perMetre * d / 2.0;
        v += perMetre * d;
        // A step that does not move takes no time, also where the speed
        // starts from 0 (0 / 0 otherwise).
        double seconds = 0.0;
        if (d > 0.0) {
            if (!(middle > 0.0)) {
                return SegmentEditError::kSpeedNotPositive;
            }
            seconds = d / middle;
        }
        toTime += seconds - Seconds(step.timeStep);
        if (const auto error = PlanSample(step, seconds, middle, writes);
            error != SegmentEditError::kNone) {
            return error;
        }
    }
    for (const StepWrite& write : writes) {
        write.step->SetStepValue(write.value);
    }
    to.time = toTime;
    // The To point gets the speed of the last step, not the target: 175 m/s in the example above,
    // although `v` has reached 200.
    to.speed = middle;
    return SegmentEditError::kNone;
}

// The single altitude is converted before the walk and nothing after the walk can fail, so this
// edit writes straight away without a list of planned writes.
SegmentEditError SetConstantHeight(std::span<std::uint8_t> data, SegmentPoint& from,
                                   SegmentPoint& to, double height) {
    const auto altitude = StoredAltitude(height);
    if (!altitude) {
        return SegmentEditError::kHeightUnstorable;
    }
    Segment segment;
    // The longitude scale only affects the distances, which a height edit does not read, so the 1
    // has no influence on the result.
    if (const auto error = WalkSegment(data, from, to, 1, segment);
        error != SegmentEditError::kNone) {
        return error;
    }
    // A From sample keeps its altitude: only a From position block, where the
    // segment begins, is written with the steps.
    if (segment.fromType == kPositionBlock) {
        StoreLEUnchecked<std::int64_t>(segment.fromBlock + kTripleAltitudeOffset, *altitude);
    }
    for (const MutableTrackStep& step : segment.steps) {
        if (step.type == kSampleBlock) {
            step.SetAltitudeFixed(*altitude);
        }
    }
    from.altitude = height;
    to.altitude = height;
    return SegmentEditError::kNone;
}

// Interpolates the altitude linearly over time, from the From point's altitude to `height`.
// Climbing from 1000 m to 2000 m in 10 s, a sample reached after 4 s gets 1400 m.
SegmentEditError BringToTargetHeight(std::span<std::uint8_t> data, const SegmentPoint& from,
                                     SegmentPoint& to, double height) {
    if (!StoredAltitude(height)) {
        return SegmentEditError::kHeightUnstorable;
    }
    Segment segment;
    if (const auto error = WalkSegment(data, from, to, 1, segment);
        error != SegmentEditError::kNone) {
        return error;
    }
    // The duration is taken from the points, not from the walk, so their times must match the
    // track's present steps. It is the divisor below and has to be above zero.
    const double duration = to.time - from.time;
    if (!(duration > 0.0)) {
        return SegmentEditError::kZeroDuration;
    }
    struct AltitudeWrite {
        const MutableTrackStep* step;
        std::int64_t altitude;
    };
    std::vector<AltitudeWrite> writes;
    double elapsed = 0.0;
    for (const MutableTrackStep& step : segment.steps) {
        // Added before the samples are singled out, because the time of the other steps passes as
        // well and moves later samples further along the climb.
        elapsed += Seconds(step.timeStep);
        if (step.type != kSampleBlock) {
            continue;
        }
        const auto altitude =
            StoredAltitude(from.altitude + (height - from.altitude) * elapsed / duration);
        // Each altitude on the way is checked too, since the From altitude comes from the caller
        // and only the target was checked above.
        if (!altitude) {
            return SegmentEditError::kHeightUnstorable;
        }
        writes.push_back({&step, *altitude});
    }
    for (const AltitudeWrite& write : writes) {
        write.step->SetAltitudeFixed(write.altitude);
    }
    to.altitude = height;
    return SegmentEditError::kNone;
}

}  // namespace aerolane::tracksmith
