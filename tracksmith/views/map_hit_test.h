// What a click on the map points at: the icon squares of the last drawing
// pass, searched in drawing order, so that where symbols overlap the one
// drawn first wins (the airport reference point before every object, the
// selected object last).
#pragma once

#include <cstdint>
#include <span>

#include "tracksmith/document/update_hints.h"
#include "tracksmith/views/map_canvas.h"
#include "tracksmith/views/map_view_state.h"

namespace aerolane::tracksmith {

struct MapHit {
    // Index in the map object list; kAirportHitIndex for the airport
    // reference point, kNoSelection for nothing.
    std::int32_t index = kNoSelection;
    // The object, or the airport; meaningful only when something was hit.
    SelectionTarget target = AirportNode{};

    bool Found() const { return index != kNoSelection; }
};

// The first hit entry whose 9 x 9 square holds the pane pixel `at`.
MapHit HitTestMap(std::span<const HitEntry> hits, std::span<TrafficObject* const> objects,
                  MapPoint at);

}  // namespace aerolane::tracksmith
