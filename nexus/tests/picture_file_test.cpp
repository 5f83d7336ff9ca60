/*
 * Feeds ReadPictureFile generated bitmap files, first well-formed ones and then ones broken in a
 * single respect. The good cases check that the result's two spans, header with colour table and
 * pixels, lie at the right places in the input. The bad cases check which error comes back, so
 * they also pin down which check speaks first. Most files come from a description with a field
 * changed; the rest are cut short or patched at a byte offset.
 */
#include "nexus/ui/picture_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/byte_order.h"
#include "samples/generator/picture_generator.h"

namespace aerolane::nexus {
namespace {

using aerolane::samples::PictureDescription;
using aerolane::samples::PictureFileBytes;

// Takes the bytes by value, so the caller's file stays as it was. It always writes four bytes, low
// byte first, even where the field at that offset is only two bytes wide.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t offset,
                                  std::uint32_t value) {
    aerolane::StoreLE(aerolane::MutableByteSpan(bytes), offset, value);
    return bytes;
}

TEST(PictureFile, LocatesHeaderColoursAndPixels) {
    struct Case {
        const char* what;
        PictureDescription picture;
        std::size_t infoSize;  // info header + colour table
        std::size_t pixelSize;
    };
    // Rows are padded to 4 bytes: 33 one-bit pixels need 5 bytes, stored as 8, and three rows make
    // 24. Colour table entries take 4 bytes each, so 8 bits give 256 x 4 = 1024. Bit fields add
    // three 4-byte masks instead. The RLE sizes can't be computed from the geometry and come from
    // the header.
    const Case cases[] = {
        {"24-bit, no colour table", {}, 40, 16},
        {"8-bit, full colour table", {.width = 3, .bitCount = 8}, 40 + 1024, 8},
        {"8-bit, 16 colours used", {.bitCount = 8, .coloursUsed = 16}, 40 + 64, 8},
        {"1-bit", {.width = 33, .height = 3, .bitCount = 1}, 40 + 8, 24},
        {"32-bit bit fields", {.bitCount = 32, .compression = 3}, 40 + 12, 16},
        {"top-down rows", {.height = -3}, 40, 24},
        {"extra bytes after the pixels", {.pixelSlack = 5}, 40, 16},
        {"RLE8: as long as the header's image size",
         {.width = 4, .bitCount = 8, .compression = 1},
         40 + 1024,
         10},
        {"RLE4", {.width = 4, .bitCount = 4, .compression = 2}, 40 + 64, 10},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> file = PictureFileBytes(c.picture);
        const PictureResult read = ReadPictureFile(file);
        ASSERT_TRUE(read.Ok()) << c.what << ": error " << static_cast<int>(read.error);
        const PictureFile& p = read.picture;
        EXPECT_EQ(p.width, c.picture.width) << c.what;
        // The height keeps its sign: -3 for top-down rows comes back as -3, though the pixel size
        // counts 3 rows.
        EXPECT_EQ(p.height, c.picture.height) << c.what;
        EXPECT_EQ(p.bitCount, c.picture.bitCount) << c.what;
        EXPECT_EQ(p.compression, c.picture.compression) << c.what;
        // Comparing pointers shows that the spans refer to the caller's buffer, so the file must
        // outlive the result.
        EXPECT_EQ(p.info.data(), file.data() + kPictureFileHeaderSize) << c.what;
        EXPECT_EQ(p.info.size(), c.infoSize) << c.what;
        EXPECT_EQ(p.pixels.data(), file.data() + kPictureFileHeaderSize + c.infoSize) << c.what;
        // Five extra bytes at the end of the file don't count as pixels.
        EXPECT_EQ(p.pixels.size(), c.pixelSize) << c.what;
    }
}

TEST(PictureFile, RefusesWhatIsNoPictureOrRunsPastItsEnd) {
    const std::vector<std::uint8_t> good = PictureFileBytes({});
    const std::vector<std::uint8_t> palette = PictureFileBytes({.bitCount = 8});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        PictureError error;
    };
    // The cuts at 13 and 53 bytes are one short of the 14-byte file header and of both headers
    // together (14 + 40). 0x40000000 colours of 4 bytes are 2^32 bytes, which would wrap to 0 in
    // 32 bits. Patching offset 28 sets the 16-bit pixel depth and zeroes the low half of the
    // compression after it, so that case gets as far as the size check.
    const Case cases[] = {
        {"empty", {}, PictureError::kNotABitmap},
        {"file header cut short", {good.begin(), good.begin() + 13}, PictureError::kNotABitmap},
        {"no BM", Patched(good, 0, 0x58424D58), PictureError::kNotABitmap},
        {"info header cut short", {good.begin(), good.begin() + 53}, PictureError::kTooShort},
        {"12-byte core header", PictureFileBytes({.infoSize = 12}),
         PictureError::kUnsupportedHeader},
        {"124-byte header", PictureFileBytes({.infoSize = 124}), PictureError::kUnsupportedHeader},
        {"pixels inside the headers", PictureFileBytes({.pixelOffsetShift = -1}),
         PictureError::kBadPixelOffset},
        {"width 0", PictureFileBytes({.width = 0}), PictureError::kBadGeometry},
        {"negative width", PictureFileBytes({.width = -2}), PictureError::kBadGeometry},
        {"height 0", PictureFileBytes({.height = 0}), PictureError::kBadGeometry},
        {"two planes", PictureFileBytes({.planes = 2}), PictureError::kBadGeometry},
        {"JPEG inside", PictureFileBytes({.compression = 4}),
         PictureError::kUnsupportedCompression},
        {"0 bits per pixel", PictureFileBytes({.bitCount = 0, .coloursUsed = 1}),
         PictureError::kNoPixels},
        {"RLE without an image size",
         Patched(PictureFileBytes({.bitCount = 8, .compression = 1}), 34, 0),
         PictureError::kNoPixels},
        {"pixels one byte short", PictureFileBytes({.pixelSlack = -1}), PictureError::kRunsPastEnd},
        {"pixel offset past the end", PictureFileBytes({.pixelOffsetShift = 1000}),
         PictureError::kRunsPastEnd},
        {"colour table past the end", Patched(palette, 46, 0x40000000), PictureError::kRunsPastEnd},
        {"RLE image size past the end",
         Patched(PictureFileBytes({.bitCount = 8, .compression = 1}), 34, 0xFFFFFFFF),
         PictureError::kRunsPastEnd},
        // Rows * stride does not fit in 64 bits; it must not wrap to a size
        // that fits.
        {"image size beyond 64 bits",
         Patched(Patched(Patched(good, 18, 0x7FFFFFFF), 22, 0x80000000), 28, 0xFFFF),
         PictureError::kRunsPastEnd},
    };
    for (const Case& c : cases) {
        // The exact error is compared, so reordering the reader's checks can fail a case even if
        // the file is still refused.
        EXPECT_EQ(ReadPictureFile(c.file).error, c.error) << c.what;
    }
}

}  // namespace
}  // namespace aerolane::nexus
