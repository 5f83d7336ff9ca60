// Points at a distance and bearing from a base position or from the user
// aircraft, in the simulator's own integer arithmetic.
#pragma once

#include <cstdint>

#include "common/byte_order.h"
#include "common/position.h"

namespace aerolane::nexus {

// Offset flags.
inline constexpr std::uint32_t kOffsetAltitudeAboveGround = 0x04;
inline constexpr std::uint32_t kOffsetAltitudeAbsolute = 0x08;  // OffsetFromUser only
inline constexpr std::uint32_t kOffsetBearingAbsolute = 0x40;   // OffsetFromUser only

// The host's trigonometry and longitude scaling.
class GeoServices {
public:
    virtual ~GeoServices() = default;
    // 16-bit angle (65536 = turn); results scaled so 32768 = 1.
    virtual void SinCos(std::uint32_t angle16, std::int32_t& sine, std::int32_t& cosine) = 0;
    // Longitude offset of `east` (32.32 latitude units) at the latitude of `at`.
    virtual std::int64_t EastToLongitude(std::int64_t east, const aerolane::PositionRecord& at) = 0;
};

// Writes latitude, longitude and altitude of `out`; its pitch, bank and
// heading stay as they are. `base` and `out` may be the same record.
void OffsetPosition(aerolane::ByteSpan dataBlock, GeoServices& geo, std::int32_t distance,
                    std::uint32_t bearing, std::int32_t altitude,
                    const aerolane::PositionRecord& base, aerolane::PositionRecord& out,
                    std::uint32_t flags);

// The same from the user aircraft's position in the data block; bearing is
// relative to the user's heading unless flags has 0x40.
void OffsetFromUser(aerolane::ByteSpan dataBlock, GeoServices& geo, std::int32_t distance,
                    std::uint32_t bearing, std::int32_t altitude, aerolane::PositionRecord& out,
                    std::uint32_t flags);

}  // namespace aerolane::nexus
