// Picture files (the default "ORB\Banner.SUR" and the pictures of message
// boxes): device-independent bitmaps with a 14-byte file header ("BM", the
// pixel offset at byte 10), a 40-byte info header, the colour table and the
// pixels. The reader only checks and locates; the system draws.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/byte_order.h"

namespace aerolane::nexus {

inline constexpr std::size_t kPictureFileHeaderSize = 14;
inline constexpr std::size_t kPictureInfoHeaderSize = 40;

// Compression values of the info header.
inline constexpr std::uint32_t kPictureRgb = 0;
inline constexpr std::uint32_t kPictureRle8 = 1;
inline constexpr std::uint32_t kPictureRle4 = 2;
inline constexpr std::uint32_t kPictureBitFields = 3;

enum class PictureError {
    kNone,
    kNotABitmap,         // shorter than the file header, or no "BM"
    kTooShort,           // no room for the info header
    kUnsupportedHeader,  // info header other than the 40-byte one
    kBadPixelOffset,     // pixels would start inside the headers
    kBadGeometry,        // width <= 0, height 0 or planes other than 1
    kUnsupportedCompression,
    kNoPixels,     // the image the header describes has no bytes
    kRunsPastEnd,  // the colour table or the pixels run past the file's end
};

struct PictureFile {
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows run top-down
    std::uint16_t bitCount = 0;
    std::uint32_t compression = kPictureRgb;
    // Info header and colour table, as the system reads them (from byte 14).
    aerolane::ByteSpan info;
    // The image: at the file's pixel offset, as long as the header says.
    aerolane::ByteSpan pixels;
};

struct PictureResult {
    PictureError error = PictureError::kNone;
    PictureFile picture;  // meaningful when error is kNone

    bool Ok() const { return error == PictureError::kNone; }
};

// Checks every length before it reads; a picture whose colours or pixels run
// past the end of `file` is refused.
PictureResult ReadPictureFile(aerolane::ByteSpan file);

}  // namespace aerolane::nexus
