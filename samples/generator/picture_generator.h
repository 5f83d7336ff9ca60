// Picture files (device-independent bitmaps) for tests and fuzzing seeds:
// "BM" file header, 40-byte info header, colour table, pixels. Every field
// can be set to a value a reader must refuse.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace aerolane::samples {

struct PictureDescription {
    std::int32_t width = 2;
    std::int32_t height = 2;  // negative: top-down rows
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;  // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
    std::uint32_t coloursUsed = 0;  // colours in the table; 0 = 2^bitCount up to 8 bits
    std::uint16_t planes = 1;
    std::uint32_t infoSize = 40;
    // Pixel bytes written beyond (positive) or short of (negative) what the
    // header describes.
    std::int32_t pixelSlack = 0;
    // Added to the pixel offset the file header names (may point anywhere).
    std::int32_t pixelOffsetShift = 0;
};

// Bytes of the colour table the description's header implies.
inline std::uint32_t PictureTableSize(const PictureDescription& d) {
    std::uint32_t colours = d.coloursUsed;
    if (colours == 0 && d.bitCount <= 8) {
        colours = 1U << d.bitCount;
    }
    return colours * 4 + (d.compression == 3 ? 12 : 0);
}

// The pixel data: rows of 4-byte aligned pixels, or for RLE a valid stream
// (each row one run of colour 1, then end of line; end of bitmap).
inline std::vector<std::uint8_t> PicturePixels(const PictureDescription& d) {
    const std::uint32_t rows = static_cast<std::uint32_t>(d.height < 0 ? -d.height : d.height);
    std::vector<std::uint8_t> pixels;
    if (d.compression == 1 || d.compression == 2) {
        for (std::uint32_t r = 0; r < rows; ++r) {
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(d.width & 0xFF), 1, 0, 0});
        }
        pixels.insert(pixels.end(), {0, 1});
        return pixels;
    }
    const std::uint64_t stride =
        (static_cast<std::uint64_t>(d.width > 0 ? d.width : 0) * d.bitCount + 31) / 32 * 4;
    pixels.resize(static_cast<std::size_t>(stride * rows));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    return pixels;
}

inline std::vector<std::uint8_t> PictureFileBytes(const PictureDescription& d) {
    std::vector<std::uint8_t> pixels = PicturePixels(d);
    const auto sizeImage = static_cast<std::uint32_t>(pixels.size());
    if (d.pixelSlack < 0) {
        pixels.resize(pixels.size() -
                      std::min(pixels.size(),
                               static_cast<std::size_t>(-static_cast<std::int64_t>(d.pixelSlack))));
    } else {
        pixels.resize(pixels.size() + static_cast<std::size_t>(d.pixelSlack), 0x5A);
    }
    const std::uint32_t table = PictureTableSize(d);
    const std::uint32_t offset = 14 + 40 + table;

    std::vector<std::uint8_t> out;
    auto put = [&out](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    put(0x4D42, 2);
    put(offset + static_cast<std::uint32_t>(pixels.size()), 4);
    put(0, 4);
    put(offset + static_cast<std::uint32_t>(d.pixelOffsetShift), 4);
    put(d.infoSize, 4);
    put(static_cast<std::uint32_t>(d.width), 4);
    put(static_cast<std::uint32_t>(d.height), 4);
    put(d.planes, 2);
    put(d.bitCount, 2);
    put(d.compression, 4);
    put(sizeImage, 4);
    put(2835, 4);  // 72 dpi
    put(2835, 4);
    put(d.coloursUsed, 4);
    put(0, 4);
    for (std::uint32_t i = 0; i < table; ++i) {
        out.push_back(static_cast<std::uint8_t>(i * 7));
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

}  // namespace aerolane::samples
