// The registry's files in a simulator main folder on this machine, replaced
// through the safe save of common/disk_file.h.
#pragma once

#include <filesystem>

#include "planewright/registry/registry_storage.h"

namespace aerolane::planewright {

class FolderRegistryStorage final : public RegistryStorage {
public:
    explicit FolderRegistryStorage(std::filesystem::path mainFolder)
        : mainFolder_(std::move(mainFolder)) {}

    std::optional<std::vector<std::uint8_t>> Read(const std::string& path) override;
    bool Replace(const std::string& path, ByteSpan bytes) override;
    std::vector<std::string> ListFiles(const std::string& folder) override;
    bool Delete(const std::string& path) override;

private:
    std::filesystem::path mainFolder_;
};

}  // namespace aerolane::planewright
