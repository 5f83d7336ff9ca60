// Texture files through the system's file functions; paths stay relative to
// the current directory, the simulator's main folder.
#pragma once

#include "planewright/conversion/texture_files.h"

namespace aerolane::planewright {

class Win32TextureFiles final : public TextureFiles {
public:
    bool Exists(const std::string& path) override;
    bool Copy(const std::string& source, const std::string& destination) override;
    void ClearReadOnly(const std::string& path) override;
    void Delete(const std::string& path) override;
    std::vector<std::string> List(const std::string& folder) override;
};

}  // namespace aerolane::planewright
