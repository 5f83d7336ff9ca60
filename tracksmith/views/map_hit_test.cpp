/*
 * Finds what lies under a click by searching the icon squares in state_.hitList, and passes the
 * result to the document as a selection or an activation. The click handlers leave the view's
 * selectionIndex alone and only compare against it.
 */
#include "tracksmith/views/map_hit_test.h"

#include "tracksmith/views/map_icons.h"
#include "tracksmith/views/map_view_core.h"

namespace aerolane::tracksmith {

MapHit HitTestMap(std::span<const HitEntry> hits, std::span<TrafficObject* const> objects,
                  MapPoint at) {
    for (const HitEntry& entry : hits) {
        const std::int64_t dx = static_cast<std::int64_t>(at.x) - entry.left;
        const std::int64_t dy = static_cast<std::int64_t>(at.y) - entry.top;
        // The far edges are exclusive: a square at left 100 takes x from 100 to 108.
        if (dx < 0 || dx >= kIconSize || dy < 0 || dy >= kIconSize) {
            continue;
        }
        if (entry.index == kAirportHitIndex) {
            return {kAirportHitIndex, AirportNode{}};
        }
        // An index outside the object list is passed over and the search goes on to later entries.
        if (entry.index >= 0 && static_cast<std::size_t>(entry.index) < objects.size()) {
            return {entry.index, objects[static_cast<std::size_t>(entry.index)]};
        }
    }
    return {};
}

// The map never selects by itself: it asks the document, whose hint goes to
// the tree, whose own selection comes back as the hint the map follows.

MapHit MapViewCore::HitTestMap(MapPoint at) const {
    // The namespace is spelled out because the member of the same name hides the free function
    // here.
    return tracksmith::HitTestMap(state_.hitList, objects_, at);
}

void MapViewCore::OnLeftClick(MapPoint at, DocumentObserver* sender) {
    const MapHit hit = HitTestMap(at);
    if (!hit.Found() || hit.index == state_.selectionIndex) {
        return;
    }
    document_.SelectTrafficObject(hit.target, sender);
}

void MapViewCore::OnRightClick(MapPoint at, ScreenPoint screen, DocumentObserver* sender) {
    const MapHit hit = HitTestMap(at);
    if (!hit.Found()) {
        return;
    }
    // Selection comes before activation, and an object already selected is activated without being
    // selected again.
    if (hit.index != state_.selectionIndex) {
        document_.SelectTrafficObject(hit.target, sender);
    }
    document_.ActivateTrafficObject(hit.target, sender, screen);
}

}  // namespace aerolane::tracksmith
