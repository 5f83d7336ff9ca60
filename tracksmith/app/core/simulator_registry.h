// Where the installed simulators are: the two local-machine registry values,
// each a simulator's main folder. On Windows they come from the registry; on
// Linux from the registry of a Wine prefix, mapped to native folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace aerolane::tracksmith {

enum class Simulator { kFs98, kFs2000 };

inline constexpr const char* kFs98Key =
    "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\6.1";
inline constexpr const char* kFs98Value = "InstalledTo";
inline constexpr const char* kFs2000Key =
    "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\7.0";
inline constexpr const char* kFs2000Value = "path";

// The value is read into a buffer of this many bytes; a longer one cannot be
// read at all.
inline constexpr std::size_t kRegistryValueBuffer = 260;

struct SimulatorFolder {
    std::string registryValue;     // as stored, a Windows path
    std::filesystem::path folder;  // the native folder; empty when it cannot be mapped
};

class SimulatorRegistry {
public:
    virtual ~SimulatorRegistry() = default;
    // Nothing when the simulator's value cannot be read.
    virtual std::optional<SimulatorFolder> Query(Simulator simulator) const = 0;

protected:
    SimulatorRegistry() = default;
    SimulatorRegistry(const SimulatorRegistry&) = default;
    SimulatorRegistry& operator=(const SimulatorRegistry&) = default;
};

}  // namespace aerolane::tracksmith
