// The simulator registry of this platform: Windows' own, or on other systems
// that of the Wine prefix the user's simulators live in.
#pragma once

#include <memory>

#include "tracksmith/app/core/simulator_registry.h"

namespace aerolane::tracksmith {

std::unique_ptr<SimulatorRegistry> CreatePlatformSimulatorRegistry();

}  // namespace aerolane::tracksmith
