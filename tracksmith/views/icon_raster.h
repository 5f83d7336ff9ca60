// The map's icons straight into a 32-bit pixel buffer: the pixels QPainter
// gives when it draws the icon from the strip (opaque pixels copied, the
// transparent ones leaving what is there), clipped at the buffer's bounds.
// A large airport draws a quarter of a million icons in a pass.
#pragma once

#include "tracksmith/views/pixel_rows.h"

namespace aerolane::tracksmith {

// Draws icon `index` (none if out of range) with its top-left pixel at
// (left, top).
void RasterIcon(const PixelRows& rows, int index, int left, int top);

}  // namespace aerolane::tracksmith
