#include "tracksmith/views/map_view_core.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "common/fixed_point.h"
#include "common/units.h"
#include "tracksmith/document/track_blocks.h"
#include "tracksmith/views/map_commands.h"
#include "tracksmith/views/map_icons.h"

namespace aerolane::tracksmith {
namespace {

static_assert(std::endian::native == std::endian::little, "blocks are read in place");

template <typename T>
T Load(const std::uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

// Integer part of a 32.32 value stored at p: its upper 32 bits.
std::int32_t LoadWhole(const std::uint8_t* p) {
    return Load<std::int32_t>(p + 4);
}

constexpr std::int32_t kDrawableLimit = 32767;
constexpr std::int32_t kTenMilesUnits = 18520;
constexpr std::int32_t kTwentyMilesUnits = 37040;

bool Drawable(MapPoint p) {
    return p.x >= -kDrawableLimit && p.x <= kDrawableLimit && p.y >= -kDrawableLimit &&
           p.y <= kDrawableLimit;
}

// The projection of the drawing walks: the map's own divisions, with the
// division by a power-of-two zoom done as a truncating shift.
class Projector {
public:
    explicit Projector(const MapViewState& state)
        : left_(state.left_edge),
          top_(state.top_edge),
          zoom_(state.zoom),
          scale_(state.longitude_scale),
          shift_(std::has_single_bit(static_cast<std::uint32_t>(state.zoom))
                     ? std::countr_zero(static_cast<std::uint32_t>(state.zoom))
                     : -1) {}

    MapPoint operator()(std::int32_t latitude, std::int32_t longitude) const {
        return {DivideByZoom(WrapSub(longitude, left_)) / scale_,
                DivideByZoom(WrapSub(top_, latitude))};
    }

private:
    std::int32_t DivideByZoom(std::int32_t v) const {
        if (shift_ < 0) {
            return v / zoom_;
        }
        // Round toward zero: negative values get zoom - 1 added first.
        const std::int32_t bias = (v >> 31) & (zoom_ - 1);
        return (v + bias) >> shift_;
    }

    std::int32_t left_;
    std::int32_t top_;
    std::int32_t zoom_;
    std::int32_t scale_;
    int shift_;
};

MapPen TrackPen(ObjectKind kind, bool selected) {
    switch (kind) {
        case ObjectKind::kApproach:
            return selected ? MapPen::kApproachSelected : MapPen::kApproach;
        case ObjectKind::kTakeoff:
            return selected ? MapPen::kTakeoffSelected : MapPen::kTakeoff;
        default:
            return selected ? MapPen::kGroundSelected : MapPen::kGround;
    }
}

int TrackIconBase(ObjectKind kind, bool selected) {
    switch (kind) {
        case ObjectKind::kApproach:
            return selected ? kIconApproachSelected : kIconApproach;
        case ObjectKind::kTakeoff:
            return selected ? kIconTakeoffSelected : kIconTakeoff;
        default:
            return selected ? kIconGroundSelected : kIconGround;
    }
}

void DrawIconAt(MapCanvas& canvas, int index, MapPoint p) {
    canvas.DrawIcon(index, p.x - kIconHalf, p.y - kIconHalf);
}

// The first step block of a track: its position block, after an optional
// header block. Null when the data does not start that way or is cut short.
const std::uint8_t* FirstPositionBlock(std::span<const std::uint8_t> data) {
    std::size_t offset = 0;
    if (data.size() < 4) {
        return nullptr;
    }
    if (Load<std::uint16_t>(data.data()) == kHeaderBlock) {
        if (data.size() < MinimumBlockLength(kHeaderBlock)) {
            return nullptr;
        }
        const std::uint32_t length = Load<std::uint32_t>(data.data() + kHeaderLengthOffset);
        if (length == 0 || length > data.size() - 4) {
            return nullptr;
        }
        offset = length;
    }
    const std::size_t remaining = data.size() - offset;
    if (remaining < MinimumBlockLength(kPositionBlock)) {
        return nullptr;
    }
    const std::uint8_t* block = data.data() + offset;
    const auto length = Load<std::int16_t>(block + 2);
    if (Load<std::uint16_t>(block) != kPositionBlock ||
        length < static_cast<std::int16_t>(MinimumBlockLength(kPositionBlock)) ||
        static_cast<std::size_t>(length) > remaining) {
        return nullptr;
    }
    return block;
}

}  // namespace

PrintLayout ComputePrintLayout(const PrintPage& page, std::int32_t caption_height,
                               std::int32_t screen_resolution) {
    PrintLayout layout;
    const std::int32_t dx = std::max(page.dpi_x, 1);
    const std::int32_t dy = std::max(page.dpi_y, 1);
    const std::int32_t left = dx / 2;
    std::int32_t top = dy / 2;
    const std::int32_t right = page.printable_width - dx / 2;
    const std::int32_t bottom = page.printable_height - dy / 2;
    const std::int32_t c = caption_height;

    layout.caption_box = {left, top, right, top + 3 * c};
    layout.caption_at = {left + c, top + c};
    top += 4 * c;
    layout.map_box = {left, top, right, bottom};

    const std::int64_t s = screen_resolution;
    if (s > 0) {
        // Window extent 3600, viewport extent d x 3600 / S (integer), as the
        // mapping mode has it.
        const std::int64_t viewport_x = static_cast<std::int64_t>(dx) * 3600 / s;
        const std::int64_t viewport_y = static_cast<std::int64_t>(dy) * 3600 / s;
        layout.scale_x = static_cast<double>(viewport_x) / 3600.0;
        layout.scale_y = static_cast<double>(viewport_y) / 3600.0;
        layout.map_box_logical = {
            static_cast<std::int32_t>(s * left / dx), static_cast<std::int32_t>(s * top / dy),
            static_cast<std::int32_t>(s * right / dx), static_cast<std::int32_t>(s * bottom / dy)};
    } else {
        layout.scale_x = 3.0;
        layout.scale_y = 3.0;
        layout.map_box_logical = {left / 3, top / 3, right / 3, bottom / 3};
    }
    return layout;
}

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
    while (used_slots < kRunwaySlotCount && header.runway_slots[used_slots] != 0) {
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

bool MapViewCore::HandlesCommand(int id) const {
    return (id >= ID_VIEW_ZOOM_IN && id <= ID_VIEW_STATICS) ||
           (id >= ID_VIEW_STATICS_OFF && id <= ID_VIEW_STATICS_DENSE);
}

bool MapViewCore::ExecuteCommand(int id) {
    std::uint32_t& flags = state_.view_flags;
    switch (id) {
        case ID_VIEW_ZOOM_IN:
            if (state_.zoom < 2) {
                return false;
            }
            state_.zoom /= 2;
            LayOut(pane_width_, pane_height_);
            return true;
        case ID_VIEW_ZOOM_OUT:
            if (state_.zoom >= kMaxZoom) {
                return false;
            }
            state_.zoom *= 2;
            LayOut(pane_width_, pane_height_);
            return true;
        case ID_VIEW_CENTER_AIRPORT:
            state_.centre_latitude = document_.Header().latitude;
            state_.centre_longitude = document_.Header().longitude;
            LayOut(pane_width_, pane_height_);
            return true;
        case ID_VIEW_APPROACHES:
            flags ^= kShowApproaches;
            return true;
        case ID_VIEW_TAKEOFFS:
            flags ^= kShowTakeoffs;
            return true;
        case ID_VIEW_GROUND:
            flags ^= kShowGround;
            return true;
        case ID_VIEW_STATICS:
            if ((flags & kStaticsDensityMask) != 0) {
                flags &= ~kStaticsDensityMask;
            } else {
                flags |= kStaticsDensityMask;
            }
            return true;
        case ID_VIEW_STATICS_OFF:
            flags &= ~kStaticsDensityMask;
            return true;
        case ID_VIEW_STATICS_SPARSE:
            flags = (flags & ~kStaticsDensityMask) | kStaticsSparse;
            return true;
        case ID_VIEW_STATICS_NORMAL:
            flags = (flags & ~kStaticsDense) | kStaticsSparse | kStaticsNormal;
            return true;
        case ID_VIEW_STATICS_DENSE:
            flags |= kStaticsDensityMask;
            return true;
        default:
            return false;
    }
}

bool MapViewCore::IsCommandEnabled(int id) const {
    switch (id) {
        case ID_VIEW_ZOOM_IN:
            return state_.zoom > kMinZoom;
        case ID_VIEW_ZOOM_OUT:
            return state_.zoom < kMaxZoom;
        default:
            return HandlesCommand(id);
    }
}

bool MapViewCore::IsCommandChecked(int id) const {
    const std::uint32_t flags = state_.view_flags;
    switch (id) {
        case ID_VIEW_APPROACHES:
            return (flags & kShowApproaches) != 0;
        case ID_VIEW_TAKEOFFS:
            return (flags & kShowTakeoffs) != 0;
        case ID_VIEW_GROUND:
            return (flags & kShowGround) != 0;
        case ID_VIEW_STATICS:
            return (flags & kStaticsDensityMask) != 0;
        case ID_VIEW_STATICS_OFF:
            return (flags & kStaticsDensityMask) == 0;
        case ID_VIEW_STATICS_SPARSE:
            return (flags & kStaticsSparse) != 0 && (flags & kStaticsNormal) == 0;
        case ID_VIEW_STATICS_NORMAL:
            return (flags & kStaticsNormal) != 0 && (flags & kStaticsDense) == 0;
        case ID_VIEW_STATICS_DENSE:
            return (flags & kStaticsDense) != 0;
        default:
            return false;
    }
}

void MapViewCore::AddHit(MapPoint point, std::int32_t index) {
    state_.hit_list.push_back({point.x - kIconHalf, point.y - kIconHalf, index});
}

void MapViewCore::DrawMap(MapCanvas& canvas) {
    state_.hit_list.clear();
    state_.view_flags |= kDrawingPass;

    const AirportHeader& header = document_.Header();
    const MapPoint airport = ToScreen(header.latitude, header.longitude);
    DrawIconAt(canvas, kIconAirport, airport);
    AddHit(airport, kAirportHitIndex);

    const MapPen previous = canvas.SelectPen(MapPen::kBlack);
    const std::int32_t zoom = state_.zoom;
    const auto ring = [&](std::int32_t radius) {
        canvas.DrawEllipse(
            {airport.x - radius, airport.y - radius, airport.x + radius, airport.y + radius});
    };
    if (zoom >= 2) {
        ring(kTenMilesUnits / zoom);
    }
    if (zoom >= 3) {
        ring(kTwentyMilesUnits / zoom);
    }
    canvas.SelectPen(previous);

    const auto selected = static_cast<std::size_t>(state_.selection_index);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (state_.selection_index < 0 || i != selected) {
            DrawTrafficObject(canvas, i, false);
        }
    }
    if (state_.selection_index >= 0 && selected < objects_.size()) {
        DrawTrafficObject(canvas, selected, true);
    }

    state_.view_flags &= ~kDrawingPass;
}

void MapViewCore::DrawTrafficObject(MapCanvas& canvas, std::size_t index, bool selected) {
    if (index >= objects_.size()) {
        return;
    }
    TrafficObject& object = *objects_[index];
    const ObjectKind kind = ObjectKindOf(object.SlotEntry(), object.ListIndex());
    const auto hit_index = static_cast<std::int32_t>(index);
    if (kind == ObjectKind::kStatic) {
        DrawStatic(canvas, object, hit_index, selected);
    } else {
        DrawTrack(canvas, object, hit_index, kind, selected);
    }
}

void MapViewCore::DrawTrack(MapCanvas& canvas, TrafficObject& object, std::int32_t index,
                            ObjectKind kind, bool selected) {
    if (!state_.AnyFlag(CategoryFlag(kind))) {
        return;
    }
    const MapPen track_pen = TrackPen(kind, selected);
    const int icon_base = TrackIconBase(kind, selected);
    const MapPen previous = canvas.SelectPen(track_pen);
    const bool recording = state_.AnyFlag(kDrawingPass);
    const bool fill_duration = object.Duration() == 0;
    std::int64_t duration = 0;

    const std::span<const std::uint8_t> data = std::as_const(object).Data();
    const std::uint8_t* const base = data.data();
    const std::size_t size = data.size();
    // Signed: a track shorter than the reserve has a negative limit and draws nothing.
    const std::int64_t limit =
        static_cast<std::int64_t>(size) - static_cast<std::int64_t>(kTrackDataReserve);
    const std::uint8_t* const from_block = state_.from_point.block;
    const std::uint8_t* const to_block = state_.to_point.block;
    const Projector project(state_);
    const std::int16_t min_position = static_cast<std::int16_t>(MinimumBlockLength(kPositionBlock));
    const std::int16_t min_sample = static_cast<std::int16_t>(MinimumBlockLength(kSampleBlock));
    const std::int16_t min_wait = static_cast<std::int16_t>(MinimumBlockLength(kWaitBlock));

    // The points of the line being drawn; its last point is the current one
    // while the pen is down. Icons are drawn in walk order, so the line so far
    // goes out first.
    points_.clear();
    const auto flush = [&] {
        if (points_.size() >= 2) {
            canvas.DrawPolyline(points_);
        }
        points_.clear();
    };
    const auto flush_keep_current = [&] {
        if (points_.size() >= 2) {
            canvas.DrawPolyline(points_);
            const MapPoint current = points_.back();
            points_.clear();
            points_.push_back(current);
        }
    };

    bool pen_down = false;
    bool sample_seen = false;
    bool header_skipped = false;
    bool damaged = false;  // a block too short for its fields ends the walk
    MapPoint current;
    std::size_t offset = 0;
    while (static_cast<std::int64_t>(offset) < limit) {
        const std::uint8_t* block = base + offset;
        const std::size_t remaining = size - offset;
        if (remaining < 4) {
            break;
        }
        const auto type = Load<std::uint16_t>(block);
        if (type == kHeaderBlock && !sample_seen && !header_skipped) {
            header_skipped = true;
            if (remaining < MinimumBlockLength(kHeaderBlock)) {
                break;
            }
            const auto header_length = Load<std::uint32_t>(block + kHeaderLengthOffset);
            if (header_length == 0 || header_length > remaining) {
                break;
            }
            offset += header_length;
            continue;
        }
        const auto length = Load<std::int16_t>(block + 2);
        if (length <= 0 || static_cast<std::size_t>(length) > remaining) {
            break;
        }
        switch (type) {
            case kPositionBlock: {
                if (length < min_position) {
                    damaged = true;
                    break;
                }
                const MapPoint p = project(LoadWhole(block + kTripleLatitudeOffset),
                                           LoadWhole(block + kTripleLongitudeOffset));
                flush();
                if (Drawable(p)) {
                    current = p;
                    DrawIconAt(canvas, icon_base, p);
                    pen_down = true;
                    points_.push_back(p);
                    if (recording) {
                        AddHit(p, index);
                    }
                } else {
                    pen_down = false;
                }
                break;
            }
            case kSampleBlock: {
                if (length < min_sample) {
                    damaged = true;
                    break;
                }
                sample_seen = true;
                if (fill_duration) {
                    duration += Load<std::uint32_t>(block + kSampleStepOffset);
                }
                const MapPoint p = project(LoadWhole(block + kTripleLatitudeOffset),
                                           LoadWhole(block + kTripleLongitudeOffset));
                if (Drawable(p)) {
                    if (!pen_down) {
                        points_.clear();
                    }
                    points_.push_back(p);
                    current = p;
                    pen_down = true;
                } else {
                    flush();
                    pen_down = false;
                }
                break;
            }
            case kWaitBlock:
                if (length < min_wait) {
                    damaged = true;
                    break;
                }
                if (fill_duration) {
                    duration += static_cast<std::int64_t>(Load<std::int32_t>(block + kWaitOffset)) *
                                kTrackTicksPerWaitTick;
                }
                break;
            case kMarkerBlock:
                if (pen_down) {
                    flush_keep_current();
                    DrawIconAt(canvas, icon_base + 1, current);
                }
                break;
            default:
                break;
        }
        if (damaged) {
            break;
        }
        if (block == from_block) {
            flush_keep_current();
            if (pen_down) {
                DrawIconAt(canvas, kIconFromMarker, current);
            }
            canvas.SelectPen(MapPen::kBlack);
        }
        if (block == to_block) {
            flush_keep_current();
            if (pen_down) {
                DrawIconAt(canvas, kIconToMarker, current);
            }
            canvas.SelectPen(track_pen);
        }
        offset += static_cast<std::size_t>(length);
    }
    flush();
    if (pen_down) {
        DrawIconAt(canvas, icon_base, current);
        if (recording) {
            AddHit(current, index);
        }
    }
    if (fill_duration) {
        object.SetDuration(static_cast<std::int32_t>(duration));
    }
    canvas.SelectPen(previous);
}

void MapViewCore::DrawStatic(MapCanvas& canvas, const TrafficObject& object, std::int32_t index,
                             bool selected) {
    const std::span<const std::uint8_t> data = object.Data();
    if (data.size() < MinimumBlockLength(kStaticBlock)) {
        return;
    }
    const auto density = Load<std::uint32_t>(data.data() + kStaticDensityOffset);
    if ((density & state_.view_flags & kStaticsDensityMask) == 0) {
        return;
    }
    const MapPoint p = ToScreen(LoadWhole(data.data() + kStaticLatitudeOffset),
                                LoadWhole(data.data() + kStaticLongitudeOffset));
    // Far outside any page the icon corner would not fit the coordinates.
    constexpr std::int32_t kFar = INT32_MAX / 2;
    if (p.x < -kFar || p.x > kFar || p.y < -kFar || p.y > kFar) {
        return;
    }
    const auto heading = Load<std::uint32_t>(data.data() + kStaticHeadingOffset);
    const int icon = static_cast<int>((heading + 0x10000000U) >> 29) +
                     (selected ? kIconStaticSelectedBase : kIconStaticBase);
    DrawIconAt(canvas, icon, p);
    if (state_.AnyFlag(kDrawingPass)) {
        AddHit(p, index);
    }
}

std::string MapViewCore::Caption() const {
    const AirportHeader& header = document_.Header();
    const std::size_t length = strnlen(header.name, sizeof(header.name));
    return document_.IcaoId() + " - " + std::string(header.name, length);
}

void MapViewCore::PrintMap(MapCanvas& canvas, const PrintPage& page) {
    const std::string caption = Caption();
    const PrintLayout layout =
        ComputePrintLayout(page, canvas.TextHeight(caption), state_.screen_resolution);
    canvas.DrawRectangle(layout.caption_box);
    canvas.DrawText(layout.caption_at.x, layout.caption_at.y, caption);
    canvas.DrawRectangle(layout.map_box);

    canvas.SetScale(layout.scale_x, layout.scale_y);
    const MapRect& box = layout.map_box_logical;
    canvas.SetClip(box);
    const std::int32_t saved_left = state_.left_edge;
    const std::int32_t saved_top = state_.top_edge;
    // The printed pass must not leave page coordinates behind for clicks on
    // the screen.
    std::vector<HitEntry> screen_hits = std::move(state_.hit_list);
    const std::int64_t mid_x = (static_cast<std::int64_t>(box.left) + box.right) / 2;
    const std::int64_t mid_y = (static_cast<std::int64_t>(box.top) + box.bottom) / 2;
    state_.left_edge =
        WrapAdd(state_.centre_longitude,
                -(static_cast<std::int64_t>(state_.longitude_scale) * state_.zoom * mid_x));
    state_.top_edge =
        WrapAdd(state_.centre_latitude, static_cast<std::int64_t>(state_.zoom) * mid_y);
    DrawMap(canvas);
    state_.left_edge = saved_left;
    state_.top_edge = saved_top;
    state_.hit_list = std::move(screen_hits);
}

void MapViewCore::ClearSegment() {
    state_.view_flags &= ~kSegmentMoveFlags;
    state_.start_point = {};
    state_.from_point = {};
    state_.to_point = {};
}

bool MapViewCore::OnSelectHint(const HintObject& hint_object, MapCanvas* overlay) {
    ClearSegment();
    if (state_.selection_index >= 0 && overlay != nullptr) {
        DrawTrafficObject(*overlay, static_cast<std::size_t>(state_.selection_index), false);
    }
    TrafficObject* target = HintTrafficObject(hint_object);
    const auto found = std::find(objects_.begin(), objects_.end(), target);
    if (target == nullptr || found == objects_.end()) {
        state_.selection_index = kNoSelection;
        return false;
    }
    const auto index = static_cast<std::size_t>(found - objects_.begin());
    state_.selection_index = static_cast<std::int32_t>(index);
    const ObjectKind kind = ObjectKindOf(target->SlotEntry(), target->ListIndex());
    const std::span<const std::uint8_t> data = std::as_const(*target).Data();

    if (kind == ObjectKind::kStatic) {
        if (data.size() < MinimumBlockLength(kStaticBlock)) {
            return false;
        }
        const auto mask = Load<std::uint32_t>(data.data() + kStaticDensityOffset);
        if ((mask & state_.view_flags & kStaticsDensityMask) == 0) {
            state_.view_flags |= kStaticsSparse;
            if ((mask & kStaticsNormal) != 0) {
                state_.view_flags |= kStaticsNormal;
            }
            if ((mask & kStaticsDense) != 0) {
                state_.view_flags |= kStaticsNormal | kStaticsDense;
            }
            return true;
        }
        if (overlay != nullptr) {
            DrawTrafficObject(*overlay, index, true);
        }
        return false;
    }

    const std::uint8_t* first = FirstPositionBlock(data);
    if (first == nullptr) {
        return false;
    }
    SegmentPoint point;
    point.block = first;
    point.position = first + kPositionTripleOffset;
    point.altitude = FixedToDoubleCoarse(Load<std::int64_t>(first + kTripleAltitudeOffset));
    state_.start_point = point;
    state_.from_point = point;
    state_.to_point = point;
    state_.view_flags |= kFromCanAdvance | kToCanAdvance;
    const std::uint32_t category = CategoryFlag(kind);
    if (!state_.AnyFlag(category)) {
        state_.view_flags |= category;
        return true;
    }
    if (overlay != nullptr) {
        DrawTrafficObject(*overlay, index, true);
    }
    return false;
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
