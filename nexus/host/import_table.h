// The module's ImportTable: every host module the hub calls. The host fills
// in each module's Linkage address (module 2: the data block) before init.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nexus/host/sim_interface.h"

extern "C" {
// Exported as DATA under this name.
extern aerolane::sim::ImportEntry ImportTable[];
}

namespace nexus {

inline constexpr std::uint32_t kImportedModules[] = {
    aerolane::sim::kModuleCore,   aerolane::sim::kModuleDataBlock, aerolane::sim::kModuleGeometry,
    aerolane::sim::kModuleEvents, aerolane::sim::kModuleScenery,   aerolane::sim::kModuleMath,
    aerolane::sim::kModuleText,   aerolane::sim::kModuleObjects,   aerolane::sim::kModuleSound,
};
inline constexpr std::size_t kImportCount = std::size(kImportedModules);

// The address the host stored for `moduleId`, or nullptr.
void* BoundModule(std::uint32_t moduleId);

}  // namespace nexus
