#include "tracksmith/views/map_reuse.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <tuple>
#include <utility>

#include "tracksmith/views/map_icons.h"
#include "tracksmith/views/map_layout.h"
#include "tracksmith/views/map_tile_grid.h"

namespace aerolane::tracksmith {
namespace {

// Columns (rows) drawn again past the left (top) edge: the icons of points
// that fold there reach 4 pixels in, the steps next to them a few more.
constexpr std::int32_t kEdgeBand = 16;
constexpr std::int64_t kDrawable = 32767;
// Icon half-width plus one pixel of rounding between a step's ends and its
// line.
constexpr std::int64_t kReach = kIconHalf + 1;
// How far from a step its pixels and those of the step a pixel off it lie.
constexpr std::int64_t kStepReach = kLineReach + 1;
constexpr std::size_t kPrefetchAhead = 8;
// A line scroll over a large airport (where a full pass may run on several
// threads) draws the objects near its tiles again only while they are fewer
// than one in so many.
constexpr std::size_t kRedrawShareLimit = 3;
constexpr std::size_t kRedrawShareFrom = kSplitPassMinimumObjects;

PixelSpan FoldSpan(std::int64_t moved) {
    // A point crosses the edge when its side of it changes: those that were
    // in the first `moved` columns and are now left of the pane, or were
    // left of it and have come in; one more each side for the fold itself.
    if (moved > 0) {
        return {-moved - 1, 1};
    }
    if (moved < 0) {
        return {-1, -moved + 1};
    }
    return {};
}

// True when the points in `box` are all drawable or none is, under one
// projection.
bool OneSideOfTheDrawableRange(const PixelBox& box) {
    const bool all = box.left >= -kDrawable && box.right <= kDrawable && box.top >= -kDrawable &&
                     box.bottom <= kDrawable;
    const bool none = box.right < -kDrawable || box.left > kDrawable || box.bottom < -kDrawable ||
                      box.top > kDrawable;
    return all || none;
}

bool TooManyToDrawAgain(const MapCandidates& found, std::size_t objects) {
    return found.checked && objects >= kRedrawShareFrom &&
           found.objects.size() * kRedrawShareLimit > objects;
}

MapViewState EdgesOf(const DrawnView& drawn) {
    MapViewState state;
    state.leftEdge = drawn.leftEdge;
    state.topEdge = drawn.topEdge;
    state.zoom = drawn.zoom;
    state.longitudeScale = drawn.longitudeScale;
    return state;
}

// Passes what the map draws on to a canvas, and watches the primitives that
// may differ from their shifted selves: those with a point in the fold, and
// the longer steps across an edge of the old or the new pane. Measuring, it
// marks the tiles they cover on `need`; drawing, it passes on only what can
// reach the tiles of `wanted` and checks that those tiles hold them.
class RegionCanvas final : public MapCanvas {
public:
    struct Measure {};
    RegionCanvas(MapCanvas& target, const MapReusePlan& plan, TileGrid& need, Measure /*tag*/)
        : target_(target), plan_(plan), need_(&need) {}
    RegionCanvas(MapCanvas& target, const MapReusePlan& plan, const TileGrid& wanted)
        : target_(target), plan_(plan), wanted_(&wanted) {}

    MapPen SelectPen(MapPen pen) override { return target_.SelectPen(pen); }
    void DrawPolyline(std::span<const MapPoint> points) override {
        for (std::size_t i = 1; i < points.size(); ++i) {
            const MapPoint p = points[i];
            const MapPoint q = points[i - 1];
            const MapRect box{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x),
                              std::max(p.y, q.y)};
            // Only the steps next to a point in the fold may move.
            const bool fold = plan_.foldX.Holds(p.x) || plan_.foldX.Holds(q.x) ||
                              plan_.foldY.Holds(p.y) || plan_.foldY.Holds(q.y);
            // QPainter draws the longer steps, and where it clips one at
            // the picture's edge decides some of its pixels anywhere along
            // it: a step across an edge of the old or the new pane must be
            // drawn again.
            const bool longer = box.right - box.left > 1 || box.bottom - box.top > 1;
            if ((fold || (longer && Crosses(box))) && OnPane(box)) {
                NeedStep(q, p);
            }
        }
        if (wanted_ == nullptr || points.size() < 2) {
            Forward(points);
            return;
        }
        ForEachRunReaching(*wanted_, points, keep_,
                           [&](std::span<const MapPoint> run) { Forward(run); });
    }
    void DrawEllipse(const MapRect& bounds) override {
        const std::int64_t cx = (static_cast<std::int64_t>(bounds.left) + bounds.right) / 2;
        const std::int64_t cy = (static_cast<std::int64_t>(bounds.top) + bounds.bottom) / 2;
        if ((plan_.foldX.Holds(cx) || plan_.foldY.Holds(cy)) && OnPane(bounds)) {
            NeedBox(bounds);
        }
        target_.DrawEllipse(bounds);
    }
    void DrawIcon(int index, int left, int top) override {
        const MapRect box{left, top, left + 2 * kIconHalf, top + 2 * kIconHalf};
        if ((plan_.foldX.Holds(left + kIconHalf) || plan_.foldY.Holds(top + kIconHalf)) &&
            OnPane(box)) {
            NeedBox(box);
        }
        if (wanted_ == nullptr ||
            wanted_->Touches(left, top, left + kIconSize - 1, top + kIconSize - 1)) {
            target_.DrawIcon(index, left, top);
        }
    }
    void DrawRectangle(const MapRect& rect) override { target_.DrawRectangle(rect); }
    void DrawText(int left, int top, std::string_view text) override {
        target_.DrawText(left, top, text);
    }
    int TextHeight(std::string_view text) override { return target_.TextHeight(text); }
    void SetScale(double sx, double sy) override { target_.SetScale(sx, sy); }
    void SetClip(const MapRect& rect) override { target_.SetClip(rect); }

    // False when something that may differ from its shifted self showed
    // outside the wanted tiles.
    bool Exact() const { return exact_; }

private:
    void Forward(std::span<const MapPoint> points) { target_.DrawPolyline(points); }

    bool OnPane(const MapRect& box) const {
        return box.right + 1 >= 0 && box.bottom + 1 >= 0 && box.left - 1 < plan_.paneWidth &&
               box.top - 1 < plan_.paneHeight;
    }
    bool Crosses(const MapRect& box) const {
        const auto crosses = [](std::int32_t low, std::int32_t high,
                                const std::array<std::int64_t, 4>& edges) {
            return std::any_of(edges.begin(), edges.end(),
                               [&](std::int64_t e) { return low < e && e <= high; });
        };
        return crosses(box.left, box.right, plan_.edgesX) ||
               crosses(box.top, box.bottom, plan_.edgesY);
    }
    // The step's pixels and those of its shifted old self, which lie a pixel
    // off it at most.
    void NeedStep(MapPoint a, MapPoint b) {
        if (need_ != nullptr) {
            need_->MarkAlong(a, b, kStepReach);
        } else if (!wanted_->HoldsAlong(a, b, kStepReach)) {
            exact_ = false;
        }
    }
    void NeedBox(const MapRect& box) {
        if (need_ != nullptr) {
            need_->MarkBox(box.left - 1, box.top - 1, box.right + 1, box.bottom + 1);
        } else if (!wanted_->HoldsBox(box.left - 1, box.top - 1, box.right + 1, box.bottom + 1)) {
            exact_ = false;
        }
    }

    MapCanvas& target_;
    const MapReusePlan& plan_;
    TileGrid* need_ = nullptr;
    const TileGrid* wanted_ = nullptr;
    std::vector<char> keep_;
    bool exact_ = true;
};

// Draws nothing: the hit list of one object is taken by walking it.
class NoCanvas final : public MapCanvas {
public:
    MapPen SelectPen(MapPen pen) override { return std::exchange(pen_, pen); }
    void DrawPolyline(std::span<const MapPoint> /*points*/) override {}
    void DrawEllipse(const MapRect& /*bounds*/) override {}
    void DrawIcon(int /*index*/, int /*left*/, int /*top*/) override {}
    void DrawRectangle(const MapRect& /*rect*/) override {}
    void DrawText(int /*left*/, int /*top*/, std::string_view /*text*/) override {}
    int TextHeight(std::string_view /*text*/) override { return 0; }
    void SetScale(double /*sx*/, double /*sy*/) override {}
    void SetClip(const MapRect& /*rect*/) override {}

private:
    MapPen pen_ = MapPen::kDevice;
};

bool Reaches(const PixelBox& box, const MapRect& rect) {
    return box.right + kReach >= rect.left && box.left - kReach < rect.right &&
           box.bottom + kReach >= rect.top && box.top - kReach < rect.bottom;
}

// Draws, in the full pass's order, the candidates; when the index could not
// check them, those whose box `reaches` says may show (and those whose box is
// unknown).
template <typename Reaches>
void WalkObjects(MapViewCore& core, const MapExtents& extents, const MapCandidates& found,
                 MapCanvas& canvas, Reaches&& reaches) {
    const std::vector<std::size_t>& candidates = found.objects;
    const MapViewState& state = core.State();
    const std::size_t count = std::min(core.Objects().size(), extents.objects.size());
    const auto shows = [&](std::size_t i) {
        if (found.checked) {
            return true;  // the index files no empty box
        }
        const MapExtent& extent = extents.objects[i];
        if (extent.empty) {
            return false;
        }
        const std::optional<PixelBox> box = ProjectExtent(extent, state, extents.airportLongitude);
        return !box || reaches(*box);
    };
    const auto selected = static_cast<std::size_t>(state.selectionIndex);
    const bool anySelected = state.selectionIndex >= 0 && selected < count;
    bool selectedShows = false;
    const std::vector<TrafficObject*>& objects = core.Objects();
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const std::size_t i = candidates[k];
        if (i >= count) {
            break;
        }
        // The candidates lie scattered over the heap: each one's first lines
        // are asked for a few objects ahead.
        if (k + kPrefetchAhead < candidates.size() && candidates[k + kPrefetchAhead] < count) {
            const auto* ahead =
                reinterpret_cast<const char*>(objects[candidates[k + kPrefetchAhead]]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
            __builtin_prefetch(ahead + 128);
        }
        if (anySelected && i == selected) {
            selectedShows = shows(i);
        } else if (shows(i)) {
            core.DrawTrafficObject(canvas, i, false);
        }
    }
    if (selectedShows) {
        core.DrawTrafficObject(canvas, selected, true);
    }
}

// The rectangles (right and bottom exclusive) as the pixel boxes an object
// must come within kReach of.
// Runs of tiles one above the other over the same columns are asked as one
// box: the edge bands come in one run per row of tiles.
std::vector<PixelBox> ReachedBoxes(std::span<const MapRect> rects) {
    std::vector<MapRect> merged(rects.begin(), rects.end());
    std::sort(merged.begin(), merged.end(), [](const MapRect& a, const MapRect& b) {
        return std::tie(a.left, a.right, a.top) < std::tie(b.left, b.right, b.top);
    });
    std::vector<PixelBox> boxes;
    boxes.reserve(merged.size());
    for (std::size_t i = 0; i < merged.size();) {
        MapRect r = merged[i++];
        while (i < merged.size() && merged[i].left == r.left && merged[i].right == r.right &&
               merged[i].top <= r.bottom) {
            r.bottom = std::max(r.bottom, merged[i++].bottom);
        }
        boxes.push_back({std::int64_t{r.left} - kReach, std::int64_t{r.top} - kReach,
                         std::int64_t{r.right} + kReach, std::int64_t{r.bottom} + kReach});
    }
    return boxes;
}

}  // namespace

DrawnView DrawnViewOf(const MapViewCore& core) {
    const MapViewState& state = core.State();
    return {state.leftEdge,       state.topEdge,    state.zoom,
            state.longitudeScale, core.PaneWidth(), core.PaneHeight()};
}

MapReusePlan PlanMapReuse(const DrawnView& drawn, MapViewCore& core, const MapExtents& extents,
                          const MapExtentIndex& index) {
    MapReusePlan plan;
    const MapViewState& state = core.State();
    const std::int64_t w = core.PaneWidth();
    const std::int64_t h = core.PaneHeight();
    if (drawn.zoom != state.zoom || drawn.longitudeScale != state.longitudeScale || w <= 0 ||
        h <= 0 || drawn.width <= 0 || drawn.height <= 0 ||
        extents.objects.size() != core.Objects().size()) {
        return plan;
    }
    // Only whole pixels keep every point's place within its pixel.
    const std::int64_t unitX = static_cast<std::int64_t>(state.zoom) * state.longitudeScale;
    const std::int64_t movedEast = WrapSub(state.leftEdge, drawn.leftEdge);
    const std::int64_t movedSouth = WrapSub(drawn.topEdge, state.topEdge);
    if (movedEast % unitX != 0 || movedSouth % state.zoom != 0) {
        return plan;
    }
    const std::int64_t dx = movedEast / unitX;
    const std::int64_t dy = movedSouth / state.zoom;
    // What the old picture still covers, in new pixels.
    const std::int64_t cx0 = std::max<std::int64_t>(0, -dx);
    const std::int64_t cx1 = std::min<std::int64_t>(w, -dx + drawn.width);
    const std::int64_t cy0 = std::max<std::int64_t>(0, -dy);
    const std::int64_t cy1 = std::min<std::int64_t>(h, -dy + drawn.height);
    if (cx0 >= cx1 || cy0 >= cy1) {
        return plan;
    }
    // A point that changes between drawable and not breaks or joins a line
    // anywhere along it.
    const MapViewState before = EdgesOf(drawn);
    const auto oneSide = [&](const MapExtent& extent) {
        const std::optional<PixelBox> then =
            ProjectExtent(extent, before, extents.airportLongitude);
        const std::optional<PixelBox> now = ProjectExtent(extent, state, extents.airportLongitude);
        return then && now && OneSideOfTheDrawableRange(*then) && OneSideOfTheDrawableRange(*now);
    };
    // Usually the whole airport is drawable before and after; else each
    // object must be.
    for (const MapExtent& extent :
         oneSide(index.Bounds()) ? std::span<const MapExtent>() : std::span(extents.objects)) {
        if (extent.empty || extent.isStatic) {
            continue;  // statics have no drawable range
        }
        if (!oneSide(extent)) {
            return plan;
        }
    }

    MapReusePlan tentative;
    tentative.full = false;
    tentative.dx = static_cast<std::int32_t>(dx);
    tentative.dy = static_cast<std::int32_t>(dy);
    tentative.paneWidth = static_cast<std::int32_t>(w);
    tentative.paneHeight = static_cast<std::int32_t>(h);
    tentative.foldX = FoldSpan(dx);
    tentative.foldY = FoldSpan(dy);
    tentative.edgesX = {0, w, -dx, -dx + drawn.width};
    tentative.edgesY = {0, h, -dy, -dy + drawn.height};
    const std::int64_t x = std::min<std::int64_t>(w, dx != 0 ? cx0 + kEdgeBand : cx0);
    const std::int64_t y = std::min<std::int64_t>(h, dy != 0 ? cy0 + kEdgeBand : cy0);
    // Drawn again: the edge bands, where the icons of the points in the fold
    // show, what came into view, and the tiles the primitives that may
    // differ from their shifted selves cover.
    TileGrid need(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
    const auto add = [&](std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
        need.Mark({static_cast<std::int32_t>(l), static_cast<std::int32_t>(t),
                   static_cast<std::int32_t>(r), static_cast<std::int32_t>(b)});
    };
    add(0, 0, x, h);
    add(x, 0, w, y);
    add(cx1, y, w, h);
    add(x, cy1, cx1, h);
    {
        NoCanvas none;
        RegionCanvas measure(none, tentative, need, RegionCanvas::Measure{});
        // The steps next to the points in the fold all pass through the edge
        // bands; the objects that may have a step across an edge reach it.
        const MapRect left{0, 0, static_cast<std::int32_t>(dx != 0 ? x : 0),
                           static_cast<std::int32_t>(h)};
        const MapRect top{0, 0, static_cast<std::int32_t>(w),
                          static_cast<std::int32_t>(dy != 0 ? y : 0)};
        std::vector<MapRect> edges;
        for (const std::int64_t e : tentative.edgesX) {
            if (e >= 0 && e <= w) {
                edges.push_back({static_cast<std::int32_t>(e) - 1, 0,
                                 static_cast<std::int32_t>(e) + 1, static_cast<std::int32_t>(h)});
            }
        }
        for (const std::int64_t e : tentative.edgesY) {
            if (e >= 0 && e <= h) {
                edges.push_back({0, static_cast<std::int32_t>(e) - 1, static_cast<std::int32_t>(w),
                                 static_cast<std::int32_t>(e) + 1});
            }
        }
        std::vector<MapRect> reached = edges;
        if (left.right > 0) {
            reached.push_back(left);
        }
        if (top.bottom > 0) {
            reached.push_back(top);
        }
        const MapCandidates candidates =
            index.Candidates(ReachedBoxes(reached), state, extents.airportLongitude);
        // The objects near the edges are drawn again too: when they are
        // already too many, the walk would only find that out dearly.
        if (TooManyToDrawAgain(candidates, core.Objects().size())) {
            return plan;
        }
        WalkObjects(core, extents, candidates, measure, [&](const PixelBox& box) {
            return (left.right > 0 && Reaches(box, left)) ||
                   (top.bottom > 0 && Reaches(box, top)) ||
                   std::any_of(edges.begin(), edges.end(),
                               [&](const MapRect& edge) { return Reaches(box, edge); });
        });
    }
    std::vector<MapRect> rects = need.Runs();
    std::int64_t area = 0;
    for (const MapRect& r : rects) {
        area += static_cast<std::int64_t>(r.right - r.left) * (r.bottom - r.top);
    }
    // Past half the pane a pass over part of it costs about a full one.
    if (2 * area > w * h) {
        return plan;
    }
    // Close in, the steps across the edges reach most objects: drawing them
    // again near their tiles costs more than a full pass, which also runs on
    // several threads.
    MapCandidates again = index.Candidates(ReachedBoxes(rects), state, extents.airportLongitude);
    if (TooManyToDrawAgain(again, core.Objects().size())) {
        return plan;
    }
    tentative.redraw = std::move(rects);
    tentative.candidates = std::move(again);
    return tentative;
}

bool DrawMapRegions(MapViewCore& core, const MapExtents& extents, const MapReusePlan& plan,
                    MapCanvas& canvas) {
    // The rectangles as a grid of tiles, so that each object and each of
    // its steps asks only the tiles under its box.
    TileGrid grid(plan.paneWidth, plan.paneHeight);
    for (const MapRect& r : plan.redraw) {
        grid.Mark(r);
    }
    grid.Seal();
    RegionCanvas region(canvas, plan, grid);
    core.DrawAirport(region);
    WalkObjects(core, extents, plan.candidates, region, [&](const PixelBox& box) {
        return grid.Touches(box.left - kReach, box.top - kReach, box.right + kReach,
                            box.bottom + kReach);
    });
    return region.Exact();
}

void ShiftHitList(MapViewCore& core, const MapReusePlan& plan) {
    MapViewState& state = core.State();
    // The objects taken again add their entries to the state's list, which
    // holds nothing else meanwhile.
    std::vector<HitEntry> list = std::move(state.hitList);
    std::vector<HitEntry>& taken = state.hitList;
    taken.clear();
    const std::int32_t selection = state.selectionIndex;

    // One pass over every entry: shifted in place, and the entries noted
    // whose objects are taken again (the airport's, and those with an icon
    // in the fold). An icon's centre c is in the fold when
    // first - 1 <= c <= last + 1: its corner c - kIconHalf lies in
    // [low, low + width], which one unsigned comparison tells. Without a
    // fold, low lies where no corner does.
    struct Range {
        std::uint64_t low;
        std::uint64_t width;
        bool Holds(std::int64_t corner) const {
            return static_cast<std::uint64_t>(corner) - low <= width;
        }
    };
    const auto cornerRange = [](const PixelSpan& span) {
        if (span.first > span.last) {
            return Range{static_cast<std::uint64_t>(INT64_MAX), 0};
        }
        return Range{static_cast<std::uint64_t>(span.first - 1 - kIconHalf),
                     static_cast<std::uint64_t>(span.last - span.first + 2)};
    };
    const Range foldX = cornerRange(plan.foldX);
    const Range foldY = cornerRange(plan.foldY);
    std::vector<std::size_t> noted;
    std::size_t selected = 0;  // entries of the selected object
    for (std::size_t i = 0; i < list.size(); ++i) {
        HitEntry& e = list[i];
        const std::int64_t x = std::int64_t{e.left} - plan.dx;
        const std::int64_t y = std::int64_t{e.top} - plan.dy;
        e.left = static_cast<std::int32_t>(x);
        e.top = static_cast<std::int32_t>(y);
        if (foldX.Holds(x) || foldY.Holds(y) || e.index == kAirportHitIndex) {
            noted.push_back(i);
        }
        selected += e.index == selection ? 1 : 0;
    }

    // Each object's entries follow each other, in drawing order: each run of
    // them with a noted entry is replaced by what taking it again gives, in
    // place while the counts agree.
    NoCanvas none;
    const AirportHeader& header = core.Document().Header();
    std::vector<HitEntry> rebuilt;  // once some object's count of entries changed
    bool inPlace = true;
    std::size_t kept = 0;  // list[kept, ...) is yet to go into rebuilt
    std::size_t done = 0;  // runs end at or before it are replaced
    for (const std::size_t at : noted) {
        if (at < done) {
            continue;
        }
        const std::int32_t index = list[at].index;
        std::size_t first = at;
        while (first > done && list[first - 1].index == index) {
            --first;
        }
        std::size_t end = at + 1;
        while (end < list.size() && list[end].index == index) {
            ++end;
        }
        done = end;
        if (index == kAirportHitIndex) {
            const MapPoint p = core.ToScreen(header.latitude, header.longitude);
            taken.push_back({p.x - kIconHalf, p.y - kIconHalf, index});
        } else {
            state.viewFlags |= kDrawingPass;
            core.DrawTrafficObject(none, static_cast<std::size_t>(index), index == selection);
            state.viewFlags &= ~kDrawingPass;
        }
        const std::size_t count = end - first;
        if (index == selection) {
            selected = selected - count + taken.size();
        }
        if (inPlace && taken.size() == count) {
            std::copy(taken.begin(), taken.end(),
                      list.begin() + static_cast<std::ptrdiff_t>(first));
        } else {
            inPlace = false;
            rebuilt.insert(rebuilt.end(), list.begin() + static_cast<std::ptrdiff_t>(kept),
                           list.begin() + static_cast<std::ptrdiff_t>(first));
            rebuilt.insert(rebuilt.end(), taken.begin(), taken.end());
            kept = end;
        }
        taken.clear();
    }
    if (!inPlace) {
        rebuilt.insert(rebuilt.end(), list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
        list = std::move(rebuilt);
    }
    state.hitList = std::move(list);
    // A full pass draws the selected object last, and its entries come last:
    // after a selection the list still had them where the object lies. Taken
    // again, an object's entries are all its own, so the count above holds.
    if (selection >= 0) {
        const bool last = selected <= state.hitList.size() &&
                          std::all_of(state.hitList.end() - static_cast<std::ptrdiff_t>(selected),
                                      state.hitList.end(),
                                      [&](const HitEntry& e) { return e.index == selection; });
        if (!last) {
            std::stable_partition(state.hitList.begin(), state.hitList.end(),
                                  [&](const HitEntry& e) { return e.index != selection; });
        }
    }
}

}  // namespace aerolane::tracksmith
