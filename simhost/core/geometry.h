// The host's geometry services on the simulator's units: latitude units
// (90 degrees = 10,001,750, one metre each), longitude 2^32 per turn, both
// as 32.32 fixed point in positions; 16-bit angles 65536 per turn.
//
// The earth is flat locally: north metres = latitude difference in units;
// east metres = longitude difference x cos(mean latitude) / 107.3741824,
// 107.3741824 being longitude units per metre on the equator (2^32 / 40,000
// km). Good to well under a percent within a few hundred kilometres.
#pragma once

#include <cstdint>

#include "common/position.h"

namespace aerolane::simhost {

struct DistanceBearing {
    std::uint32_t bearing;   // 16-bit angle, clockwise from north, 65536 = turn
    std::uint32_t distance;  // metres, rounded to nearest, saturating
};

// Horizontal distance and bearing from `from` to `to` (altitude ignored).
// bearing = round(atan2(east, north) x 65536 / 2 pi) mod 65536;
// distance = round(sqrt(north^2 + east^2)).
DistanceBearing DistanceAndBearing(const aerolane::PositionRecord& from,
                                   const aerolane::PositionRecord& to);

// sine and cosine of a 16-bit angle (low 16 bits used), 32768 = 1, rounded.
void SinCos(std::uint32_t angle16, std::int32_t* sine, std::int32_t* cosine);

// Longitude offset (32.32 units) of `east` metres (32.32) at the latitude of
// `at`. Saturates near the poles.
std::int64_t EastToLongitude(std::int64_t east, const aerolane::PositionRecord& at);

// A position record in decimal degrees and metres, as logs show it:
// longitude -180 .. 180, heading 0 .. 360, pitch and bank -180 .. 180.
struct PositionDegrees {
    double latitude;
    double longitude;
    double altitude;
    double heading;
    double pitch;
    double bank;
};
PositionDegrees ToDegrees(const aerolane::PositionRecord& position);

// Seedable generator behind Random16: x = x * 1664525 + 1013904223, the high
// half of x as the 16-bit result.
class Random16 {
public:
    explicit Random16(std::uint32_t seed = 1) : state_(seed) {}
    void Seed(std::uint32_t seed) { state_ = seed; }
    std::uint32_t Next() {
        state_ = state_ * 1664525U + 1013904223U;
        return state_ >> 16;
    }

private:
    std::uint32_t state_;
};

}  // namespace aerolane::simhost
