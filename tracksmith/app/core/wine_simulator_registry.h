// The simulators of a Wine prefix: system.reg holds the local-machine hive.
// 32-bit programs (the simulators) write below Software\Wow6432Node in a
// 64-bit prefix, so that view is asked first.
#pragma once

#include <filesystem>

#include "tracksmith/app/core/simulator_registry.h"
#include "tracksmith/app/core/wine_registry.h"

namespace aerolane::tracksmith {

class WineSimulatorRegistry final : public SimulatorRegistry {
public:
    // Reads `prefix`/system.reg now; a missing file means no simulator.
    explicit WineSimulatorRegistry(std::filesystem::path prefix);

    std::optional<SimulatorFolder> Query(Simulator simulator) const override;

    const std::filesystem::path& Prefix() const { return prefix_; }

    // $WINEPREFIX when set and not empty, else ~/.wine.
    static std::filesystem::path DefaultPrefix();

private:
    std::filesystem::path prefix_;
    WineRegistry registry_;
};

}  // namespace aerolane::tracksmith
