// Collision avoidance for one mover and one sub-step: the plain loop over
// the other movers, in list order. Kept apart and narrow so that a faster
// check can sit beside it and be proved equal to it.
#pragma once

#include <cstddef>
#include <span>

#include "common/position.h"
#include "nexus/core/hub_settings.h"
#include "nexus/layout/scene_layout.h"
#include "nexus/scene/scene_host.h"

namespace aerolane::nexus {

// The user aircraft as the check sees it during one frame.
struct CollisionUser {
    bool onGround = false;
    aerolane::PositionRecord position{};  // heading included
};

// Objects that others yield to: collision class 1, drawn near this pass.
inline constexpr std::uint16_t kYieldedTo =
    object_flags::kCollisionClass1 | object_flags::kDrawnNear;

// The object at `bearing16` from the other one yields when its heading
// points at the other more directly than the other's heading points away.
bool PointsMoreDirectly(std::uint32_t bearing16, std::uint32_t heading, std::uint32_t otherHeading);

// True when the mover at `index` must be held back for this sub-step.
// `objects` holds each mover's object block in mover-list order (null where
// a block is out of reach: it neither yields nor is yielded to).
bool MustYield(std::span<const ObjectBlock* const> objects, std::size_t index,
               const CollisionUser& user, const CollisionSettings& settings, SceneHost& host);

}  // namespace aerolane::nexus
