// ProfileStore on a private-profile (INI) file, through the system's own
// private-profile functions. The path is passed as written.
#pragma once

#include <string>
#include <utility>

#include "nexus/core/profile_store.h"

namespace aerolane::nexus {

class Win32ProfileStore final : public ProfileStore {
public:
    explicit Win32ProfileStore(std::string path) : path_(std::move(path)) {}

    std::uint32_t ReadUnsigned(const char* section, const char* key,
                               std::uint32_t fallback) override;
    void WriteText(const char* section, const char* key, const char* value) override;
    // The key's text, or empty when the key or the file is missing.
    std::string ReadText(const char* section, const char* key) const;

private:
    std::string path_;
};

}  // namespace aerolane::nexus
