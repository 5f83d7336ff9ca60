// The module's exports: Linkage (id 0, init, deinit, two services) and
// ImportTable (host modules 1, 2, 14, 18 and the hub, 0x1954), and where the
// bound records are found.
#pragma once

#include <windows.h>

#include <cstdint>

#include "siminterface/linkage.h"

extern "C" {
extern aerolane::sim::Linkage<2> Linkage;
extern aerolane::sim::ImportEntry ImportTable[];
}

namespace aerolane::planewright {

inline constexpr std::uint32_t kPlanewrightId = 0;
inline constexpr std::uint32_t kModuleAircraft = 18;

// The record the host stored for `moduleId`, or nullptr.
const void* BoundModule(std::uint32_t moduleId);

// The module's own instance: the source of its strings.
HINSTANCE OwnInstance();

}  // namespace aerolane::planewright
