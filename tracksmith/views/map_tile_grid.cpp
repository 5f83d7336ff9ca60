/*
 * Divides a pane into square tiles of kTile pixels, each marked or not, and tells whether a box
 * touches a marked tile and whether a box or a step between two points lies wholly in marked ones.
 * Marking sets flags in marked_; Seal adds them up into sums_, from which the queries count the
 * marks in a block of tiles with four reads. The order is therefore mark, Seal, ask: marks made
 * after Seal are not counted until it runs again. Boxes and steps may reach outside the pane, but
 * only the part inside it counts.
 */
#include "tracksmith/views/map_tile_grid.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace aerolane::tracksmith {
namespace {

// Rounds down where the language's division rounds toward zero: FloorDiv(-1, 8) is -1, not 0.
// Coordinates left of or above the pane thus fall in negative tiles and not in tile 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return -FloorDiv(-a, b);
}

}  // namespace

// A tile the pane covers only in part still counts, so the divisions round up. They work in 64
// bits, since adding kTile - 1 to a width near the int32 limit would overflow. A negative size
// gives a grid without tiles.
TileGrid::TileGrid(std::int32_t width, std::int32_t height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      columns_((static_cast<std::int64_t>(width_) + kTile - 1) / kTile),
      rows_((static_cast<std::int64_t>(height_) + kTile - 1) / kTile),
      marked_(static_cast<std::size_t>(columns_ * rows_), 0) {}

void TileGrid::Mark(const MapRect& rect) {
    const std::int64_t left = std::max<std::int64_t>(rect.left, 0);
    const std::int64_t top = std::max<std::int64_t>(rect.top, 0);
    const std::int64_t right = std::min<std::int64_t>(rect.right, width_);
    const std::int64_t bottom = std::min<std::int64_t>(rect.bottom, height_);
    if (left >= right || top >= bottom) {
        return;
    }
    // The rectangle's right and bottom are exclusive. Without the - 1, one that ends on a tile
    // border would mark the next tile too, and at the pane's edge that index lies outside its row
    // or the array.
    for (std::int64_t row = top / kTile; row <= (bottom - 1) / kTile; ++row) {
        for (std::int64_t column = left / kTile; column <= (right - 1) / kTile; ++column) {
            marked_[static_cast<std::size_t>(row * columns_ + column)] = 1;
        }
    }
}

// Entry (r, c) of sums_ counts the marked tiles in rows before r and columns before c. The extra
// first row and column stay zero, so blocks at the left or top edge need no special case.
void TileGrid::Seal() {
    const std::int64_t stride = columns_ + 1;
    sums_.assign(static_cast<std::size_t>((rows_ + 1) * stride), 0);
    for (std::int64_t row = 0; row < rows_; ++row) {
        std::int32_t line = 0;
        for (std::int64_t column = 0; column < columns_; ++column) {
            line += Marked(column, row) ? 1 : 0;
            sums_[static_cast<std::size_t>((row + 1) * stride + column + 1)] =
                sums_[static_cast<std::size_t>(row * stride + column + 1)] + line;
        }
    }
}

// The box is in pixels with both ends inclusive. Before Seal, or when the box misses the pane, the
// answer is false.
bool TileGrid::Touches(std::int64_t left, std::int64_t top, std::int64_t right,
                       std::int64_t bottom) const {
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    right = std::min<std::int64_t>(right, width_ - 1);
    bottom = std::min<std::int64_t>(bottom, height_ - 1);
    if (left > right || top > bottom || sums_.empty()) {
        return false;
    }
    const std::int64_t stride = columns_ + 1;
    const std::int64_t c0 = left / kTile;
    const std::int64_t c1 = right / kTile + 1;
    const std::int64_t r0 = top / kTile;
    const std::int64_t r1 = bottom / kTile + 1;
    const auto at = [&](std::int64_t r, std::int64_t c) {
        return sums_[static_cast<std::size_t>(r * stride + c)];
    };
    // The block's count: the strips above and to the left are taken off, and their shared corner,
    // taken off twice, is added back.
    return at(r1, c1) - at(r0, c1) - at(r1, c0) + at(r0, c0) > 0;
}

// Calls visit(column, top, bottom) for each tile column the step, widened by reach on all sides,
// passes through, with the inclusive rows it meets there. Stops with false as soon as visit
// returns false; a step wholly off the pane visits nothing and gives true.
template <typename Visit>
bool TileGrid::ForEachColumnAlong(MapPoint a, MapPoint b, std::int64_t reach, Visit&& visit) const {
    if (a.x > b.x) {
        std::swap(a, b);
    }
    const std::int64_t x0 = a.x;
    const std::int64_t x1 = b.x;
    const std::int64_t first = std::max<std::int64_t>(0, FloorDiv(x0 - reach, kTile));
    const std::int64_t last = std::min<std::int64_t>(columns_ - 1, FloorDiv(x1 + reach, kTile));
    const std::int64_t run = x1 - x0;
    const std::int64_t rise = static_cast<std::int64_t>(b.y) - a.y;
    for (std::int64_t column = first; column <= last; ++column) {
        // The part of the step within reach of this column, and the rows
        // it passes through there.
        const std::int64_t from = std::max(x0, column * kTile - reach);
        const std::int64_t to = std::min(x1, column * kTile + kTile - 1 + reach);
        std::int64_t low = std::min<std::int64_t>(a.y, b.y);
        std::int64_t high = std::max<std::int64_t>(a.y, b.y);
        // A vertical step keeps its whole height, as there is no slope to divide by. Otherwise the
        // rows are rounded outward: with a rise of 5 over a run of 10, offsets 3 to 7 give 1.5 to
        // 3.5, taken as 1 to 4.
        if (run != 0) {
            const std::int64_t yFrom = rise * (from - x0);
            const std::int64_t yTo = rise * (to - x0);
            low = a.y + FloorDiv(std::min(yFrom, yTo), run);
            high = a.y + CeilDiv(std::max(yFrom, yTo), run);
        }
        const std::int64_t top = std::max<std::int64_t>(0, FloorDiv(low - reach, kTile));
        const std::int64_t bottom =
            std::min<std::int64_t>(rows_ - 1, FloorDiv(high + reach, kTile));
        if (top <= bottom && !visit(column, top, bottom)) {
            return false;
        }
    }
    return true;
}

// Reads sums_ unchecked, so callers must first make sure it is not empty.
std::int64_t TileGrid::MarkedInColumn(std::int64_t column, std::int64_t firstRow,
                                      std::int64_t lastRow) const {
    const std::int64_t stride = columns_ + 1;
    const auto at = [&](std::int64_t r, std::int64_t c) {
        return std::int64_t{sums_[static_cast<std::size_t>(r * stride + c)]};
    };
    return at(lastRow + 1, column + 1) - at(firstRow, column + 1) - at(lastRow + 1, column) +
           at(firstRow, column);
}

void TileGrid::MarkAlong(MapPoint a, MapPoint b, std::int64_t reach) {
    ForEachColumnAlong(a, b, reach,
                       [&](std::int64_t column, std::int64_t top, std::int64_t bottom) {
                           for (std::int64_t row = top; row <= bottom; ++row) {
                               marked_[static_cast<std::size_t>(row * columns_ + column)] = 1;
                           }
                           return true;
                       });
}

bool TileGrid::HoldsAlong(MapPoint a, MapPoint b, std::int64_t reach) const {
    if (sums_.empty()) {
        // Not sealed yet: only a grid without tiles can say yes, having none that could be
        // unmarked.
        return columns_ == 0 || rows_ == 0;
    }
    return ForEachColumnAlong(a, b, reach,
                              [&](std::int64_t column, std::int64_t top, std::int64_t bottom) {
                                  // Held only if the count of marks equals the number of rows,
                                  // that is, no tile in between is unmarked.
                                  return MarkedInColumn(column, top, bottom) == bottom - top + 1;
                              });
}

void TileGrid::MarkBox(std::int64_t left, std::int64_t top, std::int64_t right,
                       std::int64_t bottom) {
    const auto clamp = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    // The box's ends are inclusive and Mark's are exclusive, hence the + 1. Clamping keeps far-off
    // values from wrapping round in 32 bits.
    Mark({clamp(left), clamp(top), clamp(right + 1), clamp(bottom + 1)});
}

bool TileGrid::HoldsBox(std::int64_t left, std::int64_t top, std::int64_t right,
                        std::int64_t bottom) const {
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    right = std::min<std::int64_t>(right, width_ - 1);
    bottom = std::min<std::int64_t>(bottom, height_ - 1);
    // Nothing of the box is on the pane, so nothing is left uncovered; Touches answers false for
    // the same box.
    if (left > right || top > bottom) {
        return true;
    }
    if (sums_.empty()) {
        return false;
    }
    for (std::int64_t column = left / kTile; column <= right / kTile; ++column) {
        if (MarkedInColumn(column, top / kTile, bottom / kTile) !=
            bottom / kTile - top / kTile + 1) {
            return false;
        }
    }
    return true;
}

// Joins neighbouring marked tiles within a row, but not across rows: marks in columns 2 to 4 give
// one rectangle from 2 * kTile to 5 * kTile, cut at the pane's edge.
std::vector<MapRect> TileGrid::Runs() const {
    std::vector<MapRect> runs;
    for (std::int64_t row = 0; row < rows_; ++row) {
        for (std::int64_t column = 0; column < columns_;) {
            if (!Marked(column, row)) {
                ++column;
                continue;
            }
            const std::int64_t first = column;
            while (column < columns_ && Marked(column, row)) {
                ++column;
            }
            runs.push_back(
                {static_cast<std::int32_t>(first * kTile), static_cast<std::int32_t>(row * kTile),
                 static_cast<std::int32_t>(std::min<std::int64_t>(width_, column * kTile)),
                 static_cast<std::int32_t>(std::min<std::int64_t>(height_, (row + 1) * kTile))});
        }
    }
    return runs;
}

}  // namespace aerolane::tracksmith
