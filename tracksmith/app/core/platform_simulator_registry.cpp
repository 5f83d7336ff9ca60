#include "tracksmith/app/core/platform_simulator_registry.h"

#if defined(_WIN32)
#include "tracksmith/app/core/simulator_registry_win32.h"
#else
#include "tracksmith/app/core/wine_simulator_registry.h"
#endif

namespace aerolane::tracksmith {

std::unique_ptr<SimulatorRegistry> CreatePlatformSimulatorRegistry() {
#if defined(_WIN32)
    return std::make_unique<Win32SimulatorRegistry>();
#else
    return std::make_unique<WineSimulatorRegistry>(WineSimulatorRegistry::DefaultPrefix());
#endif
}

}  // namespace aerolane::tracksmith
