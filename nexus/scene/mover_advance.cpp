/*
 * Moves one object by one step and reports back through its mover. StepMover loads the object's
 * position into a local copy, lets the step function for the current kind of movement change it,
 * and stores it once at the end. Segments and ramps are worked out from their starting values and
 * the elapsed time, while following closes part of the remaining gap at each step. When a timed
 * movement is over its flags are cleared and the mover's start becomes overdue time, which the
 * motion program's next segment takes up.
 */
#include "nexus/scene/mover_advance.h"

#include <algorithm>
#include <cstddef>

#include "nexus/scene/motion_arithmetic.h"
#include "nexus/scene/object_block_access.h"
#include "nexus/scene/user_relative_point.h"

namespace aerolane::nexus {
namespace {

using aerolane::PositionRecord;
using motion::Add32;
using motion::Add64;
using motion::Div32;
using motion::Div64;
using motion::Mul32;
using motion::Mul64;
using motion::Sub32;
using motion::Sub64;

constexpr std::uint32_t kAngleFlags =
    mover_flags::kPitchChange | mover_flags::kBankChange | mover_flags::kHeadingChange;
// Everything to clear when a movement ends. kFollow is included so that the next segment is not
// taken for following, and the angle flags so that AngleStep does not turn the object past its
// target.
constexpr std::uint32_t kSegmentDone = mover_flags::kMoving | mover_flags::kFollow | kAngleFlags;

// from + ((to - from) / duration) x elapsed, dividing first as the
// simulator does; a duration of 0 cannot occur mid-segment but gives `from`.
std::int64_t Along64(std::int64_t from, std::int64_t to, std::int32_t duration,
                     std::int32_t elapsed) {
    // From 0 to 10 with duration 4, elapsed 3 gives 10 / 4 = 2, then 6 rather than 7. The lost
    // remainder does not matter at the end, where SegmentStep copies the target itself.
    return Add64(from, Mul64(Div64(Sub64(to, from), duration), elapsed));
}
// For a heading from 0xF0000000 to 0x10000000 the difference is 0x20000000, a positive turn
// through zero rather than the long way back.
std::int32_t Along32(std::int32_t from, std::int32_t to, std::int32_t duration,
                     std::int32_t elapsed) {
    // The signed 32-bit difference makes angles turn the short way.
    return Add32(from, Mul32(Div32(Sub32(to, from), duration), elapsed));
}

// Leaves the heading out, because whether it follows the target depends on the kind of movement
// and its flags.
void TakeLatitudeToBank(PositionRecord& out, const PositionRecord& from) {
    out.latitude = from.latitude;
    out.longitude = from.longitude;
    out.altitude = from.altitude;
    out.pitch = from.pitch;
    out.bank = from.bank;
}

// What is left of the sub-step once a segment of `duration` is over,
// as the (zero or negative) overdue time the next segment starts early by.
std::int32_t Overdue(std::int32_t duration, std::int32_t elapsed) {
    // A duration of 100 with 130 elapsed gives -30. A negative duration counts as 0, so the whole
    // elapsed time is overdue.
    return Sub32(std::max(duration, 0), elapsed);
}

void FollowStep(Mover& mover, PositionRecord& object, std::int32_t subStep, std::int32_t clock,
                SceneHost& host) {
    // The point is worked out anew each step, since it moves with the user; the mover's target
    // holds just the offsets.
    const PositionRecord point = UserRelativePoint(
        host.DataBlock(), host, mover.target, mover.segmentFlags, object, UserPointKind::kFollow);
    const DistanceBearing toPoint = host.DistanceAndBearing(object, point);
    // Only the upper 16 bits take the bearing: 0x12345678 with bearing 0x4000 becomes 0x40005678.
    object.heading = (object.heading & 0xFFFFU) | (toPoint.bearing << 16);
    // This is the time still needed from the object's present place, so it is compared with the
    // sub-step and not with the time since the start.
    mover.duration = motion::TravelTime(toPoint.distance, mover.speed);
    // A speed of 0 (duration 0) reaches the point at once.
    if (mover.duration <= 0 || subStep >= mover.duration) {
        // The heading stays at the bearing set above, as this copy does not touch it.
        TakeLatitudeToBank(object, point);
        mover.moverFlags &= ~kSegmentDone;
        mover.start = Overdue(mover.duration, subStep);
        return;
    }
    mover.start = clock;
    // Covers the sub-step's share of what is left: 1000 to go with duration 50 and sub-step 10
    // moves 1000 / 50 x 10 = 200.
    object.latitude =
        Add64(object.latitude,
              Mul64(Div64(Sub64(point.latitude, object.latitude), mover.duration), subStep));
    object.longitude =
        Add64(object.longitude,
              Mul64(Div64(Sub64(point.longitude, object.longitude), mover.duration), subStep));
    object.altitude =
        Add64(object.altitude,
              Mul64(Div64(Sub64(point.altitude, object.altitude), mover.duration), subStep));
    object.pitch = Along32(object.pitch, point.pitch, mover.duration, subStep);
    object.bank = Along32(object.bank, point.bank, mover.duration, subStep);
}

void SegmentStep(Mover& mover, PositionRecord& object, std::int32_t elapsed) {
    // Each step starts again from the mover's current, which stays fixed during the segment, so
    // rounding does not build up from step to step.
    object.latitude =
        Along64(mover.current.latitude, mover.target.latitude, mover.duration, elapsed);
    object.longitude =
        Along64(mover.current.longitude, mover.target.longitude, mover.duration, elapsed);
    object.altitude =
        Along64(mover.current.altitude, mover.target.altitude, mover.duration, elapsed);
    // Compared as elapsed time so a segment still ends when the clock wraps.
    if (mover.duration > 0 && elapsed < mover.duration) {
        return;
    }
    // Both records get the exact target, which removes the rounding and any overshoot from an
    // elapsed time beyond the duration.
    TakeLatitudeToBank(mover.current, mover.target);
    TakeLatitudeToBank(object, mover.target);
    // Without this flag the heading stays at the path's bearing, which was set when the segment
    // started.
    if ((mover.segmentFlags & segment_flags::kKeepHeading) != 0) {
        mover.current.heading = mover.target.heading;
        object.heading = mover.target.heading;
    }
    mover.moverFlags &= ~kSegmentDone;
    mover.start = Overdue(mover.duration, elapsed);
}

void RampStep(Mover& mover, std::int32_t elapsed, ClientMemory& memory) {
    const auto change = static_cast<std::int32_t>(mover.segmentFlags);
    const bool over = mover.duration <= 0 || elapsed >= mover.duration;
    // Multiplies before dividing, unlike Along64: a change of 10 over 4 units gives 30 / 4 = 7
    // after 3. Once over, the full change is added, so the end value is exact.
    const std::int64_t value =
        over ? Add64(mover.speed, change)
             : Add64(mover.speed, Div64(Mul64(change, elapsed), mover.duration));
    WriteRampValue(memory, mover.object, static_cast<std::uint32_t>(value));
    if (over) {
        // Clearing kSuspended as well lets the program go on after the ramp.
        mover.moverFlags &= ~(mover_flags::kRampRunning | mover_flags::kSuspended);
        // The ramp's start was the clock itself; turn it back into overdue
        // time so a segment after the ramp does not start in the past.
        mover.start = Overdue(mover.duration, elapsed);
    }
}

// Handles just the angles flagged when the segment started; the others keep the value in the
// object's position.
void AngleStep(const Mover& mover, PositionRecord& object, std::int32_t elapsed) {
    if ((mover.moverFlags & mover_flags::kPitchChange) != 0) {
        object.pitch = Along32(mover.current.pitch, mover.target.pitch, mover.duration, elapsed);
    }
    if ((mover.moverFlags & mover_flags::kBankChange) != 0) {
        object.bank = Along32(mover.current.bank, mover.target.bank, mover.duration, elapsed);
    }
    if ((mover.moverFlags & mover_flags::kHeadingChange) != 0) {
        object.heading = static_cast<std::uint32_t>(
            Along32(static_cast<std::int32_t>(mover.current.heading),
                    static_cast<std::int32_t>(mover.target.heading), mover.duration, elapsed));
    }
}

}  // namespace

void WriteRampValue(ClientMemory& memory, Address object, std::uint32_t value) {
    for (const std::size_t field :
         {offsetof(ObjectBlock, nearModel), offsetof(ObjectBlock, farModel)}) {
        // A field that is 0 or cannot be read means there is no such model, and the other one is
        // still tried.
        const Address model = LoadClientValue<Address>(memory, object + field).value_or(0);
        if (model != 0) {
            StoreClientValue(memory, model + kRampValueOffset, value);
        }
    }
}

void StepMover(Mover& mover, std::int32_t subStep, std::int32_t clock, SceneHost& host,
               ClientMemory& memory) {
    // Without a mapped position nothing is changed, neither the mover nor its flags.
    std::optional<PositionRecord> position = LoadObjectPosition(memory, mover.object);
    if (!position) {
        return;
    }
    PositionRecord& object = *position;
    // Counts as time under way only while a segment or ramp runs; at other times start may hold
    // overdue time instead of a clock value.
    const std::int32_t elapsed = Sub32(clock, mover.start);

    if ((mover.moverFlags & mover_flags::kMoving) != 0) {
        if ((mover.moverFlags & mover_flags::kFollow) != 0) {
            FollowStep(mover, object, subStep, clock, host);
        } else {
            SegmentStep(mover, object, elapsed);
        }
    } else {
        // Attachment and ramp are tested separately, so an attached object can have a ramp running
        // in the same step.
        if ((mover.moverFlags & mover_flags::kAttached) != 0) {
            object = UserRelativePoint(host.DataBlock(), host, mover.target, mover.segmentFlags,
                                       object, UserPointKind::kAttach);
        }
        if ((mover.moverFlags & mover_flags::kRampRunning) != 0) {
            RampStep(mover, elapsed, memory);
        }
    }
    // Must come after SegmentStep, which clears the angle flags of a finished segment; the object
    // then keeps the target's angles.
    AngleStep(mover, object, elapsed);
    StoreObjectPosition(memory, mover.object, object);
}

}  // namespace aerolane::nexus
