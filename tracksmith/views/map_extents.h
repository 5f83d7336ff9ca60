// Where each object of the map lies: the smallest box around the points the
// drawing projects (track positions and samples, a static's place), in map
// units. Positions never move while a map is open except by a property
// change, so the boxes are measured once and let a pass over part of the map
// skip the objects that cannot reach it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tracksmith/document/tracksmith_doc.h"
#include "tracksmith/views/map_view_state.h"

namespace aerolane::tracksmith {

struct MapExtent {
    bool empty = true;      // no point to draw
    bool isStatic = false;  // statics are drawn wherever they fall
    std::int32_t minLatitude = 0;
    std::int32_t maxLatitude = 0;
    // East of the airport (modulo 2^32), so a map across the date line stays
    // in order.
    std::int32_t minLongitude = 0;
    std::int32_t maxLongitude = 0;
};

// Pixel bounds of the points (not the icons around them), from a projection.
struct PixelBox {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
};

struct MapExtents {
    std::int32_t airportLongitude = 0;  // the longitudes are east of this
    std::vector<MapExtent> objects;     // one per object, in map object list order
};

MapExtents MeasureExtents(const std::vector<TrafficObject*>& objects,
                          std::int32_t airportLongitude);

// The extent's points projected as `state` projects them; nothing when the
// extent is empty or its longitudes wrap round the full turn between the
// pane's edge and its points (the projection then is not in order).
std::optional<PixelBox> ProjectExtent(const MapExtent& extent, const MapViewState& state,
                                      std::int32_t airportLongitude);

}  // namespace aerolane::tracksmith
