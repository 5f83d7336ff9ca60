// Which simulators are installed, which one is the target, and making the
// target's ORB\Common folder the current directory.
#pragma once

#include <filesystem>
#include <optional>

#include "tracksmith/app/core/settings_store.h"
#include "tracksmith/app/core/simulator_registry.h"

namespace aerolane::tracksmith {

inline constexpr unsigned kFs98Installed = 1;    // bit 0
inline constexpr unsigned kFs2000Installed = 2;  // bit 1

inline constexpr int kTargetFs98 = 1;
inline constexpr int kTargetFs2000 = 2;

struct SimulatorSetup {
    unsigned installedSimulators = 0;
    int targetSimulator = 0;
    std::filesystem::path fs98Folder;
    std::filesystem::path fs2000Folder;
};

// Reads both registry values. With both simulators the target comes from
// "Preferences"/"TargetFS" (default 1; a stored 0 becomes 1 and is written
// back), otherwise it is the one installed. Nothing when neither is found.
std::optional<SimulatorSetup> DetectSimulators(const SimulatorRegistry& registry,
                                               SettingsStore& settings);

// The main folder a target value selects: FS98 for odd values, FS2000 for
// even ones.
const std::filesystem::path& TargetFolder(const SimulatorSetup& setup, int target);

// Changes to the target's main folder, then to ORB\Common below it (both found
// without regard to case; a step that fails leaves the directory where the
// previous step left it), then reads InternalMode from Tempo.INI there (0 when
// the file or key is missing). Returns the new InternalMode, which is also
// stored process-wide.
int ApplyTargetSimulator(const SimulatorSetup& setup, int target);

// The Target FS command after its dialog: a changed target is stored, written
// to "Preferences"/"TargetFS" and applied. False when nothing changed.
bool ChangeTargetSimulator(SimulatorSetup& setup, SettingsStore& settings, int newTarget);

}  // namespace aerolane::tracksmith
