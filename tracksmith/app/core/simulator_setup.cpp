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
        setup.fs2000_folder = std::move(fs2000->folder);
        setup.installed_simulators |= kFs2000Installed;
        setup.target_simulator = kTargetFs2000;
    }
    if (auto fs98 = registry.Query(Simulator::kFs98)) {
        setup.fs98_folder = std::move(fs98->folder);
        setup.installed_simulators |= kFs98Installed;
        setup.target_simulator = kTargetFs98;
    }
    if (setup.installed_simulators == 0) {
        return std::nullopt;
    }
    if (setup.installed_simulators == (kFs98Installed | kFs2000Installed)) {
        setup.target_simulator = settings.GetInt(kPreferencesSection, kTargetFsEntry, kTargetFs98);
        if (setup.target_simulator == 0) {
            setup.target_simulator = kTargetFs98;
            settings.WriteInt(kPreferencesSection, kTargetFsEntry, kTargetFs98);
        }
    }
    ApplyTargetSimulator(setup, setup.target_simulator);
    return setup;
}

const fs::path& TargetFolder(const SimulatorSetup& setup, int target) {
    return (static_cast<unsigned>(target) & 1U) != 0 ? setup.fs98_folder : setup.fs2000_folder;
}

int ApplyTargetSimulator(const SimulatorSetup& setup, int target) {
    const fs::path& main_folder = TargetFolder(setup, target);
    ChangeDirectory(main_folder);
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

bool ChangeTargetSimulator(SimulatorSetup& setup, SettingsStore& settings, int new_target) {
    if (new_target == setup.target_simulator) {
        return false;
    }
    setup.target_simulator = new_target;
    settings.WriteInt(kPreferencesSection, kTargetFsEntry, new_target);
    ApplyTargetSimulator(setup, new_target);
    return true;
}

}  // namespace aerolane::tracksmith
