// The objects' boxes filed by where they lie on the map, so that a pass over
// a strip of the pane asks only the objects filed near it instead of
// projecting the box of every object of a large airport.
#pragma once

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
    // ends inclusive), ascending and each once. It may hold more; when the
    // projection could leave some box unknown it holds every filed object.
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
    };
    struct Box {
        std::int32_t minEast = 0;
        std::int32_t maxEast = 0;
        std::int32_t minLatitude = 0;
        std::int32_t maxLatitude = 0;
    };
    Cells CellsOf(std::int64_t minEast, std::int64_t maxEast, std::int64_t minLatitude,
                  std::int64_t maxLatitude) const;

    std::size_t count_ = 0;  // objects in the list, filed or not
    MapExtent bounds_;
    std::int64_t gridWest_ = 0;  // the grid's south-west corner
    std::int64_t gridSouth_ = 0;
    std::int64_t cellWidth_ = 1;   // longitude units east
    std::int64_t cellHeight_ = 1;  // latitude units
    // Objects of cell (column, row) are cellObjects_[starts_[c] .. starts_[c + 1]),
    // c = row * kSide + column, ascending.
    std::vector<std::uint32_t> starts_;
    std::vector<std::uint32_t> cellObjects_;
    std::vector<std::uint32_t> wide_;  // boxes over too many cells: always asked
    std::vector<std::uint32_t> all_;   // every filed object, ascending
    std::vector<Box> boxes_;           // by object, the filed ones' extents
};

}  // namespace aerolane::tracksmith
