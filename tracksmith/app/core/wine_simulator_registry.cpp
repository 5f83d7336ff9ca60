/*
 * Finds a simulator's install folder by reading a Wine prefix's system.reg once, at construction,
 * and later answering queries from that parsed copy, with the stored Windows path mapped into the
 * prefix.
 */
#include "tracksmith/app/core/wine_simulator_registry.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tracksmith/app/core/windows_path.h"

namespace aerolane::tracksmith {

namespace {

// A file that cannot be opened gives an empty string, which parses to a registry without keys.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

WineSimulatorRegistry::WineSimulatorRegistry(std::filesystem::path prefix)
    : prefix_(std::move(prefix)) {
    // Uses the member because the parameter has been moved from.
    if (const auto reg = ResolveNoCase(prefix_, "system.reg")) {
        registry_ = WineRegistry::Parse(ReadWholeFile(*reg));
    }
}

std::optional<SimulatorFolder> WineSimulatorRegistry::Query(Simulator simulator) const {
    const std::string key = simulator == Simulator::kFs98 ? kFs98Key : kFs2000Key;
    const char* name = simulator == Simulator::kFs98 ? kFs98Value : kFs2000Value;
    const std::string software = "Software\\";
    // Inserts the node after the first component, so Software\X is asked as
    // Software\Wow6432Node\X. This relies on the key starting with "Software\".
    auto value = registry_.GetString("Software\\Wow6432Node\\" + key.substr(software.size()), name);
    if (!value) {
        value = registry_.GetString(key, name);
    }
    // The added 1 leaves room for a terminating zero in the buffer size.
    if (!value || value->size() + 1 > kRegistryValueBuffer) {
        return std::nullopt;
    }
    SimulatorFolder result{*value, {}};
    // When the path does not map, the result still carries the registry text, with an empty
    // folder.
    if (auto folder = MapWindowsPath(prefix_, *value)) {
        result.folder = std::move(*folder);
    }
    return result;
}

std::filesystem::path WineSimulatorRegistry::DefaultPrefix() {
    const char* prefix = std::getenv("WINEPREFIX");  // NOLINT(concurrency-mt-unsafe)
    if (prefix != nullptr && *prefix != '\0') {
        return prefix;
    }
    const char* home = std::getenv("HOME");  // NOLINT(concurrency-mt-unsafe)
    return std::filesystem::path(home != nullptr ? home : "") / ".wine";
}

}  // namespace aerolane::tracksmith
