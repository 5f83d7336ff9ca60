// One simulator aircraft as the discovery scan finds it and the conversion
// consumes it. Lengths are those of the fixed text fields the records came
// from; the scan cuts longer texts to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace aerolane::planewright {

inline constexpr std::size_t kTitleMaxLength = 127;
inline constexpr std::size_t kPathMaxLength = 259;

// Set in `flags` when the model file carries the marker that allows 0x46.
inline constexpr std::uint32_t kModelMarkerFound = 0x100;

struct AircraftRecord {
    std::string title;          // up to kTitleMaxLength characters
    std::string modelPath;      // model file without extension
    std::string textureFolder;  // with its trailing backslash
    std::uint32_t airA = 0;
    std::uint32_t airB = 0;
    std::uint32_t flags = 0;
};

}  // namespace aerolane::planewright
