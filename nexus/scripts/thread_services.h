// Services 6 to 9 of the hub's table: scripts and threads handed in by
// other modules. They run inside a known descriptor body when one holds
// them, unbounded otherwise. Each returns 1.
#pragma once

#include <cstdint>

#include "siminterface/linkage.h"

namespace aerolane::nexus::services {

std::int32_t SIMCALL RunScript(const void* script);
std::int32_t SIMCALL StartThread(const void* start, const void* relocation, const void* takeoff);
std::int32_t SIMCALL WakeThread(const void* start, std::uint32_t flags);
std::int32_t SIMCALL StopThread(const void* start);

}  // namespace aerolane::nexus::services
