#include "simhost/core/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "common/units.h"

namespace aerolane::simhost {
namespace {

constexpr double kFixed = 4294967296.0;  // 2^32
// Below this cosine (about 0.06 degrees from a pole) east offsets stop growing.
constexpr double kMinCosine = 1e-3;

double LatitudeRadians(std::int64_t latitude) {
    return static_cast<double>(latitude) / kFixed * (std::numbers::pi / 2.0) /
           aerolane::kLatitudeUnitsPer90Degrees;
}

double Cosine(double radians) {
    return std::max(std::cos(radians), kMinCosine);
}

// std::round and std::lround of the Windows runtime cost more than the rest
// of the formula together; for the values here, non-negative and below
// 2^52, this rounds the same way (halves away from zero).
double RoundNonNegative(double x) {
    // The 64-bit conversion is a library call on 32-bit x86; most values fit
    // the 32-bit one, which is an instruction.
    constexpr double kInt32Limit = 2147483648.0;
    const auto whole = x < kInt32Limit ? static_cast<double>(static_cast<std::int32_t>(x))
                                       : static_cast<double>(static_cast<std::uint64_t>(x));
    return x - whole >= 0.5 ? whole + 1.0 : whole;
}

}  // namespace

DistanceBearing DistanceAndBearing(const aerolane::PositionRecord& from,
                                   const aerolane::PositionRecord& to) {
    // Unsigned differences wrap like the fixed-point values; the signed
    // reading of a longitude difference is the short way round.
    const auto dLat = static_cast<std::int64_t>(static_cast<std::uint64_t>(to.latitude) -
                                                static_cast<std::uint64_t>(from.latitude));
    const auto dLon = static_cast<std::int64_t>(static_cast<std::uint64_t>(to.longitude) -
                                                static_cast<std::uint64_t>(from.longitude));
    const double meanLatitude =
        LatitudeRadians(from.latitude) / 2.0 + LatitudeRadians(to.latitude) / 2.0;
    const double north = static_cast<double>(dLat) / kFixed;
    const double east = static_cast<double>(dLon) / kFixed /
                        aerolane::kLongitudeUnitsPerMetreAtEquator * Cosine(meanLatitude);
    // Well inside the range of a double: at most about 2^32 metres each way.
    const double distance = RoundNonNegative(std::sqrt(north * north + east * east));
    double turns = std::atan2(east, north) / (2.0 * std::numbers::pi);
    if (turns < 0) {
        turns += 1.0;
    }
    const auto bearing = static_cast<std::uint32_t>(RoundNonNegative(turns * 65536.0)) & 0xFFFFU;
    const double maxDistance = std::numeric_limits<std::uint32_t>::max();
    return {bearing, static_cast<std::uint32_t>(std::min(distance, maxDistance))};
}

void SinCos(std::uint32_t angle16, std::int32_t* sine, std::int32_t* cosine) {
    const double radians =
        static_cast<double>(angle16 & 0xFFFFU) * 2.0 * std::numbers::pi / 65536.0;
    if (sine != nullptr) {
        *sine = static_cast<std::int32_t>(std::lround(std::sin(radians) * 32768.0));
    }
    if (cosine != nullptr) {
        *cosine = static_cast<std::int32_t>(std::lround(std::cos(radians) * 32768.0));
    }
}

std::int64_t EastToLongitude(std::int64_t east, const aerolane::PositionRecord& at) {
    const double units = static_cast<double>(east) * aerolane::kLongitudeUnitsPerMetreAtEquator /
                         Cosine(LatitudeRadians(at.latitude));
    constexpr double kLimit = 9.2e18;
    return std::llround(std::clamp(units, -kLimit, kLimit));
}

PositionDegrees ToDegrees(const aerolane::PositionRecord& position) {
    return {
        aerolane::LatitudeUnitsToDegrees(static_cast<double>(position.latitude) / kFixed),
        // The whole i64 is one turn: its high half is the 32-bit angle.
        static_cast<double>(position.longitude) / kFixed / kFixed * 360.0,
        static_cast<double>(position.altitude) / kFixed,
        aerolane::Heading32ToDegrees(position.heading),
        aerolane::Angle32ToDegrees(position.pitch),
        aerolane::Angle32ToDegrees(position.bank),
    };
}

}  // namespace aerolane::simhost
