/*
 * Draws the map by walking each object's data blocks and turns a select hint into a selection with
 * its segment points. A pass runs from BeginPass through DrawRun to EndPass; kDrawingPass is set
 * in between, and only then do drawn icons enter the hit list. The selected object is skipped in
 * the runs and drawn at the end, so it lies on top. Tracks are gathered into polylines that are
 * sent out before an icon or a pen change, which keeps the drawing order that of the walk.
 */
#include "tracksmith/views/map_view_core.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <utility>

#include "common/fixed_point.h"
#include "common/units.h"
#include "tracksmith/document/track_blocks.h"
#include "tracksmith/document/track_walk.h"
#include "tracksmith/views/map_icons.h"

// The walk over the track blocks of each object: drawing the map and
// finding the first position block of a newly selected track.
namespace aerolane::tracksmith {
namespace {

// The limit applies to both signs and both axes, ends included. A track point beyond it breaks the
// line instead of being clamped.
constexpr std::int32_t kDrawableLimit = 32767;
// Ring radii in latitude units; dividing by the zoom gives pixels. At zoom 64 the two rings have
// radii of 289 and 578 pixels.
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
    // Copies the few values it needs, so it must be built anew after a scroll or zoom. Zoom 64
    // gives a shift of 6; a zoom such as 100 gives -1, which selects plain division.
    explicit Projector(const MapViewState& state)
        : left_(state.leftEdge),
          top_(state.topEdge),
          zoom_(state.zoom),
          scale_(state.longitudeScale),
          shift_(std::has_single_bit(static_cast<std::uint32_t>(state.zoom))
                     ? std::countr_zero(static_cast<std::uint32_t>(state.zoom))
                     : -1) {}

    MapPoint operator()(std::int32_t latitude, std::int32_t longitude) const {
        // Columns are divided by the longitude scale as well: 1280 units right of the left edge,
        // at zoom 64 and scale 2, is column 10. Rows grow downwards as latitude falls, hence top
        // minus latitude.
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
        // For -100 at zoom 64 the bias is 63, and -37 shifted by 6 gives -1, as the division does.
        // A bare shift would give -2 and move points left of or above the edge by a pixel.
        return (v + bias) >> shift_;
    }

    std::int32_t left_;
    std::int32_t top_;
    std::int32_t zoom_;
    std::int32_t scale_;
    int shift_;
};

// The default case serves ground tracks; DrawObject sends statics to DrawStatic before a pen is
// chosen.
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

// Stores the icon's top left corner, computed as in DrawIconAt; the two must stay alike for clicks
// to match the picture.
void AddHit(std::vector<HitEntry>& hits, MapPoint point, std::int32_t index) {
    hits.push_back({point.x - kIconHalf, point.y - kIconHalf, index});
}

void DrawIconAt(MapCanvas& canvas, int index, MapPoint p) {
    canvas.DrawIcon(index, p.x - kIconHalf, p.y - kIconHalf);
}

// The first step block of a track: its position block, after an optional
// header block. Taken whatever the walk limit; false when the data does not
// start that way or is cut short.
bool FirstPositionStep(std::span<const std::uint8_t> data, TrackStep& first) {
    TrackWalk walk(data, data.size());
    // The type is tested only after a successful step, so a failed walk never has its block
    // examined.
    return walk.Next(first) && first.type == kPositionBlock;
}

}  // namespace

// The run writes straight into the view's own hit list, so EndPass gets no parts to append.
void MapViewCore::DrawMap(MapCanvas& canvas) {
    BeginPass(canvas);
    DrawRun(canvas, 0, objects_.size(), points_, state_.hitList);
    EndPass(canvas, {});
}

void MapViewCore::BeginPass(MapCanvas& canvas) {
    state_.hitList.clear();
    // Must be set before any object is drawn, or its icons would be missing from the hit list.
    // EndPass clears it again.
    state_.viewFlags |= kDrawingPass;
    const AirportHeader& header = document_.Header();
    const MapPoint airport = ToScreen(header.latitude, header.longitude);
    DrawAirport(canvas);
    // DrawAirport draws without recording, so the airport's entry is added here and stands first
    // in the list.
    AddHit(state_.hitList, airport, kAirportHitIndex);
}

void MapViewCore::DrawObjects(MapCanvas& canvas, std::size_t first, std::size_t last,
                              MapPassPart& part) const {
    DrawRun(canvas, first, last, part.points, part.hits);
}

void MapViewCore::DrawRun(MapCanvas& canvas, std::size_t first, std::size_t last,
                          std::vector<MapPoint>& points, std::vector<HitEntry>& hits) const {
    last = std::min(last, objects_.size());
    for (std::size_t i = first; i < last; ++i) {
        // The selected object is left to EndPass, which draws it once, over the others.
        if (state_.selectionIndex < 0 || i != static_cast<std::size_t>(state_.selectionIndex)) {
            DrawObject(canvas, i, false, points, hits);
        }
    }
}

void MapViewCore::EndPass(MapCanvas& canvas, std::span<MapPassPart> parts) {
    // Appending the parts in the order of their runs gives the same hit list as one run over the
    // whole object list.
    for (const MapPassPart& part : parts) {
        state_.hitList.insert(state_.hitList.end(), part.hits.begin(), part.hits.end());
    }
    const auto selected = static_cast<std::size_t>(state_.selectionIndex);
    if (state_.selectionIndex >= 0 && selected < objects_.size()) {
        // Comes after the parts are appended and before the flag is cleared, so the selected
        // object's entries are recorded and stand last.
        DrawTrafficObject(canvas, selected, true);
    }
    state_.viewFlags &= ~kDrawingPass;
}

void MapViewCore::DrawAirport(MapCanvas& canvas) {
    const AirportHeader& header = document_.Header();
    const MapPoint airport = ToScreen(header.latitude, header.longitude);
    DrawIconAt(canvas, kIconAirport, airport);

    const MapPen previous = canvas.SelectPen(MapPen::kBlack);
    const std::int32_t zoom = state_.zoom;
    const auto ring = [&](std::int32_t radius) {
        canvas.DrawEllipse(
            {airport.x - radius, airport.y - radius, airport.x + radius, airport.y + radius});
    };
    // The limits keep the circles from growing huge at close zoom: the inner radius is at most
    // 9260 pixels, at zoom 2, and the outer at most 12346, at zoom 3.
    if (zoom >= 2) {
        ring(kTenMilesUnits / zoom);
    }
    if (zoom >= 3) {
        ring(kTwentyMilesUnits / zoom);
    }
    canvas.SelectPen(previous);
}

// Uses the shared points_ and the view's hit list, so unlike DrawObjects it must not run beside
// another drawing call on this view.
void MapViewCore::DrawTrafficObject(MapCanvas& canvas, std::size_t index, bool selected) {
    DrawObject(canvas, index, selected, points_, state_.hitList);
}

void MapViewCore::DrawObject(MapCanvas& canvas, std::size_t index, bool selected,
                             std::vector<MapPoint>& points, std::vector<HitEntry>& hits) const {
    // An index past the end, such as an outdated selection, draws nothing.
    if (index >= objects_.size()) {
        return;
    }
    TrafficObject& object = *objects_[index];
    const ObjectKind kind = ObjectKindOf(object.SlotEntry(), object.ListIndex());
    const auto hitIndex = static_cast<std::int32_t>(index);
    if (kind == ObjectKind::kStatic) {
        DrawStatic(canvas, object, hitIndex, selected, hits);
    } else {
        DrawTrack(canvas, object, hitIndex, kind, selected, points, hits);
    }
}

// Walks the blocks once, keeping the pen state, the current point and the unfinished line. Icons
// go at each drawable position block, at markers and at the end of the track.
void MapViewCore::DrawTrack(MapCanvas& canvas, TrafficObject& object, std::int32_t index,
                            ObjectKind kind, bool selected, std::vector<MapPoint>& points,
                            std::vector<HitEntry>& hits) const {
    if (!state_.AnyFlag(CategoryFlag(kind))) {
        return;
    }
    const MapPen trackPen = TrackPen(kind, selected);
    const int iconBase = TrackIconBase(kind, selected);
    const MapPen previous = canvas.SelectPen(trackPen);
    const bool recording = state_.AnyFlag(kDrawingPass);
    // Zero means not yet known, so the walk below fills it in. A track in a hidden category has
    // already returned and keeps its zero.
    const bool fillDuration = object.Duration() == 0;

    // Blocks are matched by address. The segment points lie in the selected track's data, so other
    // tracks do not match and keep one pen throughout.
    const std::uint8_t* const fromBlock = state_.fromPoint.block;
    const std::uint8_t* const toBlock = state_.toPoint.block;
    const Projector project(state_);

    // The points of the line being drawn; its last point is the current one
    // while the pen is down. Icons are drawn in walk order, so the line so far
    // goes out first.
    points.clear();
    // A single point makes no line and is dropped.
    const auto flush = [&] {
        if (points.size() >= 2) {
            canvas.DrawPolyline(points);
        }
        points.clear();
    };
    // Keeps the last point as the start of the next line, so the track stays joined across an icon
    // or a pen change. A lone point is simply left in place.
    const auto flushKeepCurrent = [&] {
        if (points.size() >= 2) {
            canvas.DrawPolyline(points);
            const MapPoint current = points.back();
            points.clear();
            points.push_back(current);
        }
    };

    bool penDown = false;
    MapPoint current;
    TrackWalk walk(std::as_const(object).Data());
    TrackStep block;
    while (walk.Next(block)) {
        switch (block.type) {
            case kPositionBlock: {
                const MapPoint p = project(block.Latitude(), block.Longitude());
                // A position block starts a separate line; nothing connects it to the samples
                // before it.
                flush();
                if (Drawable(p)) {
                    current = p;
                    DrawIconAt(canvas, iconBase, p);
                    penDown = true;
                    points.push_back(p);
                    if (recording) {
                        AddHit(hits, p, index);
                    }
                } else {
                    penDown = false;
                }
                break;
            }
            case kSampleBlock: {
                const MapPoint p = project(block.Latitude(), block.Longitude());
                if (Drawable(p)) {
                    // With the pen up, this sample begins a new line and gets no icon.
                    if (!penDown) {
                        points.clear();
                    }
                    points.push_back(p);
                    current = p;
                    penDown = true;
                } else {
                    // With A and B in range, C outside and D and E in range, the lines A-B and D-E
                    // are drawn, while B-C and C-D are left out.
                    flush();
                    penDown = false;
                }
                break;
            }
            case kMarkerBlock:
                if (penDown) {
                    flushKeepCurrent();
                    DrawIconAt(canvas, iconBase + 1, current);
                }
                break;
            default:
                break;
        }
        // From this block on, the line is black until the To block restores the track's pen. The
        // test runs after the switch so that current already includes this block's point.
        if (block.block == fromBlock) {
            flushKeepCurrent();
            if (penDown) {
                DrawIconAt(canvas, kIconFromMarker, current);
            }
            canvas.SelectPen(MapPen::kBlack);
        }
        // Must follow the From test: when both points share a block, as right after a selection,
        // the pen turns black and back at once. In the other order the rest of the track would be
        // black.
        if (block.block == toBlock) {
            flushKeepCurrent();
            if (penDown) {
                DrawIconAt(canvas, kIconToMarker, current);
            }
            canvas.SelectPen(trackPen);
        }
    }
    // The last line goes out before the closing icon so that the icon lies over it.
    flush();
    if (penDown) {
        DrawIconAt(canvas, iconBase, current);
        if (recording) {
            AddHit(hits, current, index);
        }
    }
    // The walk's time is what every sample and wait visited adds up to.
    if (fillDuration) {
        object.SetDuration(static_cast<std::int32_t>(walk.Time()));
    }
    canvas.SelectPen(previous);
}

void MapViewCore::DrawStatic(MapCanvas& canvas, const TrafficObject& object, std::int32_t index,
                             bool selected, std::vector<HitEntry>& hits) const {
    const std::optional<StaticFields> fields = ReadStaticBlock(object.Data());
    // Shows the static when its density and the view share a bit: density 4 is hidden with view
    // bits 1 and 2 set, and shown once bit 4 is added.
    if (!fields || (fields->density & state_.viewFlags & kStaticsDensityMask) == 0) {
        return;
    }
    const MapPoint p = ToScreen(fields->latitude, fields->longitude);
    // Far outside any page the icon corner would not fit the coordinates.
    constexpr std::int32_t kFar = INT32_MAX / 2;
    // Leaves room for the icon corner to be computed without overflow.
    if (p.x < -kFar || p.x > kFar || p.y < -kFar || p.y > kFar) {
        return;
    }
    // Adding a sixteenth of a turn before keeping the top three bits rounds the heading to the
    // nearest of eight icons. 0x0FFFFFFF gives 0, 0x10000000 gives 1, and a 32-bit 0xF0000000
    // wraps round to 0.
    const int icon = static_cast<int>((fields->heading + 0x10000000U) >> 29) +
                     (selected ? kIconStaticSelectedBase : kIconStaticBase);
    DrawIconAt(canvas, icon, p);
    if (state_.AnyFlag(kDrawingPass)) {
        AddHit(hits, p, index);
    }
}

bool MapViewCore::OnSelectHint(const HintObject& hintObject, MapCanvas* overlay) {
    // Done first, so the old selection is redrawn below without its From and To markers.
    ClearSegment();
    if (state_.selectionIndex >= 0 && overlay != nullptr) {
        DrawTrafficObject(*overlay, static_cast<std::size_t>(state_.selectionIndex), false);
    }
    TrafficObject* target = HintTrafficObject(hintObject);
    const auto found = std::find(objects_.begin(), objects_.end(), target);
    // An object not in this map's list clears the selection; the old one has already been redrawn
    // plain, so no full repaint is asked for.
    if (target == nullptr || found == objects_.end()) {
        state_.selectionIndex = kNoSelection;
        return false;
    }
    const auto index = static_cast<std::size_t>(found - objects_.begin());
    state_.selectionIndex = static_cast<std::int32_t>(index);
    const ObjectKind kind = ObjectKindOf(target->SlotEntry(), target->ListIndex());
    const std::span<const std::uint8_t> data = std::as_const(*target).Data();

    if (kind == ObjectKind::kStatic) {
        const std::optional<StaticFields> fields = ReadStaticBlock(data);
        if (!fields) {
            return false;
        }
        const std::uint32_t mask = fields->density;
        if ((mask & state_.viewFlags & kStaticsDensityMask) == 0) {
            // Raises the density step by step until the static shows, including the sparser
            // levels: density 2 sets bits 1 and 2, density 4 sets all three.
            state_.viewFlags |= kStaticsSparse;
            if ((mask & kStaticsNormal) != 0) {
                state_.viewFlags |= kStaticsNormal;
            }
            if ((mask & kStaticsDense) != 0) {
                state_.viewFlags |= kStaticsNormal | kStaticsDense;
            }
            // The new density may reveal other statics too, so the whole map is repainted rather
            // than this object alone.
            return true;
        }
        if (overlay != nullptr) {
            DrawTrafficObject(*overlay, index, true);
        }
        return false;
    }

    TrackStep first;
    // The track stays selected, but without segment points or permission to move them.
    if (!FirstPositionStep(data, first)) {
        return false;
    }
    SegmentPoint point;
    point.block = first.block;
    point.position = first.position;
    point.altitude = FixedToDoubleCoarse(first.AltitudeFixed());
    // All three points begin at the first position with speed and time zero, so only forward moves
    // are allowed.
    state_.startPoint = point;
    state_.fromPoint = point;
    state_.toPoint = point;
    state_.viewFlags |= kFromCanAdvance | kToCanAdvance;
    const std::uint32_t category = CategoryFlag(kind);
    // Selecting a track of a hidden category switches the category on, which needs a full repaint
    // to show its other tracks.
    if (!state_.AnyFlag(category)) {
        state_.viewFlags |= category;
        return true;
    }
    if (overlay != nullptr) {
        DrawTrafficObject(*overlay, index, true);
    }
    return false;
}

}  // namespace aerolane::tracksmith
