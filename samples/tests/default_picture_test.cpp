#include "samples/generator/default_picture.h"

#include <gtest/gtest.h>

#include "nexus/ui/picture_file.h"

namespace aerolane::samples {
namespace {

// The picture ships as the hub's Banner.SUR, so the hub's own reader must
// take it whole: the size it describes is the size it has.
TEST(DefaultPictureTest, ReadsAsTheHubsPictureWithNothingLeftOver) {
    const std::vector<std::uint8_t> bytes = DefaultPictureBytes();
    const nexus::PictureResult result = nexus::ReadPictureFile(bytes);
    ASSERT_TRUE(result.Ok()) << static_cast<int>(result.error);
    EXPECT_EQ(result.picture.width, kDefaultPictureWidth);
    EXPECT_EQ(result.picture.height, kDefaultPictureHeight);
    EXPECT_EQ(result.picture.bitCount, 24);
    const std::size_t stride = (kDefaultPictureWidth * 3 + 3) & ~3U;
    ASSERT_EQ(result.picture.pixels.size(), stride * kDefaultPictureHeight);
    EXPECT_EQ(result.picture.pixels.data() + result.picture.pixels.size(),
              bytes.data() + bytes.size());

    // Bottom-up rows: the last row is the top of the sky (blue), the first
    // the grass beside the runway.
    const std::uint8_t* top = result.picture.pixels.data() + stride * (kDefaultPictureHeight - 1);
    EXPECT_EQ(top[0], 250);
    EXPECT_LT(top[2], top[0]);
    EXPECT_GT(result.picture.pixels[1], result.picture.pixels[0]);
}

}  // namespace
}  // namespace aerolane::samples
