// In-memory registry files for the registry tests: paths as the registry
// spells them, replacements that can be made to fail, and a log of writes.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "planewright/registry/registry_storage.h"

namespace aerolane::planewright::testing {

class RegistryFakeStorage final : public RegistryStorage {
public:
    std::optional<std::vector<std::uint8_t>> Read(const std::string& path) override {
        const auto it = files.find(path);
        if (it == files.end() || unreadable.contains(path)) {
            return std::nullopt;
        }
        return it->second;
    }

    bool Replace(const std::string& path, ByteSpan bytes) override {
        if (failing.contains(path)) {
            return false;
        }
        written.push_back(path);
        files[path].assign(bytes.begin(), bytes.end());
        return true;
    }

    std::vector<std::string> ListFiles(const std::string& folder) override {
        std::vector<std::string> names;
        for (const auto& [path, bytes] : files) {
            if (path.starts_with(folder) && path.find('\\', folder.size()) == std::string::npos) {
                names.push_back(path.substr(folder.size()));
            }
        }
        return names;
    }

    bool Delete(const std::string& path) override {
        deleted.push_back(path);
        return files.erase(path) > 0;
    }

    std::vector<std::uint8_t> File(const std::string& path) const {
        const auto it = files.find(path);
        return it == files.end() ? std::vector<std::uint8_t>{} : it->second;
    }

    std::map<std::string, std::vector<std::uint8_t>> files;
    std::set<std::string> failing;     // Replace fails for these
    std::set<std::string> unreadable;  // there, but Read fails
    std::vector<std::string> written;  // every successful Replace, in order
    std::vector<std::string> deleted;  // every Delete asked for
};

}  // namespace aerolane::planewright::testing
