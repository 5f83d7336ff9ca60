// Keeping what was drawn when the map moves by whole pixels (a scroll, or the
// edges moving with a resize): the old picture, shifted, is what a full pass
// would draw, except where something new comes into view and near the left
// and top edges. There the projection's division toward zero folds the
// points just left of (above) the pane onto its first column (row), so a
// point that crosses an edge lands one pixel off its shifted place; and
// QPainter clips a longer step at the picture's edge, which moves some of its
// pixels. The tiles along such steps, the edge bands and what came into view
// are drawn again, by a pass over the objects that can reach them; when some
// object's points would change between drawable and not, or the tiles cover
// most of the pane, the plan asks for a full pass.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tracksmith/views/map_canvas.h"
#include "tracksmith/views/map_extent_index.h"
#include "tracksmith/views/map_extents.h"
#include "tracksmith/views/map_view_core.h"

namespace aerolane::tracksmith {

// The edges, zoom and size a picture was drawn at.
struct DrawnView {
    std::int32_t leftEdge = 0;
    std::int32_t topEdge = 0;
    std::int32_t zoom = 0;
    std::int32_t longitudeScale = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

DrawnView DrawnViewOf(const MapViewCore& core);

// Pane coordinates, both ends inclusive; empty when first > last.
struct PixelSpan {
    std::int64_t first = 1;
    std::int64_t last = 0;
    bool Holds(std::int64_t v) const { return v >= first && v <= last; }
};

struct MapReusePlan {
    bool full = true;  // draw everything again
    // The old picture's pixel (x, y) is the new pixel (x - dx, y - dy).
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t paneWidth = 0;
    std::int32_t paneHeight = 0;
    // Drawn again, on white: runs of tiles along the left and top edges,
    // where what came into view, and where the primitives lie that may differ
    // from their shifted selves.
    std::vector<MapRect> redraw;
    // The objects that can reach them.
    MapCandidates candidates;
    // Where a point may land otherwise than shifted.
    PixelSpan foldX;
    PixelSpan foldY;
    // The edges of the new pane and of the old one, in new pixels: a column
    // (row) index e stands for the line between e - 1 and e.
    std::array<std::int64_t, 4> edgesX{};
    std::array<std::int64_t, 4> edgesY{};
};

// How to go from the picture drawn at `drawn` to the map `core` shows now,
// with `extents` measured from core's objects and filed in `index`. It walks
// the objects near the left and top edges to see how far in their steps
// reach. Over a large airport it asks for a full pass when a third of the
// objects or more would be drawn again.
MapReusePlan PlanMapReuse(const DrawnView& drawn, MapViewCore& core, const MapExtents& extents,
                          const MapExtentIndex& index);

// Draws on `canvas`, a pane-sized picture that starts white, what a full
// pass draws in the plan's redraw rectangles: the airport, then every object
// that can reach one (the plan's candidates), the selected one last, each with only its steps and
// icons near the rectangles (outside them the picture is no full pass's).
// The canvas has the pane's own bounds, since lines clipped at other bounds
// can come out a pixel apart.
// False when some primitive that may differ from its shifted self (a point
// in the plan's fold spans, a longer step across an edge) reaches past the
// part drawn again; the picture then needs a full pass.
bool DrawMapRegions(MapViewCore& core, const MapExtents& extents, const MapReusePlan& plan,
                    MapCanvas& canvas);

// The hit list of the new pass: the old one shifted, and the entries of the
// objects with a point in the fold spans (and the airport's) taken again; the
// selected object's entries last, as the pass draws it.
void ShiftHitList(MapViewCore& core, const MapReusePlan& plan);

}  // namespace aerolane::tracksmith
