// In-memory aircraft folders for the discovery tests: files by their
// backslash paths, and the folder search derived from them.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "planewright/discovery/aircraft_files.h"

namespace aerolane::planewright::testing {

class DiscoveryFakeFiles final : public AircraftFiles {
public:
    // "Aircraft\*.*": ".", "..", then every folder (and file) directly below
    // Aircraft\ that some file path passes through.
    std::optional<std::vector<FolderEntry>> Search(const std::string& pattern) override {
        searches.push_back(pattern);
        const std::string folder = pattern.substr(0, pattern.rfind('\\') + 1);
        std::map<std::string, bool> below;
        for (const auto& [path, text] : files) {
            if (!path.starts_with(folder)) {
                continue;
            }
            const std::string rest = path.substr(folder.size());
            const std::size_t cut = rest.find('\\');
            below[rest.substr(0, cut)] = cut != std::string::npos;
        }
        if (below.empty() && !folderExists) {
            return std::nullopt;
        }
        std::vector<FolderEntry> entries = {{".", true}, {"..", true}};
        for (const auto& [name, isFolder] : below) {
            entries.push_back({name, isFolder});
        }
        return entries;
    }

    std::optional<std::string> ReadFile(const std::string& path) override {
        reads.insert(path);
        const auto it = files.find(path);
        if (it == files.end()) {
            return std::nullopt;
        }
        return it->second;
    }

    std::map<std::string, std::string> files;
    bool folderExists = false;  // an empty Aircraft\ folder still searches
    std::vector<std::string> searches;
    std::set<std::string> reads;
};

}  // namespace aerolane::planewright::testing
