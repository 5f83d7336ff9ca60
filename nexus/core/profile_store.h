// The hub's settings file as the hub sees it: unsigned integers read with
// defaults, and texts written.
#pragma once

#include <cstdint>

namespace aerolane::nexus {

class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    // The key's value read as unsigned (negative texts wrap), or `fallback`
    // when the key or the file is missing.
    virtual std::uint32_t ReadUnsigned(const char* section, const char* key,
                                       std::uint32_t fallback) = 0;
    // Errors are ignored: the caller has nothing to do about them.
    virtual void WriteText(const char* section, const char* key, const char* value) = 0;
};

}  // namespace aerolane::nexus
