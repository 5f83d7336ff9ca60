// One-pixel lines straight into a 32-bit pixel buffer, giving exactly the
// pixels Qt's raster engine gives a polyline drawn with an aliased, solid,
// cosmetic pen of width 1 with square caps, without a transform, clipped at
// the buffer's bounds. A drawing pass over a large airport draws tens of
// millions of such line pixels, most of them many times over; QPainter
// spends several nanoseconds on each, this a fraction of one.
#pragma once

#include <cstdint>
#include <span>

#include "tracksmith/views/map_canvas.h"
#include "tracksmith/views/pixel_rows.h"

namespace aerolane::tracksmith {

// Draws the polyline through `points` in `colour` (written as it is: an
// opaque pen's pixels replace what they cover).
void RasterPolyline(const PixelRows& rows, std::uint32_t colour, std::span<const MapPoint> points);

}  // namespace aerolane::tracksmith
