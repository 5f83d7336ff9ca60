/*
 * Turns a distance and bearing into a latitude and longitude offset from a start point, then sets
 * the altitude by the flags. Both entry points share the horizontal step and differ in the start:
 * the caller's record, or the user aircraft's position in the data block. Values the data block
 * cannot supply count as zero.
 */
#include "nexus/scene/offset_position.h"

#include "siminterface/data_block.h"

namespace aerolane::nexus {
namespace {

namespace data = aerolane::sim::data;

// Products and sums wrap in 64 bits as the simulator's do, without the
// undefined behaviour of signed overflow.
std::int64_t Wrap(std::uint64_t v) {
    return static_cast<std::int64_t>(v);
}
std::int64_t Mul(std::int64_t a, std::int64_t b) {
    return Wrap(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}
std::int64_t Add(std::int64_t a, std::int64_t b) {
    return Wrap(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

// Sine and cosine carry 15 fraction bits, so 17 more give 32.32: distance 1 at cosine 32768
// becomes 32768 * 131072 = 2^32, one whole unit.
constexpr std::int64_t kScale17 = std::int64_t{1} << 17;
constexpr std::int64_t kScale16 = std::int64_t{1} << 16;

// The ground elevation is in steps 256 times as coarse as the altitude's. Ground 2 and altitude
// 100 give 612, which is then scaled by 65536.
std::int64_t AboveGround(aerolane::ByteSpan dataBlock, std::int32_t altitude) {
    const std::int32_t ground =
        aerolane::LoadLE<std::int32_t>(dataBlock, data::kGroundElevation).value_or(0);
    return Mul(Add(Mul(ground, 256), altitude), kScale16);
}

// Latitude and longitude of the point; altitude is the caller's.
void PlaceHorizontally(GeoServices& geo, std::int32_t distance, std::uint32_t bearing,
                       std::int64_t baseLatitude, std::int64_t baseLongitude,
                       aerolane::PositionRecord& out) {
    std::int32_t s = 0;
    std::int32_t c = 0;
    geo.SinCos(bearing & 0xFFFFU, s, c);
    // Latitude has to be written before longitude, because EastToLongitude scales by the latitude
    // it finds in out.
    out.latitude = Add(baseLatitude, Mul(Mul(c, distance), kScale17));
    const std::int64_t east = Mul(Mul(s, distance), kScale17);
    out.longitude = Add(baseLongitude, geo.EastToLongitude(east, out));
}

}  // namespace

void OffsetPosition(aerolane::ByteSpan dataBlock, GeoServices& geo, std::int32_t distance,
                    std::uint32_t bearing, std::int32_t altitude,
                    const aerolane::PositionRecord& base, aerolane::PositionRecord& out,
                    std::uint32_t flags) {
    // Both values are read before out is written, since base may be the same record.
    const std::int64_t baseLatitude = base.latitude;
    const std::int64_t baseLongitude = base.longitude;
    PlaceHorizontally(geo, distance, bearing, baseLatitude, baseLongitude, out);
    out.altitude = (flags & kOffsetAltitudeAboveGround) != 0 ? AboveGround(dataBlock, altitude)
                                                             : Mul(altitude, kScale16);
}

void OffsetFromUser(aerolane::ByteSpan dataBlock, GeoServices& geo, std::int32_t distance,
                    std::uint32_t bearing, std::int32_t altitude, aerolane::PositionRecord& out,
                    std::uint32_t flags) {
    const aerolane::PositionRecord user =
        aerolane::LoadPositionRecord(dataBlock, data::kUserPosition)
            .value_or(aerolane::PositionRecord{});
    // The sum may pass a full turn: heading 0xC000 plus 0x8000 is 0x14000, which PlaceHorizontally
    // masks to 0x4000.
    if ((flags & kOffsetBearingAbsolute) == 0) {
        bearing += aerolane::LoadLE<std::uint16_t>(dataBlock, data::kUserHeading16).value_or(0);
    }
    PlaceHorizontally(geo, distance, bearing, user.latitude, user.longitude, out);
    // The absolute flag wins when both altitude flags are set; with neither, the altitude is added
    // to the user's.
    if ((flags & kOffsetAltitudeAbsolute) != 0) {
        out.altitude = Mul(altitude, kScale16);
    } else if ((flags & kOffsetAltitudeAboveGround) != 0) {
        out.altitude = AboveGround(dataBlock, altitude);
    } else {
        out.altitude = Add(user.altitude, Mul(altitude, kScale16));
    }
}

}  // namespace aerolane::nexus
