// A Wine prefix naming the simulators the editor looks for, for the app
// tests: drive F: holds FS98 (registry key 6.1, "InstalledTo") and FS2000
// (key 7.0, "path", spelt as that simulator spells it), each with its
// traffic folder.
#pragma once

#include <filesystem>
#include <fstream>

namespace aerolane::tracksmith::testing {

// Writes root/prefix/system.reg naming either, both or none of the two.
inline void WriteSimulatorRegistry(const std::filesystem::path& root, bool fs98, bool fs2000) {
    std::ofstream reg(root / "prefix/system.reg");
    reg << "WINE REGISTRY Version 2\n\n";
    if (fs98) {
        reg << "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\6.1] 1\n"
               "\"InstalledTo\"=\"F:\\\\FS98\"\n\n";
    }
    if (fs2000) {
        reg << "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\7.0] 1\n"
               "\"path\"=\"f:\\\\fs2000\"\n\n";
    }
}

// Makes root/drive with the simulators' traffic folders, root/prefix with
// F: linked to it, and the registry naming the ones asked for.
inline void MakeSimulatorPrefix(const std::filesystem::path& root, bool fs98, bool fs2000) {
    namespace fs = std::filesystem;
    if (fs98) {
        fs::create_directories(root / "drive/FS98/ORB/Common");
    }
    if (fs2000) {
        fs::create_directories(root / "drive/FS2000/Orb/common");
    }
    fs::create_directories(root / "prefix/dosdevices");
    fs::create_directory_symlink(root / "drive", root / "prefix/dosdevices/f:");
    WriteSimulatorRegistry(root, fs98, fs2000);
}

}  // namespace aerolane::tracksmith::testing
