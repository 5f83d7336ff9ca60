#include "tracksmith/views/map_view_core.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "common/fixed_point.h"
#include "common/units.h"
#include "tracksmith/document/track_blocks.h"
#include "tracksmith/views/map_icons.h"

// The walk over the track blocks of each object: drawing the map and
// finding the first position block of a newly selected track.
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

}  // namespace aerolane::tracksmith
