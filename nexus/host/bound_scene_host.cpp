/*
 * Forwards the scene's simulator calls one to one to the host functions and keeps no state, so an
 * unbound service gives the scene the neutral value chosen there.
 */
#include "nexus/host/bound_scene_host.h"

#include "nexus/host/host_services.h"

namespace aerolane::nexus {

aerolane::MutableByteSpan BoundSceneHost::DataBlock() {
    return host::DataBlock();
}

DistanceBearing BoundSceneHost::DistanceAndBearing(const aerolane::PositionRecord& from,
                                                   const aerolane::PositionRecord& to) {
    DistanceBearing result{0, 0};
    // The host call fills bearing first, then distance. Both are 32-bit unsigned, so swapped
    // arguments would compile unnoticed.
    host::DistanceAndBearing(from, to, result.bearing, result.distance);
    return result;
}

void BoundSceneHost::DrawModel(const void* model, const aerolane::PositionRecord& position) {
    host::DrawModel(model, position);
}

void BoundSceneHost::SinCos(std::uint32_t angle16, std::int32_t& sine, std::int32_t& cosine) {
    host::SinCos(angle16, sine, cosine);
}

std::int64_t BoundSceneHost::EastToLongitude(std::int64_t east,
                                             const aerolane::PositionRecord& at) {
    return host::EastToLongitude(east, at);
}

std::uint32_t BoundSceneHost::Random16() {
    return host::Random16();
}

}  // namespace aerolane::nexus
