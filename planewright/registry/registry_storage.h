// The file operations of the registry, on paths relative to the simulator's
// main folder spelled with backslashes ("ORB\Common\Aircraft.REG").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_order.h"

namespace aerolane::planewright {

class RegistryStorage {
public:
    virtual ~RegistryStorage() = default;

    // The whole file; nullopt when it is absent or cannot be read.
    virtual std::optional<std::vector<std::uint8_t>> Read(const std::string& path) = 0;
    // Replaces the file whole through a temporary file and a rename, so a
    // failed write leaves the old content; false on failure.
    virtual bool Replace(const std::string& path, ByteSpan bytes) = 0;
    // Names (without folder) of the regular files in a folder ending in a
    // backslash; empty when there is none.
    virtual std::vector<std::string> ListFiles(const std::string& folder) = 0;
    // Clears a read-only attribute first; false when the file stays.
    virtual bool Delete(const std::string& path) = 0;
};

}  // namespace aerolane::planewright
