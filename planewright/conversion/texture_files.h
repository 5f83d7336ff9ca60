// The file operations texture copying and removal need. Paths are relative
// to the simulator's main folder with backslashes, as the converter writes
// them; an implementation maps them to its own storage.
#pragma once

#include <string>
#include <vector>

namespace aerolane::planewright {

class TextureFiles {
public:
    virtual ~TextureFiles() = default;
    virtual bool Exists(const std::string& path) = 0;
    // Replaces an existing destination; false when nothing was copied.
    virtual bool Copy(const std::string& source, const std::string& destination) = 0;
    virtual void ClearReadOnly(const std::string& path) = 0;
    // A missing file is no error.
    virtual void Delete(const std::string& path) = 0;
    // Names (without the folder) of the files directly in `folder`, which
    // ends with a backslash; folders are left out.
    virtual std::vector<std::string> List(const std::string& folder) = 0;
};

}  // namespace aerolane::planewright
