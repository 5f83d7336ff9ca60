// The module's ImportTable: every host module the hub calls. The host fills
// in each module's Linkage address (module 2: the data block) before init.
#pragma once

#include <cstdint>

#include "siminterface/linkage.h"

extern "C" {
// Exported as DATA under this name.
extern aerolane::sim::ImportEntry ImportTable[];
}

namespace aerolane::nexus {

// The address the host stored for `moduleId`, or nullptr.
void* BoundModule(std::uint32_t moduleId);

}  // namespace aerolane::nexus
