/*
 * Converts degrees and local metre offsets into the integer and fixed-point units of positions.
 * LocalFrame keeps an origin and the longitude scale at its latitude; At adds a point's metres to
 * the origin, packs the sums with Fixed and FixedAltitude, then reads the plain values back from
 * the packed ones.
 */
#include "samples/generator/local_frame.h"

#include <cmath>

namespace aerolane::samples {
namespace {

constexpr double kTwo32 = 4294967296.0;

// Exact 32.32 form of a value: floor for the whole part, the fraction
// truncated to 32 bits. The whole part wraps modulo 2^32 (longitudes).
std::int64_t Fixed(double value) {
    // Floor keeps the fraction from going negative: -1.25 splits into -2 and 0.75.
    const double whole = std::floor(value);
    double fraction = (value - whole) * kTwo32;
    // For a tiny negative value such as -1e-20 the floor is -1 and the difference rounds to 1.0;
    // the full 2^32 would not fit the 32-bit cast below.
    if (fraction >= kTwo32) {
        fraction = kTwo32 - 1.0;
    }
    const auto wrapped = static_cast<std::uint32_t>(static_cast<std::int64_t>(whole));
    const std::uint64_t bits = (static_cast<std::uint64_t>(wrapped) << 32) |
                               static_cast<std::uint64_t>(static_cast<std::uint32_t>(fraction));
    return static_cast<std::int64_t>(bits);
}

// Altitudes are stored in 1/65536 m, the form the editor's height edits use.
std::int64_t FixedAltitude(double metres) {
    return static_cast<std::int64_t>(std::llround(metres * 65536.0)) * 65536;
}

}  // namespace

std::int32_t LatitudeUnitsFromDegrees(double degrees) {
    return static_cast<std::int32_t>(std::lround(degrees * kLatitudeUnitsPerDegree));
}

std::int32_t LongitudeUnitsFromDegrees(double degrees) {
    // 180 degrees is 2^31, one above the int32 range, and wraps to the lowest value.
    const auto units = static_cast<std::int64_t>(std::llround(degrees * kAngle32PerDegree));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(units));
}

std::uint32_t HeadingUnits(double degrees) {
    double turns = degrees / 360.0;
    turns -= std::floor(turns);
    // -90 degrees is 0.75 turn, 0xC0000000. A value that rounds up to the full 2^32 wraps to 0 in
    // the last cast.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::llround(turns * kTwo32)));
}

std::int32_t AngleUnits(double degrees) {
    return static_cast<std::int32_t>(HeadingUnits(degrees));
}

std::int32_t LongitudeScaleAt(std::int32_t latitude) {
    // The map's own rounding, kept exactly so distances agree with it.
    const double scale =
        kLongitudeUnitsPerMetreAtEquator / std::cos(latitude * kLatitudeUnitToRadian);
    return static_cast<std::int32_t>(scale + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

LocalFrame::LocalFrame(std::int32_t latitude, std::int32_t longitude)
    : latitude_(latitude), longitude_(longitude), scale_(LongitudeScaleAt(latitude)) {}

GeneratedPosition LocalFrame::At(const LocalPoint& point) const {
    GeneratedPosition position;
    position.latitudeFixed = Fixed(latitude_ + point.north);
    // The origin's scale serves every point, so east distances are truest near the origin's
    // latitude.
    position.longitudeFixed = Fixed(longitude_ + point.east * scale_);
    position.altitudeFixed = FixedAltitude(point.altitude);
    position.latitude = static_cast<std::int32_t>(position.latitudeFixed >> 32);
    position.longitude = static_cast<std::int32_t>(position.longitudeFixed >> 32);
    position.altitudeM = static_cast<double>(position.altitudeFixed) / kTwo32;
    return position;
}

}  // namespace aerolane::samples
