#include "tracksmith/app/core/simulator_setup.h"

#include <system_error>

#include "common/private_profile.h"
#include "common/tempo_settings.h"
#include "tracksmith/app/core/internal_mode.h"
#include "tracksmith/app/core/windows_path.h"

namespace aerolane::tracksmith {

namespace fs = std::filesystem;

namespace {

void ChangeDirectory(const std::optional<fs::path>& folder) {
    if (!folder || folder->empty()) {
        return;
    }
    std::error_code ec;
    fs::current_path(*folder, ec);  // a failure leaves the directory as it was
}

}  // namespace

std::optional<SimulatorSetup> DetectSimulators(const SimulatorRegistry& registry,
                                               SettingsStore& settings) {
    SimulatorSetup setup;
    if (auto fs2000 = registry.Query(Simulator::kFs2000)) {
        setup.fs2000Folder = std::move(fs2000->folder);
        setup.installedSimulators |= kFs2000Installed;
        setup.targetSimulator = kTargetFs2000;
    }
    if (auto fs98 = registry.Query(Simulator::kFs98)) {
        setup.fs98Folder = std::move(fs98->folder);
        setup.installedSimulators |= kFs98Installed;
        setup.targetSimulator = kTargetFs98;
    }
    if (setup.installedSimulators == 0) {
        return std::nullopt;
    }
    if (setup.installedSimulators == (kFs98Installed | kFs2000Installed)) {
        setup.targetSimulator = settings.GetInt(kPreferencesSection, kTargetFsEntry, kTargetFs98);
        if (setup.targetSimulator == 0) {
            setup.targetSimulator = kTargetFs98;
            settings.WriteInt(kPreferencesSection, kTargetFsEntry, kTargetFs98);
        }
    }
    ApplyTargetSimulator(setup, setup.targetSimulator);
    return setup;
}

const fs::path& TargetFolder(const SimulatorSetup& setup, int target) {
    return (static_cast<unsigned>(target) & 1U) != 0 ? setup.fs98Folder : setup.fs2000Folder;
}

int ApplyTargetSimulator(const SimulatorSetup& setup, int target) {
    const fs::path& mainFolder = TargetFolder(setup, target);
    ChangeDirectory(mainFolder);
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    if (!ec) {
        ChangeDirectory(ResolveNoCase(here, "ORB\\Common\\"));
    }
    int mode = 0;
    const fs::path common = fs::current_path(ec);
    if (!ec) {
        if (const auto ini = ResolveNoCase(common, kTempoIniPath)) {
            mode = static_cast<int>(ReadInternalMode(LoadPrivateProfile(ini->string())));
        }
    }
    SetInternalMode(mode);
    return mode;
}

bool ChangeTargetSimulator(SimulatorSetup& setup, SettingsStore& settings, int newTarget) {
    if (newTarget == setup.targetSimulator) {
        return false;
    }
    setup.targetSimulator = newTarget;
    settings.WriteInt(kPreferencesSection, kTargetFsEntry, newTarget);
    ApplyTargetSimulator(setup, newTarget);
    return true;
}

}  // namespace aerolane::tracksmith
