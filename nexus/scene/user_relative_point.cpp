/*
 * Works out a target point from the user's values in the data block, read anew on each call. The
 * north and east offsets are turned first if asked, then added to the user's position; altitude,
 * pitch and bank follow, each taken as given or added to a reference value according to the flags.
 * The point begins as a copy of the object's position, so a field not set here keeps the object's
 * value.
 */
#include "nexus/scene/user_relative_point.h"

#include "nexus/layout/scene_layout.h"
#include "nexus/scene/motion_arithmetic.h"
#include "siminterface/data_block.h"

namespace aerolane::nexus {
namespace {

namespace data = aerolane::sim::data;
using motion::Add32;
using motion::Add64;
using motion::Mul64;
using motion::Sub64;

template <typename T>
T Field(aerolane::ByteSpan dataBlock, std::size_t offset) {
    // A field that does not fit in the block reads as 0 instead of failing.
    return aerolane::LoadLE<T>(dataBlock, offset).value_or(T{0});
}

}  // namespace

aerolane::PositionRecord UserRelativePoint(aerolane::ByteSpan dataBlock, SceneHost& host,
                                           const aerolane::PositionRecord& offsets,
                                           std::uint32_t flags,
                                           const aerolane::PositionRecord& object,
                                           UserPointKind kind) {
    std::int64_t north = offsets.latitude;
    std::int64_t east = offsets.longitude;
    if ((flags & segment_flags::kTurnWithUser) != 0) {
        std::int32_t s = 0;
        std::int32_t c = 0;
        host.SinCos(Field<std::uint16_t>(dataBlock, data::kUserHeading16), s, c);
        // Sine and cosine are scaled by 32768; the shift is arithmetic.
        const std::int64_t turnedNorth = Sub64(Mul64(north, c), Mul64(east, s)) >> 15;
        // Uses the unturned north, which is why both results are held before either is assigned.
        // With s = 32768 and c = 0, north 100 and east 0 become 0 and 100.
        const std::int64_t turnedEast = Add64(Mul64(north, s), Mul64(east, c)) >> 15;
        north = turnedNorth;
        east = turnedEast;
    }

    aerolane::PositionRecord point = object;
    point.latitude = Add64(
        Field<std::int64_t>(dataBlock, data::kUserPosition + aerolane::kPositionLatitudeOffset),
        north);
    point.longitude = Add64(
        Field<std::int64_t>(dataBlock, data::kUserPosition + aerolane::kPositionLongitudeOffset),
        host.EastToLongitude(east, point));

    // Above-ground wins when both altitude flags are set.
    if ((flags & segment_flags::kAltitudeAboveGround) != 0) {
        const std::int64_t ground = Field<std::int32_t>(dataBlock, data::kGroundElevation);
        // A ground value of 25600, 100 m in 1/256 m steps, becomes 100 * 2^32.
        point.altitude = Add64(Mul64(ground, std::int64_t{1} << 24), offsets.altitude);
    } else if ((flags & segment_flags::kAltitudeAbsolute) != 0) {
        point.altitude = offsets.altitude;
    } else {
        point.altitude =
            Add64(Field<std::int64_t>(dataBlock, data::kUserAltitude), offsets.altitude);
    }

    const auto user = [&](std::size_t field) {
        return Field<std::int32_t>(dataBlock, data::kUserPosition + field);
    };
    point.pitch = (flags & segment_flags::kPitchAbsolute) != 0
                      ? offsets.pitch
                      : Add32(user(aerolane::kPositionPitchOffset), offsets.pitch);
    point.bank = (flags & segment_flags::kBankAbsolute) != 0
                     ? offsets.bank
                     : Add32(user(aerolane::kPositionBankOffset), offsets.bank);
    if (kind == UserPointKind::kAttach) {
        // The sum is unsigned and wraps: 0xC0000000 + 0x80000000 gives 0x40000000.
        point.heading = (flags & segment_flags::kKeepHeading) != 0
                            ? offsets.heading
                            : Field<std::uint32_t>(dataBlock, data::kUserHeading) + offsets.heading;
    }
    return point;
}

}  // namespace aerolane::nexus
