// The objects' boxes filed by where they lie on the map, so that a pass over
// a strip of the pane asks only the objects filed near it instead of
// projecting the box of every object of a large airport.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tracksmith/views/map_extents.h"
#include "tracksmith/views/map_view_state.h"

namespace aerolane::tracksmith {

// Objects by their index in the map object list, ascending, each once.
struct MapCandidates {
    std::vector<std::size_t> objects;
    // True when each box was found to meet the rectangles asked; else the
    // list is every object and each box must be projected to know.
    bool checked = true;
};

class MapExtentIndex {
public:
    MapExtentIndex() = default;
    // Files `extents` (in map object list order); empty ones are left out.
    explicit MapExtentIndex(const std::vector<MapExtent>& extents);

    // The objects whose box, projected as `state` projects with longitudes
    // east of `airportLongitude`, may meet one of `rects` (pane pixels, both
    // ends inclusive): every one that does, and a few a pixel off. When the
    // projection could leave some box unknown, every filed object, unchecked.
    MapCandidates Candidates(std::span<const PixelBox> rects, const MapViewState& state,
                             std::int32_t airportLongitude) const;

    // The box around every filed extent (empty when none is filed).
    const MapExtent& Bounds() const { return bounds_; }

private:
    struct Cells {
        std::int64_t firstColumn = 0;
        std::int64_t lastColumn = -1;
        std::int64_t firstRow = 0;
        std::int64_t lastRow = -1;
        std::int64_t Count() const {
            return (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1);
        }
    };
    struct Box {
        std::int32_t minEast = 0;
        std::int32_t maxEast = 0;
        std::int32_t minLatitude = 0;
        std::int32_t maxLatitude = 0;
    };
    // One grid over the same area, `side` x `side` cells. The objects of
    // cell c = row * side + column are objects[starts[c] .. starts[c + 1]),
    // ascending.
    struct Grid {
        std::int64_t side = 1;
        double columnsPerUnit = 1.0;  // per longitude unit east
        double rowsPerUnit = 1.0;     // per latitude unit
        std::vector<std::uint32_t> starts;
        std::vector<std::uint32_t> objects;
    };
    Cells CellsOf(const Grid& grid, std::int64_t minEast, std::int64_t maxEast,
                  std::int64_t minLatitude, std::int64_t maxLatitude) const;

    std::size_t count_ = 0;  // objects in the list, filed or not
    MapExtent bounds_;
    std::int64_t gridWest_ = 0;  // the grids' south-west corner
    std::int64_t gridSouth_ = 0;
    // Finest first; each box is filed in the finest grid where it covers
    // few cells.
    std::array<Grid, 3> grids_;
    std::vector<std::uint32_t> all_;  // every filed object, ascending
    std::vector<Box> boxes_;          // by object, the filed ones' extents
};

}  // namespace aerolane::tracksmith
