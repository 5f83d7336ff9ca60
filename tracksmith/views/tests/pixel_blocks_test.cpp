// The row copies a scroll moves its kept picture with: every pixel lands
// where the shift puts it, the pixels left uncovered keep what they held, and
// rectangles partly off the picture touch nothing outside it.
#include "tracksmith/views/pixel_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace aerolane::tracksmith {
namespace {

constexpr std::uint32_t kUntouched = 0xdeadbeef;

// A width x height picture in rows `stride` pixels apart (wider than the
// picture, so that a copy past a row's end shows).
struct Picture {
    int width;
    int height;
    std::ptrdiff_t stride;
    std::vector<std::uint32_t> pixels;
    Picture(int w, int h, std::uint32_t fill = kUntouched)
        : width(w), height(h), stride(w + 3), pixels(static_cast<std::size_t>(stride * h), fill) {}
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y * stride + x)]; }
    PixelRows Rows() { return {pixels.data(), stride, width, height}; }
    ConstPixelRows ConstRows() const { return {pixels.data(), stride, width, height}; }
    // Pixels in the padding past each row's end, which nothing may write.
    int PaddingTouched() const {
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (std::ptrdiff_t x = width; x < stride; ++x) {
                count += pixels[static_cast<std::size_t>(y * stride + x)] != kUntouched ? 1 : 0;
            }
        }
        return count;
    }
};

Picture Numbered(int width, int height) {
    Picture p(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            p.At(x, y) = static_cast<std::uint32_t>(y * 100 + x);
        }
    }
    return p;
}

TEST(PixelBlocksTest, ShiftMovesEveryPixelThatStaysInTheTarget) {
    const struct {
        const char* name;
        int fromWidth, fromHeight, toWidth, toHeight, dx, dy;
    } cases[] = {
        {"in place", 7, 5, 7, 5, 0, 0},
        {"right and down", 7, 5, 7, 5, 2, 1},
        {"left and up", 7, 5, 7, 5, -3, -2},
        {"to a larger pane", 5, 4, 8, 6, -1, 1},
        {"to a smaller pane", 8, 6, 5, 4, 2, -1},
        {"all out of view", 7, 5, 7, 5, 7, 0},
        {"far out of view", 7, 5, 7, 5, -2147483647, 2147483647},
    };
    for (const auto& c : cases) {
        const Picture from = Numbered(c.fromWidth, c.fromHeight);
        Picture to(c.toWidth, c.toHeight);
        ShiftPixels(from.ConstRows(), to.Rows(), c.dx, c.dy);
        for (int y = 0; y < c.toHeight; ++y) {
            for (int x = 0; x < c.toWidth; ++x) {
                const std::int64_t sx = std::int64_t{x} + c.dx;
                const std::int64_t sy = std::int64_t{y} + c.dy;
                const bool inside = sx >= 0 && sx < c.fromWidth && sy >= 0 && sy < c.fromHeight;
                const std::uint32_t expected =
                    inside ? static_cast<std::uint32_t>(sy * 100 + sx) : kUntouched;
                ASSERT_EQ(to.At(x, y), expected) << c.name << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(to.PaddingTouched(), 0) << c.name;
    }
}

TEST(PixelBlocksTest, FillAndCopyStayInsideTheRectanglesAndThePicture) {
    // Inside, across the right and bottom edges, off the top left, empty.
    const MapRect rects[] = {{1, 1, 3, 2}, {5, 3, 9, 8}, {-4, -4, 1, 1}, {4, 0, 4, 3}};
    const auto inRects = [&](int x, int y) {
        for (const MapRect& r : rects) {
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                return true;
            }
        }
        return false;
    };
    Picture filled(7, 5);
    FillRects(filled.Rows(), rects, 7);
    const Picture from = Numbered(7, 5);
    Picture copied(7, 5);
    CopyRects(from.ConstRows(), copied.Rows(), rects);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            const bool in = inRects(x, y);
            EXPECT_EQ(filled.At(x, y), in ? 7U : kUntouched) << x << "," << y;
            EXPECT_EQ(copied.At(x, y), in ? static_cast<std::uint32_t>(y * 100 + x) : kUntouched)
                << x << "," << y;
        }
    }
    EXPECT_EQ(filled.PaddingTouched(), 0);
    EXPECT_EQ(copied.PaddingTouched(), 0);
}

}  // namespace
}  // namespace aerolane::tracksmith
