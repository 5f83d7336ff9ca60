// What the scene and its motion programs ask of the simulator, behind one
// narrow seam: the module binds it to the host's services, tests to fakes.
#pragma once

#include <cstdint>

#include "common/byte_order.h"
#include "common/position.h"

namespace aerolane::nexus {

struct DistanceBearing {
    std::uint32_t bearing;   // 16-bit angle, 65536 = full turn
    std::uint32_t distance;  // the host's units
};

class SceneHost {
public:
    virtual ~SceneHost() = default;
    // The simulator's data block; empty when unbound.
    virtual aerolane::MutableByteSpan DataBlock() = 0;
    virtual DistanceBearing DistanceAndBearing(const aerolane::PositionRecord& from,
                                               const aerolane::PositionRecord& to) = 0;
    virtual void DrawModel(const void* model, const aerolane::PositionRecord& position) = 0;
    virtual void SinCos(std::uint32_t angle16, std::int32_t& sine, std::int32_t& cosine) = 0;
    virtual std::int64_t EastToLongitude(std::int64_t east, const aerolane::PositionRecord& at) = 0;
    virtual std::uint32_t Random16() = 0;
};

}  // namespace aerolane::nexus
