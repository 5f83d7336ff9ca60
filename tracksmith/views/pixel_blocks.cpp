/*
 * Moves, fills and copies blocks of 32-bit pixels one row at a time. Each function first cuts its
 * area down to what lies inside the buffers, then works on the rows left, so out-of-range input
 * shrinks or vanishes instead of reaching past a row. Offsets are counted in pixels and each
 * buffer uses its own stride.
 */
#include "tracksmith/views/pixel_blocks.h"

#include <algorithm>
#include <cstring>

namespace aerolane::tracksmith {
namespace {

// `rect` within width x height, as [left, right) x [top, bottom); empty when
// left >= right or top >= bottom.
struct Clipped {
    std::int64_t left;
    std::int64_t top;
    std::int64_t right;
    std::int64_t bottom;
    // A rectangle wholly outside ends up reversed rather than zero-sized: left 120 in a width of
    // 100 gives right 100, so the test is >= and not ==.
    bool Empty() const { return left >= right || top >= bottom; }
};

Clipped Clip(const MapRect& rect, std::int64_t width, std::int64_t height) {
    return {std::max<std::int64_t>(rect.left, 0), std::max<std::int64_t>(rect.top, 0),
            std::min<std::int64_t>(rect.right, width), std::min<std::int64_t>(rect.bottom, height)};
}

}  // namespace

void ShiftPixels(const ConstPixelRows& from, const PixelRows& to, std::int32_t dx,
                 std::int32_t dy) {
    // 64 bits: a shift by nearly the whole int range must not wrap.
    const std::int64_t x0 = std::max<std::int64_t>(0, -std::int64_t{dx});
    // The range is in the coordinates of `to`. With both widths 100, dx = 30 gives x from 0 to 69,
    // read from 30 to 99, and dx = -30 gives x from 30 to 99, read from 0 to 69.
    const std::int64_t x1 = std::min<std::int64_t>(to.width, std::int64_t{from.width} - dx);
    const std::int64_t y0 = std::max<std::int64_t>(0, -std::int64_t{dy});
    const std::int64_t y1 = std::min<std::int64_t>(to.height, std::int64_t{from.height} - dy);
    // A shift by the full width or more leaves no overlap. Returning here also keeps the byte
    // count below from being computed from a negative width.
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const auto bytes = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
    for (std::int64_t y = y0; y < y1; ++y) {
        // memcpy needs separate memory, which is why a picture cannot be shifted within itself
        // here.
        std::memcpy(to.pixels + y * to.stride + x0, from.pixels + (y + dy) * from.stride + x0 + dx,
                    bytes);
    }
}

void FillRects(const PixelRows& rows, std::span<const MapRect> rects, std::uint32_t colour) {
    for (const MapRect& rect : rects) {
        const Clipped c = Clip(rect, rows.width, rows.height);
        if (c.Empty()) {
            // Only this rectangle is skipped; the rest are still filled.
            continue;
        }
        for (std::int64_t y = c.top; y < c.bottom; ++y) {
            std::uint32_t* row = rows.pixels + y * rows.stride;
            std::fill(row + c.left, row + c.right, colour);
        }
    }
}

void CopyRects(const ConstPixelRows& from, const PixelRows& to, std::span<const MapRect> rects) {
    for (const MapRect& rect : rects) {
        // Clipping to the smaller width and height keeps one rectangle valid in both buffers, even
        // when their sizes differ.
        const Clipped c =
            Clip(rect, std::min(from.width, to.width), std::min(from.height, to.height));
        if (c.Empty()) {
            continue;
        }
        const auto bytes = static_cast<std::size_t>(c.right - c.left) * sizeof(std::uint32_t);
        for (std::int64_t y = c.top; y < c.bottom; ++y) {
            std::memcpy(to.pixels + y * to.stride + c.left, from.pixels + y * from.stride + c.left,
                        bytes);
        }
    }
}

}  // namespace aerolane::tracksmith
