#include "tracksmith/views/map_extent_index.h"

#include <algorithm>
#include <bit>

#include "tracksmith/views/map_layout.h"

namespace aerolane::tracksmith {
namespace {

// Cells per side of each grid, and the most cells a box is filed in: a
// longer box goes to a coarser grid, so that each box is filed a few times
// at most and filing 100,000 of them stays cheap.
constexpr std::array<std::int64_t, 3> kSides = {64, 16, 4};
constexpr std::int64_t kMaxCellsPerBox = 16;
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
    // The grids span where nearly all boxes end, so that a few far objects
    // do not stretch their cells; the boxes and queries past them fall in
    // their border cells.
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
    for (std::size_t g = 0; g < grids_.size(); ++g) {
        Grid& grid = grids_[g];
        grid.side = kSides[g];
        grid.columnsPerUnit =
            static_cast<double>(grid.side) / static_cast<double>(gridEast - gridWest_ + 1);
        grid.rowsPerUnit =
            static_cast<double>(grid.side) / static_cast<double>(gridNorth - gridSouth_ + 1);
        grid.starts.assign(static_cast<std::size_t>(grid.side * grid.side) + 1, 0);
    }

    // Counted first, then filed: one array for all cells of a grid.
    struct Filing {
        std::uint8_t grid = 0;
        Cells cells;
    };
    std::vector<Filing> filings(extents.size());
    boxes_.resize(extents.size());
    const auto forEachCell = [](const Grid& grid, const Cells& cells, auto&& visit) {
        for (std::int64_t row = cells.firstRow; row <= cells.lastRow; ++row) {
            for (std::int64_t column = cells.firstColumn; column <= cells.lastColumn; ++column) {
                visit(static_cast<std::size_t>(row * grid.side + column));
            }
        }
    };
    for (std::size_t i = 0; i < extents.size(); ++i) {
        const MapExtent& e = extents[i];
        if (e.empty) {
            continue;
        }
        all_.push_back(static_cast<std::uint32_t>(i));
        boxes_[i] = {e.minLongitude, e.maxLongitude, e.minLatitude, e.maxLatitude};
        Filing& filing = filings[i];
        for (std::size_t g = 0; g < grids_.size(); ++g) {
            filing.grid = static_cast<std::uint8_t>(g);
            filing.cells =
                CellsOf(grids_[g], e.minLongitude, e.maxLongitude, e.minLatitude, e.maxLatitude);
            if (filing.cells.Count() <= kMaxCellsPerBox) {
                break;  // the coarsest grid takes any box
            }
        }
        Grid& grid = grids_[filing.grid];
        forEachCell(grid, filing.cells, [&](std::size_t cell) { ++grid.starts[cell + 1]; });
    }
    std::array<std::vector<std::uint32_t>, 3> next;
    for (std::size_t g = 0; g < grids_.size(); ++g) {
        std::vector<std::uint32_t>& starts = grids_[g].starts;
        for (std::size_t c = 1; c < starts.size(); ++c) {
            starts[c] += starts[c - 1];
        }
        grids_[g].objects.resize(starts.back());
        next[g] = starts;
    }
    for (const std::uint32_t i : all_) {
        const Filing& filing = filings[i];
        Grid& grid = grids_[filing.grid];
        forEachCell(grid, filing.cells,
                    [&](std::size_t cell) { grid.objects[next[filing.grid][cell]++] = i; });
    }
}

MapExtentIndex::Cells MapExtentIndex::CellsOf(const Grid& grid, std::int64_t minEast,
                                              std::int64_t maxEast, std::int64_t minLatitude,
                                              std::int64_t maxLatitude) const {
    Cells cells;
    if (minEast > maxEast || minLatitude > maxLatitude) {
        return cells;
    }
    // Any order-keeping map from units to cells serves, since the boxes and
    // the queries share it; a multiplication is cheaper than a division.
    const auto cell = [&](std::int64_t units, std::int64_t origin, double perUnit) {
        const double at = static_cast<double>(units - origin) * perUnit;
        return at <= 0.0 ? 0 : std::min(static_cast<std::int64_t>(at), grid.side - 1);
    };
    cells.firstColumn = cell(minEast, gridWest_, grid.columnsPerUnit);
    cells.lastColumn = cell(maxEast, gridWest_, grid.columnsPerUnit);
    cells.firstRow = cell(minLatitude, gridSouth_, grid.rowsPerUnit);
    cells.lastRow = cell(maxLatitude, gridSouth_, grid.rowsPerUnit);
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
    for (const PixelBox& r : rects) {
        // A pixel holds the points whose units lie less than one pixel's
        // worth either side of it (the divisions round toward zero).
        const std::int64_t minEast = (r.left - 1) * unitX - airportEast;
        const std::int64_t maxEast = (r.right + 1) * unitX - airportEast;
        const std::int64_t minLatitude = top - (r.bottom + 1) * unitY;
        const std::int64_t maxLatitude = top - (r.top - 1) * unitY;
        for (const Grid& grid : grids_) {
            const Cells cells = CellsOf(grid, minEast, maxEast, minLatitude, maxLatitude);
            for (std::int64_t row = cells.firstRow; row <= cells.lastRow; ++row) {
                const auto first = static_cast<std::size_t>(row * grid.side + cells.firstColumn);
                const auto last = static_cast<std::size_t>(row * grid.side + cells.lastColumn);
                for (std::uint32_t k = grid.starts[first]; k < grid.starts[last + 1]; ++k) {
                    const std::uint32_t i = grid.objects[k];
                    std::uint64_t& word = marked[i / 64];
                    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
                    if ((word & bit) != 0) {
                        continue;
                    }
                    const Box& b = boxes_[i];
                    if (b.maxEast >= minEast && b.minEast <= maxEast &&
                        b.maxLatitude >= minLatitude && b.minLatitude <= maxLatitude) {
                        word |= bit;
                    }
                }
            }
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
