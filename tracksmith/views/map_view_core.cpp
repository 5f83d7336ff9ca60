#include "tracksmith/views/map_view_core.h"

#include <algorithm>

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
        case ObjectKind::kStatic:
            break;
    }
    return 0;
}

void MapViewCore::InitialUpdate(std::int32_t screen_resolution) {
    const AirportHeader& header = document_.Header();
    state_.longitude_scale = LongitudeScale(header.latitude);
    state_.centre_latitude = header.latitude;
    state_.centre_longitude = header.longitude;
    state_.screen_resolution = std::max(screen_resolution, 0);
    FillObjectList();
}

void MapViewCore::FillObjectList() {
    objects_.clear();
    const AirportHeader& header = document_.Header();
    int used_slots = 0;
    while (used_slots < kRunwaySlotCount && header.runwaySlots[used_slots] != 0) {
        ++used_slots;
    }
    for (int list = 0; list < 2 * used_slots; ++list) {
        for (TrafficObject* object = document_.ListHead(list); object != nullptr;
             object = object->Next()) {
            objects_.push_back(object);
        }
    }
}

void MapViewCore::LayOut(std::int32_t width, std::int32_t height) {
    pane_width_ = std::max(width, 0);
    pane_height_ = std::max(height, 0);
    const AirportHeader& header = document_.Header();
    LayOutMap(state_, pane_width_, pane_height_, header.latitude, header.longitude);
}

bool MapViewCore::Scroll(MapAxis axis, ScrollRequest request, std::int32_t thumb) {
    if (request == ScrollRequest::kIgnored) {
        return false;
    }
    const ScrollAxis& bar = axis == MapAxis::kHorizontal ? state_.horizontal : state_.vertical;
    return ScrollMapTo(state_, axis, ScrollTarget(bar, request, thumb));
}

void MapViewCore::ClearSegment() {
    state_.view_flags &= ~kSegmentMoveFlags;
    state_.start_point = {};
    state_.from_point = {};
    state_.to_point = {};
}

bool MapViewCore::OnRemoveHint(const void* former_address) {
    const auto found = std::find_if(objects_.begin(), objects_.end(), [&](const TrafficObject* o) {
        return static_cast<const void*>(o) == former_address;
    });
    if (found == objects_.end()) {
        return false;
    }
    const auto index = static_cast<std::int32_t>(found - objects_.begin());
    objects_.erase(found);
    if (index == state_.selection_index) {
        state_.selection_index = kNoSelection;
        ClearSegment();
    } else if (state_.selection_index > index) {
        --state_.selection_index;
    }
    return true;
}

}  // namespace aerolane::tracksmith
