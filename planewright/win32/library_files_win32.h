// Library files on Windows. Paths are taken as given, relative to the current
// directory (the simulator's main folder inside the simulator). The library
// is opened sharing nothing; a temporary file takes the library's place with
// MoveFileEx (replace existing, write-through) once it is on the disk.
#pragma once

#include <memory>
#include <string>

#include "planewright/conversion/library_files.h"

namespace aerolane::planewright {

class Win32LibraryFiles final : public LibraryFiles {
public:
    std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override;
    bool Exists(const std::string& path) override;
    std::unique_ptr<StagedFile> CreateTemporary(const std::string& path) override;
    bool Delete(const std::string& path) override;
};

}  // namespace aerolane::planewright
