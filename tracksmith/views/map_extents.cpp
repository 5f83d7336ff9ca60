/*
 * Measures each object's box in map units once, then projects such a box to pane pixels for a
 * given view state. Longitudes are stored relative to the airport, so ProjectExtent needs the same
 * airport longitude that MeasureExtents was given. Sums are made in 64 bits, so that leaving the
 * 32-bit range is noticed instead of wrapping.
 */
#include "tracksmith/views/map_extents.h"

#include <algorithm>
#include <utility>

#include "tracksmith/document/object_kind.h"
#include "tracksmith/document/track_blocks.h"
#include "tracksmith/document/track_walk.h"
#include "tracksmith/views/map_layout.h"

namespace aerolane::tracksmith {
namespace {

// The first point sets both ends of each range. Merged with the zero defaults instead, latitudes
// 40 and 25 would give 0 to 40 rather than 25 to 40.
void Include(MapExtent& extent, std::int32_t latitude, std::int32_t east) {
    if (extent.empty) {
        extent.empty = false;
        extent.minLatitude = extent.maxLatitude = latitude;
        extent.minLongitude = extent.maxLongitude = east;
        return;
    }
    extent.minLatitude = std::min(extent.minLatitude, latitude);
    extent.maxLatitude = std::max(extent.maxLatitude, latitude);
    extent.minLongitude = std::min(extent.minLongitude, east);
    extent.maxLongitude = std::max(extent.maxLongitude, east);
}

MapExtent Measure(const TrafficObject& object, std::int32_t airportLongitude) {
    MapExtent extent;
    if (ObjectKindOf(object.SlotEntry(), object.ListIndex()) == ObjectKind::kStatic) {
        extent.isStatic = true;
        if (const std::optional<StaticFields> fields = ReadStaticBlock(object.Data())) {
            // The wrapping difference keeps neighbours across the date line close: with the
            // airport at 2147483000 and a point at -2147483000, it is 1296. A static whose block
            // cannot be read keeps an empty extent but is still marked as static.
            Include(extent, fields->latitude, WrapSub(fields->longitude, airportLongitude));
        }
        return extent;
    }
    // The drawing's own walk, so the box holds every point it projects.
    TrackWalk walk(object.Data());
    TrackStep block;
    while (walk.Next(block)) {
        if (block.type == kPositionBlock || block.type == kSampleBlock) {
            Include(extent, block.Latitude(), WrapSub(block.Longitude(), airportLongitude));
        }
    }
    return extent;
}

// Both divisions round toward zero, so with zoom 4 and scale 1 the units -3 to 3 all land on pixel
// 0. Order is kept, which is why projecting the two ends of a range bounds every point between
// them. Neither divisor may be zero.
std::int64_t Project(std::int64_t units, std::int64_t zoom, std::int64_t scale) {
    return units / zoom / scale;
}

bool FitsInt32(std::int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

}  // namespace

MapExtents MeasureExtents(const std::vector<TrafficObject*>& objects,
                          std::int32_t airportLongitude) {
    MapExtents extents;
    extents.airportLongitude = airportLongitude;
    extents.objects.reserve(objects.size());
    for (const TrafficObject* object : objects) {
        // An empty extent is stored too, so that index i here stays index i in the object list.
        // The pointers must not be null.
        extents.objects.push_back(Measure(*object, airportLongitude));
    }
    return extents;
}

std::optional<PixelBox> ProjectExtent(const MapExtent& extent, const MapViewState& state,
                                      std::int32_t airportLongitude) {
    if (extent.empty) {
        return std::nullopt;
    }
    // Longitude units east of the pane's left edge, and latitude units south
    // of its top edge, as the projection takes them (modulo 2^32).
    const std::int64_t airportEast = WrapSub(airportLongitude, state.leftEdge);
    const std::int64_t west = airportEast + extent.minLongitude;
    const std::int64_t east = airportEast + extent.maxLongitude;
    // Pixel rows grow southward, so the greatest latitude gives the top of the box and the
    // smallest the bottom.
    const std::int64_t north = static_cast<std::int64_t>(state.topEdge) - extent.maxLatitude;
    const std::int64_t south = static_cast<std::int64_t>(state.topEdge) - extent.minLatitude;
    if (!FitsInt32(west) || !FitsInt32(east) || !FitsInt32(north) || !FitsInt32(south)) {
        return std::nullopt;
    }
    const std::int64_t zoom = state.zoom;
    const std::int64_t scale = state.longitudeScale;
    return PixelBox{Project(west, zoom, scale), Project(north, zoom, 1), Project(east, zoom, scale),
                    Project(south, zoom, 1)};
}

}  // namespace aerolane::tracksmith
