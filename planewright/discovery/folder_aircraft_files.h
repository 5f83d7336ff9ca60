// The aircraft folders of a simulator main folder on this machine.
#pragma once

#include <filesystem>

#include "planewright/discovery/aircraft_files.h"

namespace aerolane::planewright {

class FolderAircraftFiles final : public AircraftFiles {
public:
    explicit FolderAircraftFiles(std::filesystem::path mainFolder)
        : mainFolder_(std::move(mainFolder)) {}

    // Only "*.*" searches: every entry of the folder before the last
    // backslash, "." and ".." first, then the names in byte order.
    std::optional<std::vector<FolderEntry>> Search(const std::string& pattern) override;
    std::optional<std::string> ReadFile(const std::string& path) override;

private:
    std::filesystem::path mainFolder_;
};

}  // namespace aerolane::planewright
