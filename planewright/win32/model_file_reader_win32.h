// The model file read directly, for the marker word the host does not know.
#pragma once

#include "planewright/conversion/model_loader.h"

namespace aerolane::planewright {

class Win32ModelFileReader : public ModelFileReader {
public:
    std::optional<std::uint32_t> ReadWord(const std::string& path, std::uint32_t offset) override;
};

}  // namespace aerolane::planewright
