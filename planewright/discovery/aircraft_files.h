// The file operations of the aircraft scan, on paths relative to the
// simulator's main folder spelled with backslashes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace aerolane::planewright {

struct FolderEntry {
    std::string name;  // without the folder
    bool isFolder = false;
};

class AircraftFiles {
public:
    virtual ~AircraftFiles() = default;

    // The entries of a folder search such as "Aircraft\*.*", with "." and
    // ".." as the platform's search gives them; nullopt when it finds
    // nothing (the folder is missing).
    virtual std::optional<std::vector<FolderEntry>> Search(const std::string& pattern) = 0;
    // The whole file; nullopt when it is absent or cannot be read.
    virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
};

}  // namespace aerolane::planewright
