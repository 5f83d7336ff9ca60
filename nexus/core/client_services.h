// Service 33 of the hub's table: what a client descriptor holds, by its path.
#pragma once

#include <cstdint>

#include "nexus/layout/scene_layout.h"
#include "siminterface/linkage.h"

namespace aerolane::nexus::services {

// `reserved` is not read. 1/0; *out is written only on success.
std::int32_t SIMCALL QueryClientDescriptor(const char* path, std::uint32_t what, Address* out,
                                           std::uint32_t reserved);

}  // namespace aerolane::nexus::services
