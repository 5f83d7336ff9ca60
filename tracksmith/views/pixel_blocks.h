// Whole blocks of a 32-bit picture's pixels moved, filled and copied with row
// copies: what a scroll does to the picture it keeps, at memory speed rather
// than through a painter.
#pragma once

#include <cstdint>
#include <span>

#include "tracksmith/views/map_canvas.h"
#include "tracksmith/views/pixel_rows.h"

namespace aerolane::tracksmith {

// Writes into `to` the pixels of `from` moved by (-dx, -dy): to's (x, y) is
// from's (x + dx, y + dy) wherever that lies in `from`. The other pixels of
// `to` keep what they held. The two must not share memory.
void ShiftPixels(const ConstPixelRows& from, const PixelRows& to, std::int32_t dx, std::int32_t dy);

// Fills the rectangles (right and bottom exclusive; the part outside `rows`
// is ignored) with `colour`.
void FillRects(const PixelRows& rows, std::span<const MapRect> rects, std::uint32_t colour);

// Copies the rectangles, at the same place, from `from` into `to`; the part
// outside either is ignored.
void CopyRects(const ConstPixelRows& from, const PixelRows& to, std::span<const MapRect> rects);

}  // namespace aerolane::tracksmith
