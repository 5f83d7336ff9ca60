// The two steps a conversion hands on once the model is checked: copying and
// renaming its textures (rewriting the names in the body in place), then
// appending the object to its class library. Each reports its own failures to
// the user before it returns false.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/byte_order.h"
#include "planewright/core/aircraft_record.h"
#include "planewright/core/model_code.h"

namespace aerolane::planewright {

struct TextureRequest {
    CodeAddress bodyStart = 0;
    CodeAddress jumpTarget = 0;  // T + J: where a walk stuck before it goes on
    CodeAddress codeEnd = 0;     // start + length after any resource trim
    CodeAddress endLimit = 0;    // start + first reported length, or 0x0FFFFFFF
    int classNumber = 0;
    int serial = 0;
};

class TextureStep {
public:
    virtual ~TextureStep() = default;
    virtual bool CopyTextures(ModelCode& code, const TextureRequest& request,
                              const AircraftRecord& aircraft) = 0;
    // Takes back what the last successful CopyTextures left (its copies and
    // its log section) when the object could not be written after it; else
    // a retry would find its own short-named copies and refuse them.
    virtual void TakeBack(const AircraftRecord& /*aircraft*/) {}
};

inline constexpr std::size_t kPrologueSize = 56;

struct LibraryObject {
    int classNumber = 0;
    int slot = 0;
    std::string libraryName;  // empty: the class library of the class
    std::uint32_t airA = 0;
    std::string title;
    std::array<std::uint8_t, kPrologueSize> prologue{};
    ByteSpan body;
};

class LibraryStep {
public:
    virtual ~LibraryStep() = default;
    // Error 3 (the file cannot be created) is reported here.
    virtual bool WriteObject(const LibraryObject& object, const AircraftRecord& aircraft) = 0;
};

}  // namespace aerolane::planewright
