/*
 * Draws the picture in memory and returns it as a complete bitmap file image. DefaultPictureBytes
 * writes the headers field by field, then appends the colour PixelAt computes for each pixel, so
 * the sizes in the headers must match what the loops append. Rows run from the bottom up in both
 * the file and PixelAt.
 */
#include "samples/generator/default_picture.h"

#include <cmath>
#include <cstddef>

namespace aerolane::samples {

namespace {

constexpr int kHorizonRow = 70;  // rows from the bottom

struct Bgr {
    std::uint8_t b, g, r;
};

Bgr PixelAt(int x, int y) {
    if (y < kHorizonRow) {
        // Ground, with a runway narrowing towards the horizon.
        const double half = 10 + (kHorizonRow - y) * 0.6;
        const double fromCentre = std::abs(x - kDefaultPictureWidth / 2.0);
        if (fromCentre < half) {
            // The centre line is dashed in bands of six rows: rows 0 to 5 are painted, 6 to 11 are
            // not.
            const bool stripe = (y / 6) % 2 == 0 && fromCentre < 2;
            return stripe ? Bgr{235, 235, 235} : Bgr{70, 70, 75};
        }
        return Bgr{40, static_cast<std::uint8_t>(120 + y / 2), 50};
    }
    // Sky, lighter towards the horizon.
    const double t = static_cast<double>(y - kHorizonRow) / (kDefaultPictureHeight - kHorizonRow);
    return Bgr{250, static_cast<std::uint8_t>(220 - 110 * t),
               static_cast<std::uint8_t>(200 - 160 * t)};
}

// Appends the low bytes of value, least significant first, whatever the host's byte order.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

std::vector<std::uint8_t> DefaultPictureBytes() {
    constexpr std::uint32_t kFileHeader = 14;
    constexpr std::uint32_t kInfoHeader = 40;
    // Bitmap rows are padded to a multiple of 4 bytes: 138 * 3 = 414 becomes 416.
    constexpr std::uint32_t kStride = (kDefaultPictureWidth * 3 + 3) & ~3U;
    constexpr std::uint32_t kPixelBytes = kStride * kDefaultPictureHeight;

    std::vector<std::uint8_t> out;
    out.reserve(kFileHeader + kInfoHeader + kPixelBytes);
    Put(out, 0x4D42, 2);  // "BM"
    Put(out, kFileHeader + kInfoHeader + kPixelBytes, 4);
    Put(out, 0, 4);
    Put(out, kFileHeader + kInfoHeader, 4);
    Put(out, kInfoHeader, 4);
    Put(out, kDefaultPictureWidth, 4);
    Put(out, kDefaultPictureHeight, 4);
    Put(out, 1, 2);   // planes
    Put(out, 24, 2);  // bits per pixel
    Put(out, 0, 4);   // uncompressed
    Put(out, kPixelBytes, 4);
    Put(out, 2835, 4);  // 72 dpi
    Put(out, 2835, 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    for (int y = 0; y < kDefaultPictureHeight; ++y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < kDefaultPictureWidth; ++x) {
            const Bgr pixel = PixelAt(x, y);
            out.insert(out.end(), {pixel.b, pixel.g, pixel.r});
        }
        // Appends the two zero bytes that fill the row up to the stride.
        out.resize(rowStart + kStride, 0);
    }
    return out;
}

}  // namespace aerolane::samples
