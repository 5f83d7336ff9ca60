// The clean-up's file operations on the Windows file system (ANSI paths).
#pragma once

#include "tidyup/core/file_system.h"

namespace aerolane::tidyup {

class Win32FileSystem final : public FileSystem {
public:
    std::vector<DirectoryEntry> Find(const std::string& pattern) override;
    std::optional<std::size_t> ReadFirstBytes(const std::string& path,
                                              std::span<unsigned char> buffer) override;
    void ClearReadOnly(const std::string& path) override;
    void Delete(const std::string& path) override;
};

}  // namespace aerolane::tidyup
