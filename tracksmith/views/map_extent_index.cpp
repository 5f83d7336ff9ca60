#include "tracksmith/views/map_extent_index.h"

#include <algorithm>
#include <bit>

#include "tracksmith/views/map_layout.h"

namespace aerolane::tracksmith {
namespace {

// Cells per side of the grid over the airport's box, and the most cells one
// box is filed in: a longer box is asked by every query, which costs less
// than filing it in hundreds of cells.
constexpr std::int64_t kSide = 32;
constexpr std::int64_t kMaxCellsPerBox = 128;
constexpr double kOutlierShare = 0.01;

bool FitsInt32(std::int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

}  // namespace

MapExtentIndex::MapExtentIndex(const std::vector<MapExtent>& extents) : count_(extents.size()) {
    std::vector<std::int32_t> west;
    std::vector<std::int32_t> east;
    std::vector<std::int32_t> south;
    std::vector<std::int32_t> north;
    for (const MapExtent& e : extents) {
        if (e.empty) {
            continue;
        }
        west.push_back(e.minLongitude);
        east.push_back(e.maxLongitude);
        south.push_back(e.minLatitude);
        north.push_back(e.maxLatitude);
    }
    if (west.empty()) {
        return;
    }
    bounds_.empty = false;
    bounds_.minLongitude = *std::min_element(west.begin(), west.end());
    bounds_.maxLongitude = *std::max_element(east.begin(), east.end());
    bounds_.minLatitude = *std::min_element(south.begin(), south.end());
    bounds_.maxLatitude = *std::max_element(north.begin(), north.end());
    // The grid spans where nearly all boxes end, so that a few far objects
    // do not stretch its cells; the boxes and queries past it fall in its
    // border cells.
    const auto quantile = [](std::vector<std::int32_t>& v, double q) {
        const auto at =
            v.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(v.size() - 1));
        std::nth_element(v.begin(), at, v.end());
        return static_cast<std::int64_t>(*at);
    };
    gridWest_ = quantile(west, kOutlierShare);
    gridSouth_ = quantile(south, kOutlierShare);
    const std::int64_t gridEast = std::max(quantile(east, 1.0 - kOutlierShare), gridWest_);
    const std::int64_t gridNorth = std::max(quantile(north, 1.0 - kOutlierShare), gridSouth_);
    boxes_.resize(extents.size());
    cellWidth_ = (gridEast - gridWest_ + kSide) / kSide;
    cellHeight_ = (gridNorth - gridSouth_ + kSide) / kSide;

    // Counted first, then filed: one array for all cells.
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(kSide * kSide) + 1, 0);
    const auto forEachCell = [&](const MapExtent& e, auto&& visit) {
        const Cells cells = CellsOf(e.minLongitude, e.maxLongitude, e.minLatitude, e.maxLatitude);
        for (std::int64_t row = cells.firstRow; row <= cells.lastRow; ++row) {
            for (std::int64_t column = cells.firstColumn; column <= cells.lastColumn; ++column) {
                visit(static_cast<std::size_t>(row * kSide + column));
            }
        }
    };
    const auto isWide = [&](const MapExtent& e) {
        const Cells cells = CellsOf(e.minLongitude, e.maxLongitude, e.minLatitude, e.maxLatitude);
        return (cells.lastColumn - cells.firstColumn + 1) * (cells.lastRow - cells.firstRow + 1) >
               kMaxCellsPerBox;
    };
    for (std::size_t i = 0; i < extents.size(); ++i) {
        const MapExtent& e = extents[i];
        if (e.empty) {
            continue;
        }
        all_.push_back(static_cast<std::uint32_t>(i));
        boxes_[i] = {e.minLongitude, e.maxLongitude, e.minLatitude, e.maxLatitude};
        if (isWide(e)) {
            wide_.push_back(static_cast<std::uint32_t>(i));
        } else {
            forEachCell(e, [&](std::size_t cell) { ++counts[cell + 1]; });
        }
    }
    for (std::size_t c = 1; c < counts.size(); ++c) {
        counts[c] += counts[c - 1];
    }
    starts_ = counts;
    cellObjects_.resize(starts_.back());
    for (std::size_t i = 0; i < extents.size(); ++i) {
        const MapExtent& e = extents[i];
        if (!e.empty && !isWide(e)) {
            forEachCell(e, [&](std::size_t cell) {
                cellObjects_[counts[cell]++] = static_cast<std::uint32_t>(i);
            });
        }
    }
}

MapExtentIndex::Cells MapExtentIndex::CellsOf(std::int64_t minEast, std::int64_t maxEast,
                                              std::int64_t minLatitude,
                                              std::int64_t maxLatitude) const {
    Cells cells;
    if (minEast > maxEast || minLatitude > maxLatitude) {
        return cells;
    }
    const auto cell = [](std::int64_t units, std::int64_t origin, std::int64_t size) {
        return std::clamp<std::int64_t>((units - origin) / size, 0, kSide - 1);
    };
    cells.firstColumn = cell(minEast, gridWest_, cellWidth_);
    cells.lastColumn = cell(maxEast, gridWest_, cellWidth_);
    cells.firstRow = cell(minLatitude, gridSouth_, cellHeight_);
    cells.lastRow = cell(maxLatitude, gridSouth_, cellHeight_);
    return cells;
}

MapCandidates MapExtentIndex::Candidates(std::span<const PixelBox> rects, const MapViewState& state,
                                         std::int32_t airportLongitude) const {
    MapCandidates found;
    if (bounds_.empty || rects.empty()) {
        return found;
    }
    // As the boxes are projected: the longitudes east of the pane's left edge
    // and the latitudes south of its top edge must fit 32 bits.
    const std::int64_t airportEast = WrapSub(airportLongitude, state.leftEdge);
    const std::int64_t top = state.topEdge;
    if (!FitsInt32(airportEast + bounds_.minLongitude) ||
        !FitsInt32(airportEast + bounds_.maxLongitude) || !FitsInt32(top - bounds_.minLatitude) ||
        !FitsInt32(top - bounds_.maxLatitude)) {
        found.objects.assign(all_.begin(), all_.end());
        found.checked = false;
        return found;
    }
    const std::int64_t unitX = static_cast<std::int64_t>(state.zoom) * state.longitudeScale;
    const std::int64_t unitY = state.zoom;
    std::vector<std::uint64_t> marked((count_ + 63) / 64, 0);
    const auto isMarked = [&](std::uint32_t i) {
        return (marked[i / 64] & (std::uint64_t{1} << (i % 64))) != 0;
    };
    for (const PixelBox& r : rects) {
        // A pixel holds the points whose units lie less than one pixel's
        // worth either side of it (the divisions round toward zero).
        const std::int64_t minEast = (r.left - 1) * unitX - airportEast;
        const std::int64_t maxEast = (r.right + 1) * unitX - airportEast;
        const std::int64_t minLatitude = top - (r.bottom + 1) * unitY;
        const std::int64_t maxLatitude = top - (r.top - 1) * unitY;
        const auto test = [&](std::uint32_t i) {
            const Box& b = boxes_[i];
            if (!isMarked(i) && b.maxEast >= minEast && b.minEast <= maxEast &&
                b.maxLatitude >= minLatitude && b.minLatitude <= maxLatitude) {
                marked[i / 64] |= std::uint64_t{1} << (i % 64);
            }
        };
        const Cells cells = CellsOf(minEast, maxEast, minLatitude, maxLatitude);
        for (std::int64_t row = cells.firstRow; row <= cells.lastRow; ++row) {
            for (std::int64_t column = cells.firstColumn; column <= cells.lastColumn; ++column) {
                const auto cell = static_cast<std::size_t>(row * kSide + column);
                for (std::uint32_t k = starts_[cell]; k < starts_[cell + 1]; ++k) {
                    test(cellObjects_[k]);
                }
            }
        }
        for (const std::uint32_t i : wide_) {
            test(i);
        }
    }
    for (std::size_t word = 0; word < marked.size(); ++word) {
        for (std::uint64_t bits = marked[word]; bits != 0; bits &= bits - 1) {
            found.objects.push_back(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
        }
    }
    return found;
}

}  // namespace aerolane::tracksmith
