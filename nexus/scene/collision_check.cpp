/*
 * Decides whether one mover is held back, looking first at the user's aircraft when it is on the
 * ground, then at the other movers. The first one found within the radius settles the answer, even
 * when that answer is false. Nothing after it is examined, so the order of the list matters.
 */
#include "nexus/scene/collision_check.h"

#include <cstdint>

namespace aerolane::nexus {
namespace {

// |difference| of a difference read as signed 32-bit; unsigned, so that
// half a turn (0x80000000) has a magnitude too.
std::uint32_t Magnitude(std::uint32_t difference) {
    return static_cast<std::int32_t>(difference) < 0 ? 0U - difference : difference;
}

}  // namespace

bool PointsMoreDirectly(std::uint32_t bearing16, std::uint32_t heading,
                        std::uint32_t otherHeading) {
    const std::uint32_t toOther = bearing16 << 16U;
    const std::uint32_t d1 = Magnitude(toOther - heading);
    // Zero when the other faces straight back along the bearing. With toOther and both headings at
    // 0x40000000, d1 is 0 and d2 is 0x80000000, so the result is true; head-on, both are 0 and it
    // is false.
    const std::uint32_t d2 = Magnitude(otherHeading - toOther - 0x80000000U);
    return d1 < d2;
}

bool MustYield(std::span<const ObjectBlock* const> objects, std::size_t index,
               const CollisionUser& user, const CollisionSettings& settings, SceneHost& host) {
    if (settings.mode == kCollisionOff || index >= objects.size()) {
        return false;
    }
    const ObjectBlock* own = objects[index];
    // Every bit of the mask must be set; a mask of 0 admits all movers.
    if (own == nullptr || (own->objectFlags & settings.mask) != settings.mask) {
        return false;
    }
    if (user.onGround) {
        const DistanceBearing toUser = host.DistanceAndBearing(own->position, user.position);
        if (toUser.distance <= settings.radius) {
            return PointsMoreDirectly(toUser.bearing, own->position.heading, user.position.heading);
        }
    }
    for (std::size_t n = 0; n < objects.size(); ++n) {
        const ObjectBlock* other = objects[n];
        if (n == index || other == nullptr || (other->objectFlags & kYieldedTo) != kYieldedTo) {
            continue;
        }
        const DistanceBearing toOther = host.DistanceAndBearing(own->position, other->position);
        if (toOther.distance <= settings.radius) {
            return PointsMoreDirectly(toOther.bearing, own->position.heading,
                                      other->position.heading);
        }
    }
    return false;
}

}  // namespace aerolane::nexus
