// Services 13 (ResumeMover) and 31 (SetMoverBase) of the hub's table, on
// the hub's scene.
#pragma once

#include <cstdint>

#include "common/position.h"
#include "siminterface/linkage.h"

namespace aerolane::nexus::services {

std::int32_t SIMCALL ResumeMover(const void* object, std::uint32_t flags);
std::int32_t SIMCALL SetMoverBase(const void* object, const aerolane::PositionRecord* position);

}  // namespace aerolane::nexus::services
