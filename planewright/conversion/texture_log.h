// The texture log "AddBMP.LOG": one profile section per converted aircraft,
// keys BMP0, BMP1, ... naming the renamed texture files it owns.
#pragma once

#include <cstddef>
#include <string>

namespace aerolane::planewright {

class TextureLog {
public:
    virtual ~TextureLog() = default;
    // The value, cut to maxLength characters; empty when the key is absent.
    virtual std::string Read(const std::string& section, const std::string& key,
                             std::size_t maxLength) = 0;
    virtual void Write(const std::string& section, const std::string& key,
                       const std::string& value) = 0;
    virtual void DeleteSection(const std::string& section) = 0;
};

}  // namespace aerolane::planewright
