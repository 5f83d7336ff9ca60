// The file operations the clean-up needs. Paths are complete (folder plus
// name); failures are reported by the return value only.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace aerolane::tidyup {

struct DirectoryEntry {
    std::string name;  // long name, without the folder
    bool isDirectory = false;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Entries of a directory search for a folder + wildcard pattern.
    virtual std::vector<DirectoryEntry> Find(const std::string& pattern) = 0;
    // Reads up to buffer.size() bytes from the start of the file; nullopt when
    // the file cannot be opened.
    virtual std::optional<std::size_t> ReadFirstBytes(const std::string& path,
                                                      std::span<unsigned char> buffer) = 0;
    virtual void ClearReadOnly(const std::string& path) = 0;
    virtual void Delete(const std::string& path) = 0;
};

}  // namespace aerolane::tidyup
