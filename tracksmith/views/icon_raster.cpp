/*
 * Clips an icon's bit rows against the buffer once, as a column mask and a row range, then writes
 * one opaque colour at the set bits that remain.
 */
#include "tracksmith/views/icon_raster.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "tracksmith/views/map_icons.h"

namespace aerolane::tracksmith {

void RasterIcon(const PixelRows& rows, int index, int left, int top) {
    // Past this test firstColumn is below kIconSize and endColumn at least 1, so neither mask
    // shift is negative or too wide.
    if (index < 0 || index >= kIconCount || left >= rows.width || top >= rows.height ||
        left <= -kIconSize || top <= -kIconSize) {
        return;
    }
    const MapIcon& icon = MapIconAt(index);
    const std::uint32_t colour = 0xFF000000U | (std::uint32_t{icon.color.r} << 16) |
                                 (std::uint32_t{icon.color.g} << 8) | icon.color.b;
    // Bit (8 - column) stands for a column; keep those inside the rows.
    const int firstColumn = std::max(0, -left);
    const int endColumn = std::min(kIconSize, rows.width - left);
    const unsigned full = (1U << kIconSize) - 1U;
    // With left = -2 the first shift gives 0x7F, dropping columns 0 and 1.
    const unsigned columns = (full >> firstColumn) & ~(full >> endColumn) & full;
    const int firstRow = std::max(0, -top);
    const int endRow = std::min(kIconSize, rows.height - top);
    for (int row = firstRow; row < endRow; ++row) {
        unsigned bits = icon.rows[static_cast<std::size_t>(row)] & columns;
        std::uint32_t* const target =
            rows.pixels + static_cast<std::ptrdiff_t>(top + row) * rows.stride;
        while (bits != 0) {
            const int bit = std::countr_zero(bits);
            target[left + kIconSize - 1 - bit] = colour;
            // Clears the lowest set bit, so the loop runs once per drawn pixel.
            bits &= bits - 1;
        }
    }
}

}  // namespace aerolane::tracksmith
