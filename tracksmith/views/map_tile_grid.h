// The pane cut into square tiles, some of them marked: the parts of a
// picture that are drawn again after a scroll. Whole tiles are cheaper to
// track and to copy than the many small rectangles they stand for, and a
// primitive asks in constant time whether it reaches any of them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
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
    // Done marking: prepares Touches and the Holds queries.
    void Seal();

    // Marks the tiles within `reach` pixels, along either axis, of the
    // straight step from `a` to `b`: a long step crosses few of the tiles
    // its box holds.
    void MarkAlong(MapPoint a, MapPoint b, std::int64_t reach);
    // True when every tile of the pane that MarkAlong (MarkBox) would mark is
    // marked. Valid after Seal.
    bool HoldsAlong(MapPoint a, MapPoint b, std::int64_t reach) const;
    // The box is [left, right] x [top, bottom], both ends inclusive.
    void MarkBox(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    bool HoldsBox(std::int64_t left, std::int64_t top, std::int64_t right,
                  std::int64_t bottom) const;

    // The marked tiles as one rectangle per run of them in a row, clipped to
    // the pane, top to bottom and left to right.
    std::vector<MapRect> Runs() const;

private:
    // Calls visit(column, firstRow, lastRow) for each column of tiles the
    // step's reach covers, in the pane; stops when it returns false.
    template <typename Visit>
    bool ForEachColumnAlong(MapPoint a, MapPoint b, std::int64_t reach, Visit&& visit) const;
    // How many tiles of [firstRow, lastRow] in `column` are marked.
    std::int64_t MarkedInColumn(std::int64_t column, std::int64_t firstRow,
                                std::int64_t lastRow) const;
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

// How far past its ends' box a one-pixel line step may colour: its caps.
inline constexpr std::int64_t kLineReach = 2;

// Hands `draw` the parts of the line through `points` that a pass drawing
// only the grid's marked tiles needs, each as a run of consecutive points:
// the steps that reach a marked tile and, on each side, the steps up to one
// that moves. A line's pixels near a step depend on nothing but the step and
// whether the line starts or ends there, so the kept steps show in the
// marked tiles as in the whole line. `keep` is scratch space.
template <typename Draw>
void ForEachRunReaching(const TileGrid& grid, std::span<const MapPoint> points,
                        std::vector<char>& keep, Draw&& draw) {
    const std::size_t n = points.size();
    keep.assign(n, 0);  // keep[i]: the step from point i - 1 to point i
    for (std::size_t i = 1; i < n; ++i) {
        const MapPoint p = points[i];
        const MapPoint q = points[i - 1];
        keep[i] = grid.Touches(std::int64_t{std::min(p.x, q.x)} - kLineReach,
                               std::int64_t{std::min(p.y, q.y)} - kLineReach,
                               std::int64_t{std::max(p.x, q.x)} + kLineReach,
                               std::int64_t{std::max(p.y, q.y)} + kLineReach)
                      ? 2
                      : 0;
    }
    const auto spread = [&](std::size_t i, bool& pending) {
        if (keep[i] == 2) {
            pending = true;
        } else if (pending) {
            keep[i] = 1;
            pending = points[i] == points[i - 1];
        }
    };
    bool pending = false;
    for (std::size_t i = 1; i < n; ++i) {
        spread(i, pending);
    }
    pending = false;
    for (std::size_t i = n; i-- > 1;) {
        spread(i, pending);
    }
    for (std::size_t i = 1; i < n;) {
        if (keep[i] == 0) {
            ++i;
            continue;
        }
        const std::size_t first = i - 1;
        while (i < n && keep[i] != 0) {
            ++i;
        }
        draw(points.subspan(first, i - first));
    }
}

}  // namespace aerolane::tracksmith
