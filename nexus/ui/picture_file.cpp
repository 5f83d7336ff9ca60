/*
 * Checks a bitmap file from the outside in: file header, info header, geometry, colour table, then
 * pixel extent. The first check that fails decides the error. On success the result holds spans
 * into the caller's bytes, not copies, so those bytes must outlive it. Sizes are worked out in 64
 * bits before they are compared with the file.
 */
#include "nexus/ui/picture_file.h"

#include <limits>
#include <optional>

namespace aerolane::nexus {
namespace {

constexpr std::uint16_t kBitmapMagic = 0x4D42;  // "BM"
constexpr std::size_t kPixelOffsetField = 10;
constexpr std::uint64_t kColourSize = 4;      // one RGBQUAD
constexpr std::uint64_t kBitFieldsSize = 12;  // three DWORD masks before the colours

// Info header fields, from the start of the info header.
constexpr std::size_t kInfoSizeField = 0;
constexpr std::size_t kWidthField = 4;
constexpr std::size_t kHeightField = 8;
constexpr std::size_t kPlanesField = 12;
constexpr std::size_t kBitCountField = 14;
constexpr std::size_t kCompressionField = 16;
constexpr std::size_t kSizeImageField = 20;
constexpr std::size_t kColoursUsedField = 32;

PictureResult Fail(PictureError error) {
    return {error, {}};
}

// a * b, or nullopt when it does not fit in 64 bits.
std::optional<std::uint64_t> Multiply(std::uint64_t a, std::uint64_t b) {
    // Dividing the maximum by a finds the overflow without causing it; the zero test keeps the
    // division valid.
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) {
        return std::nullopt;
    }
    return a * b;
}

}  // namespace

PictureResult ReadPictureFile(aerolane::ByteSpan file) {
    using aerolane::LoadLEUnchecked;
    // The size test must come first, because the unchecked load would read past a shorter buffer.
    if (file.size() < kPictureFileHeaderSize ||
        LoadLEUnchecked<std::uint16_t>(file.data()) != kBitmapMagic) {
        return Fail(PictureError::kNotABitmap);
    }
    if (file.size() < kPictureFileHeaderSize + kPictureInfoHeaderSize) {
        return Fail(PictureError::kTooShort);
    }
    const aerolane::ByteSpan dib = file.subspan(kPictureFileHeaderSize);
    const std::uint8_t* h = dib.data();
    if (LoadLEUnchecked<std::uint32_t>(h + kInfoSizeField) != kPictureInfoHeaderSize) {
        return Fail(PictureError::kUnsupportedHeader);
    }
    const auto pixelOffset = LoadLEUnchecked<std::uint32_t>(file.data() + kPixelOffsetField);
    if (pixelOffset < kPictureFileHeaderSize + kPictureInfoHeaderSize) {
        return Fail(PictureError::kBadPixelOffset);
    }

    PictureFile picture;
    picture.width = LoadLEUnchecked<std::int32_t>(h + kWidthField);
    picture.height = LoadLEUnchecked<std::int32_t>(h + kHeightField);
    picture.bitCount = LoadLEUnchecked<std::uint16_t>(h + kBitCountField);
    picture.compression = LoadLEUnchecked<std::uint32_t>(h + kCompressionField);
    if (picture.width <= 0 || picture.height == 0 ||
        LoadLEUnchecked<std::uint16_t>(h + kPlanesField) != 1) {
        return Fail(PictureError::kBadGeometry);
    }

    std::uint64_t colours = LoadLEUnchecked<std::uint32_t>(h + kColoursUsedField);
    // Zero means a full palette at up to 8 bits: 8 bits give 256 colours, or 1024 bytes. Above 8
    // bits it means no table.
    if (colours == 0 && picture.bitCount <= 8) {
        colours = std::uint64_t{1} << picture.bitCount;
    }
    std::uint64_t table = colours * kColourSize;
    std::optional<std::uint64_t> image;
    switch (picture.compression) {
        case kPictureBitFields:
            // The masks count as part of the table, so the info span covers them: 40 + 12 = 52
            // bytes when there are no colours.
            table += kBitFieldsSize;
            [[fallthrough]];
        case kPictureRgb: {
            // Widened before the sign is changed, since the lowest 32-bit height has no positive
            // 32-bit counterpart.
            const std::int64_t height = picture.height;
            const auto rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
            // Rows are padded to whole DWORDs: 10 pixels of 24 bits need 30 bytes, and (240 + 31)
            // / 32 * 4 gives 32.
            const std::uint64_t stride =
                (static_cast<std::uint64_t>(picture.width) * picture.bitCount + 31) / 32 * 4;
            image = Multiply(stride, rows);
            break;
        }
        case kPictureRle8:
        case kPictureRle4:
            // The length of run-length data does not follow from the geometry, so the header's own
            // figure is used.
            image = LoadLEUnchecked<std::uint32_t>(h + kSizeImageField);
            break;
        default:
            return Fail(PictureError::kUnsupportedCompression);
    }
    // An overflowed product is not zero pixels; it passes here and is refused below as running
    // past the end.
    if (image.has_value() && *image == 0) {
        return Fail(PictureError::kNoPixels);
    }
    // Cannot wrap: the offset was checked to be at least 54, so this is 40 or more.
    const std::size_t pixels = pixelOffset - kPictureFileHeaderSize;  // within dib
    // The pixel start is compared before the subtraction, which would otherwise wrap to a huge
    // remainder.
    if (!image.has_value() || kPictureInfoHeaderSize + table > dib.size() || pixels > dib.size() ||
        *image > dib.size() - pixels) {
        return Fail(PictureError::kRunsPastEnd);
    }
    picture.info = dib.first(kPictureInfoHeaderSize + static_cast<std::size_t>(table));
    picture.pixels = dib.subspan(pixels, static_cast<std::size_t>(*image));
    return {PictureError::kNone, picture};
}

}  // namespace aerolane::nexus
