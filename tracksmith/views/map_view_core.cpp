/*
 * Holds the map's object list and view state in step with the document: loading sets the centre
 * and list, layout and scrolling adjust the edges, and hints from the document edit the list. The
 * selection is an index into that list, so code that erases or refills it must correct the index
 * as well. The segment points refer to the selected track's data and are dropped when that track
 * goes away or is restored.
 */
#include "tracksmith/views/map_view_core.h"

#include <algorithm>

#include "tracksmith/views/status_texts.h"

namespace aerolane::tracksmith {

MapViewCore::MapViewCore(CTracksmithDoc& document) : document_(document) {}

std::uint32_t MapViewCore::CategoryFlag(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::kApproach:
            return kShowApproaches;
        case ObjectKind::kTakeoff:
            return kShowTakeoffs;
        case ObjectKind::kGround:
            return kShowGround;
        // Statics have no category flag; the density bits decide whether they show.
        case ObjectKind::kStatic:
            break;
    }
    return 0;
}

void MapViewCore::InitialUpdate(std::int32_t screenResolution) {
    const AirportHeader& header = document_.Header();
    state_.longitudeScale = LongitudeScale(header.latitude);
    state_.centreLatitude = header.latitude;
    state_.centreLongitude = header.longitude;
    // A negative resolution is stored as 0, which stands for unknown.
    state_.screenResolution = std::max(screenResolution, 0);
    FillObjectList();
}

// Takes the runway slots up to the first zero entry and two object lists for each: three used
// slots give lists 0 to 5, in that order. Indices in the hit list and the selection refer to this
// order, so a refill can make them point at other objects.
void MapViewCore::FillObjectList() {
    objects_.clear();
    const AirportHeader& header = document_.Header();
    int usedSlots = 0;
    while (usedSlots < kRunwaySlotCount && header.runwaySlots[usedSlots] != 0) {
        ++usedSlots;
    }
    std::size_t total = 0;
    for (int list = 0; list < 2 * usedSlots; ++list) {
        total += document_.ListObjects(list).size();
    }
    objects_.reserve(total);
    for (int list = 0; list < 2 * usedSlots; ++list) {
        const std::span<TrafficObject* const> objects = document_.ListObjects(list);
        objects_.insert(objects_.end(), objects.begin(), objects.end());
    }
}

void MapViewCore::LayOut(std::int32_t width, std::int32_t height) {
    paneWidth_ = std::max(width, 0);
    paneHeight_ = std::max(height, 0);
    const AirportHeader& header = document_.Header();
    LayOutMap(state_, paneWidth_, paneHeight_, header.latitude, header.longitude);
}

bool MapViewCore::Scroll(MapAxis axis, ScrollRequest request, std::int32_t thumb) {
    if (request == ScrollRequest::kIgnored) {
        return false;
    }
    const ScrollAxis& bar = axis == MapAxis::kHorizontal ? state_.horizontal : state_.vertical;
    return ScrollMapTo(state_, axis, ScrollTarget(bar, request, thumb, state_.zoom));
}

// Also forgets the cursors, which belong to the points being dropped, and withdraws permission to
// move in either direction.
void MapViewCore::ClearSegment() {
    state_.viewFlags &= ~kSegmentMoveFlags;
    state_.startPoint = {};
    state_.fromPoint = {};
    state_.toPoint = {};
    cursors_.Clear();
}

SegmentRedraw MapViewCore::MoveSegmentPoint(int id) {
    const std::optional<SegmentMove> move = SegmentMoveOf(id);
    // The selection may be negative or past the end of the list; both leave an empty result with
    // moved false.
    if (!move || state_.selectionIndex < 0 ||
        static_cast<std::size_t>(state_.selectionIndex) >= objects_.size()) {
        return {};
    }
    const TrafficObject& track = *objects_[static_cast<std::size_t>(state_.selectionIndex)];
    const SegmentMoveResult result =
        tracksmith::MoveSegmentPoint(state_, track.Data(), cursors_, *move);
    SegmentRedraw redraw;
    redraw.moved = result.moved;
    for (const std::uint8_t* position : result.oldPositions) {
        // A null entry means there is no old marker to erase for that point.
        if (position == nullptr) {
            continue;
        }
        TrackStep at;  // for its readers of a position triple
        at.position = position;
        const MapPoint p = ToScreen(at.Latitude(), at.Longitude());
        // A marker off this range is left as it is; the track is redrawn
        // all the same.
        if (p.x >= 0 && p.x < 32768 && p.y >= 0 && p.y < 32768) {
            // A marker centred on (100, 50) gives the square (96, 46) to (104, 54).
            redraw.erase.push_back({p.x - 4, p.y - 4, p.x + 4, p.y + 4});
        }
    }
    return redraw;
}

// Outside a drawing pass this adds no hit entries, because recording depends on kDrawingPass.
void MapViewCore::DrawSelectedObject(MapCanvas& overlay) {
    if (state_.selectionIndex >= 0) {
        DrawTrafficObject(overlay, static_cast<std::size_t>(state_.selectionIndex), true);
    }
}

std::string MapViewCore::StatusPaneText(int paneId) const {
    return tracksmith::StatusPaneText(state_, paneId);
}

// Compares addresses only and never reads through formerAddress, since the object may no longer
// exist.
bool MapViewCore::OnRemoveHint(const void* formerAddress) {
    const auto found = std::find_if(objects_.begin(), objects_.end(), [&](const TrafficObject* o) {
        return static_cast<const void*>(o) == formerAddress;
    });
    if (found == objects_.end()) {
        return false;
    }
    const auto index = static_cast<std::int32_t>(found - objects_.begin());
    objects_.erase(found);
    if (index == state_.selectionIndex) {
        state_.selectionIndex = kNoSelection;
        ClearSegment();
    } else if (state_.selectionIndex > index) {
        // Removing entry 2 while 5 is selected makes the selection 4. With nothing selected the
        // value is negative, so it cannot exceed the index and stays unchanged.
        --state_.selectionIndex;
    }
    return true;
}

void MapViewCore::OnRestoreHint(const TrafficObject* object) {
    const bool hasSelection = state_.selectionIndex >= 0 &&
                              static_cast<std::size_t>(state_.selectionIndex) < objects_.size();
    // The selected object is remembered by pointer, because a refill may shift its index.
    const TrafficObject* selected =
        hasSelection ? objects_[static_cast<std::size_t>(state_.selectionIndex)] : nullptr;
    if (std::find(objects_.begin(), objects_.end(), object) == objects_.end()) {
        FillObjectList();
        if (selected != nullptr) {
            const auto found = std::find(objects_.begin(), objects_.end(), selected);
            state_.selectionIndex = static_cast<std::int32_t>(found - objects_.begin());
        }
    }
    // Another object's restoration leaves the segment points alone, as they refer to the selected
    // track's data.
    if (selected != nullptr && selected == object) {
        ClearSegment();
    }
}

}  // namespace aerolane::tracksmith
