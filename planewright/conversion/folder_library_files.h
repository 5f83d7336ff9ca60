// Library files below a folder that stands for the simulator's main folder
// (POSIX): "ORB\Aerlan\Scenery\X.BGL" is root/ORB/Aerlan/Scenery/X.BGL. For
// the tools and the native tests; the module has its Win32 files.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "planewright/conversion/library_files.h"

namespace aerolane::planewright {

class FolderLibraryFiles final : public LibraryFiles {
public:
    explicit FolderLibraryFiles(std::filesystem::path root) : root_(std::move(root)) {}

    std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override;
    bool Exists(const std::string& path) override;
    std::unique_ptr<StagedFile> CreateTemporary(const std::string& path) override;
    bool Delete(const std::string& path) override;

    // The file a converter path names.
    std::filesystem::path Map(const std::string& path) const;

private:
    std::filesystem::path root_;
};

}  // namespace aerolane::planewright
