#include "tracksmith/views/map_tile_grid.h"

#include <algorithm>

namespace aerolane::tracksmith {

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
    for (std::int64_t row = top / kTile; row <= (bottom - 1) / kTile; ++row) {
        for (std::int64_t column = left / kTile; column <= (right - 1) / kTile; ++column) {
            marked_[static_cast<std::size_t>(row * columns_ + column)] = 1;
        }
    }
}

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
    return at(r1, c1) - at(r0, c1) - at(r1, c0) + at(r0, c0) > 0;
}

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
