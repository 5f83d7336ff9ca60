// Texture files in a folder that stands for the simulator's main folder:
// backslashes of the converter's paths become directory separators. For
// tools and tests; names compare as the host file system compares them.
#pragma once

#include <filesystem>

#include "planewright/conversion/texture_files.h"

namespace aerolane::planewright {

class FolderTextureFiles final : public TextureFiles {
public:
    explicit FolderTextureFiles(std::filesystem::path root);

    bool Exists(const std::string& path) override;
    bool Copy(const std::string& source, const std::string& destination) override;
    void ClearReadOnly(const std::string& path) override;
    void Delete(const std::string& path) override;
    std::vector<std::string> List(const std::string& folder) override;

    std::filesystem::path Resolve(const std::string& path) const;

private:
    std::filesystem::path root_;
};

}  // namespace aerolane::planewright
