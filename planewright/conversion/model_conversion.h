// Converting one aircraft: load its model, check that its scenery code has
// the shape the traffic player replays, hand the body to the texture and
// library steps, and release the model whatever happened. Every failure is
// reported through ConverterMessages before Convert returns.
#pragma once

#include <cstdint>
#include <string>

#include "planewright/conversion/model_loader.h"
#include "planewright/core/aircraft_record.h"
#include "planewright/core/conversion_steps.h"
#include "planewright/core/converter_messages.h"
#include "planewright/core/model_code.h"

namespace aerolane::planewright {

// The numbers shown as "(Error %d)". Textures add 4 and 5, the library 3;
// 11 and 17 are not used.
enum class ConversionError : std::uint8_t {
    kNone = 0,
    kLoadFailed = 1,
    kNoDescriptor = 2,
    kEmptyResource = 6,
    kResourceNotLoaded = 7,
    kResourceNotLocked = 8,
    kBadResourceHeader = 9,
    kResourceUnreadable = 10,
    kNoScale = 12,
    kNoJump = 13,
    kNoHeadEnd = 14,
    kEmptyBody = 15,
    kUnsupportedInstruction = 16,
    kTooManyParts = 18,
};

inline constexpr std::uint32_t kModelMarker = 0x728707CB;
inline constexpr std::uint32_t kModelMarkerOffset = 1420;
inline constexpr std::uint32_t kMaxModelCount = 128;
// The end limit the texture walk sees after a resource whose length disagrees.
inline constexpr CodeAddress kOpenEndLimit = 0x0FFFFFFF;

struct ConversionRequest {
    int classNumber = 0;
    int slot = 1;
    int serial = 1;
    std::string libraryName;  // empty: the class library of the class
};

struct ConversionSeams {
    ModelLoader& loader;
    ModelCode& code;
    ModelFileReader& files;
    TextureStep& textures;
    LibraryStep& library;
    ConverterMessages& messages;
};

// The title and text string of an error's message.
struct ErrorMessage {
    ConverterString title;
    ConverterString text;
};
ErrorMessage MessageOf(ConversionError error);

// True on success. Sets the aircraft's flags to kModelMarkerFound when the
// model file carries the marker.
bool Convert(const ConversionSeams& seams, AircraftRecord& aircraft,
             const ConversionRequest& request);

}  // namespace aerolane::planewright
