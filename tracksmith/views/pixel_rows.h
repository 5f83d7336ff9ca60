// A 32-bit pixel buffer as the map's own rasterisers see it: rows of pixels,
// `stride` pixels apart.
#pragma once

#include <cstddef>
#include <cstdint>

namespace aerolane::tracksmith {

struct PixelRows {
    std::uint32_t* pixels = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
};

// The same, read only.
struct ConstPixelRows {
    const std::uint32_t* pixels = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
};

}  // namespace aerolane::tracksmith
