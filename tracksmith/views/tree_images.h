// The object tree's 13 images, 14 x 14 pixels each, as pixels (no image
// file): a one-pixel black frame around a pictogram; the selected forms on
// white, the others on a transparent background. The objects' colours are
// those of their symbols on the map.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace aerolane::tracksmith {

inline constexpr int kTreeImageSize = 14;
inline constexpr int kTreeImageCount = 13;

inline constexpr int kTreeImageAirport = 0;  // +1 selected
inline constexpr int kTreeImageRunwayList = 2;
inline constexpr int kTreeImageApproach = 3;  // +1 selected
inline constexpr int kTreeImageTakeoff = 5;   // +1 selected
inline constexpr int kTreeImageStaticsList = 7;
inline constexpr int kTreeImageStatic = 8;  // +1 selected
inline constexpr int kTreeImageGroundList = 10;
inline constexpr int kTreeImageGround = 11;  // +1 selected

// Pixels as 0xAARRGGBB, row by row from the top; alpha 0 is transparent.
inline constexpr std::size_t kTreeImagePixelCount =
    static_cast<std::size_t>(kTreeImageSize) * kTreeImageSize;
using TreeImagePixels = std::array<std::uint32_t, kTreeImagePixelCount>;

// Index of pixel (x, y) in TreeImagePixels.
constexpr std::size_t TreeImagePixel(int x, int y) {
    return static_cast<std::size_t>(y) * kTreeImageSize + static_cast<std::size_t>(x);
}

// Image `index` (0 .. 12); a transparent image for other indices.
TreeImagePixels TreeImageAt(int index);

}  // namespace aerolane::tracksmith
