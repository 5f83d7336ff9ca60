// Services 13 (ResumeMover) and 31 (SetMoverBase) of the hub's table, on
// the scene the hub binds at start-up.
#pragma once

#include <cstdint>

#include "common/position.h"
#include "nexus/scene/motion_seam.h"
#include "siminterface/linkage.h"

namespace aerolane::nexus::services {

// The scene whose movers the services reach; until one is bound (and after
// it is unbound with null) they find no mover.
void BindMoverServices(SceneAccess* scene);

std::int32_t SIMCALL ResumeMover(const void* object, std::uint32_t flags);
std::int32_t SIMCALL SetMoverBase(const void* object, const aerolane::PositionRecord* position);

}  // namespace aerolane::nexus::services
