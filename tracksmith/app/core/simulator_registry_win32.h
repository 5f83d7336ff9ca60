// The simulators of this Windows machine, from the local-machine registry
// (the 32-bit view, where the 32-bit simulators wrote their keys).
#pragma once

#include "tracksmith/app/core/simulator_registry.h"

namespace aerolane::tracksmith {

class Win32SimulatorRegistry final : public SimulatorRegistry {
public:
    std::optional<SimulatorFolder> Query(Simulator simulator) const override;
};

}  // namespace aerolane::tracksmith
