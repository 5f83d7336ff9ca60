// The pane cut into square tiles, some of them marked: the parts of a
// picture that are drawn again after a scroll. Whole tiles are cheaper to
// track and to copy than the many small rectangles they stand for, and a
// primitive asks in constant time whether it reaches any of them.
#pragma once

#include <cstdint>
#include <vector>

#include "tracksmith/views/map_canvas.h"

namespace aerolane::tracksmith {

class TileGrid {
public:
    static constexpr std::int32_t kTile = 32;

    // A grid over a pane of width x height pixels, nothing marked.
    TileGrid(std::int32_t width, std::int32_t height);

    // Marks the tiles `rect` touches (right and bottom exclusive; the part
    // outside the pane is ignored).
    void Mark(const MapRect& rect);

    // True when a marked tile holds a pixel of [left, right] x [top, bottom],
    // both ends inclusive, in pane pixels. Valid after Seal.
    bool Touches(std::int64_t left, std::int64_t top, std::int64_t right,
                 std::int64_t bottom) const;
    // Done marking: prepares Touches.
    void Seal();

    // The marked tiles as one rectangle per run of them in a row, clipped to
    // the pane, top to bottom and left to right.
    std::vector<MapRect> Runs() const;

private:
    bool Marked(std::int64_t column, std::int64_t row) const {
        return marked_[static_cast<std::size_t>(row * columns_ + column)] != 0;
    }

    std::int32_t width_;
    std::int32_t height_;
    std::int64_t columns_;
    std::int64_t rows_;
    std::vector<char> marked_;
    // Marked tiles above and left of each corner: (rows + 1) x (columns + 1).
    std::vector<std::int32_t> sums_;
};

}  // namespace aerolane::tracksmith
