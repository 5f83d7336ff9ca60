// What the converter keeps for the life of the module.
#pragma once

#include <cstdint>

namespace aerolane::planewright {

struct ModuleState {
    // First u32 of the last command's block, shown in every message box.
    std::uint32_t picture = 0;
    bool internalMode = false;
    bool registryUsable = false;
    // A conversion into a standard class library succeeded; never cleared.
    bool convertedThisRun = false;
};

}  // namespace aerolane::planewright
