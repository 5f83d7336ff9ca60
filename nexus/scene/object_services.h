// Services 10, 11, 12, 23 and 27 of the hub's table: scene objects by their
// block's address, on the module's one scene.
#pragma once

#include <cstdint>

#include "siminterface/linkage.h"

namespace aerolane::nexus::services {

std::int32_t SIMCALL AddSceneObject(void* object);
std::int32_t SIMCALL SetObjectVar32(void* object, std::uint32_t index, std::uint32_t value);
std::int32_t SIMCALL RemoveSceneObject(void* object);
std::int32_t SIMCALL SetObjectVar16(void* object, std::uint32_t index, std::uint32_t value);
std::uint32_t SIMCALL GetObjectVar16(void* object, std::uint32_t index);

}  // namespace aerolane::nexus::services
