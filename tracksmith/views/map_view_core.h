// The map of one airport document without any window: the view state, the
// map object list, the commands, the drawing pass and the printed page.
// CSTGraphView puts it in a scrolling pane; tests and the command-line
// renderer drive it directly with a canvas.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tracksmith/document/tracksmith_doc.h"
#include "tracksmith/views/map_canvas.h"
#include "tracksmith/views/map_hit_test.h"
#include "tracksmith/views/map_layout.h"
#include "tracksmith/views/map_view_state.h"
#include "tracksmith/views/segment_points.h"

namespace aerolane::tracksmith {

// The printable area of a page, in device pixels, and the device resolution.
struct PrintPage {
    std::int32_t printableWidth = 0;
    std::int32_t printableHeight = 0;
    std::int32_t dpiX = 0;
    std::int32_t dpiY = 0;
};

// Where a printed page puts things (device pixels unless noted).
struct PrintLayout {
    MapRect captionBox;
    MapPoint captionAt;
    MapRect mapBox;
    double scaleX = 1.0;  // device pixels per logical unit of the map
    double scaleY = 1.0;
    MapRect mapBoxLogical;  // the map box in the map's logical units
};

// What a move of the From or To point leaves to redraw: the 8 x 8 squares
// of the old markers to erase with the background, then the selected track
// drawn selected (DrawSelectedObject) over them.
struct SegmentRedraw {
    bool moved = false;
    std::vector<MapRect> erase;
};

// From this many objects on, the pane's full passes may be drawn on several
// threads (map_split_pass.h).
inline constexpr std::size_t kSplitPassMinimumObjects = 4096;

// What one part of a drawing pass gathers: its hit entries in drawing order,
// and the polyline being built. Each on a cache line of its own: parts side
// by side are written by different threads at every point.
struct alignas(64) MapPassPart {
    std::vector<HitEntry> hits;
    std::vector<MapPoint> points;
};

// Builds the printed page: half-inch margins, a caption box three caption
// heights tall, the map box below it, and the printer-to-screen ratio from
// the screen resolution (3 when that is unknown).
PrintLayout ComputePrintLayout(const PrintPage& page, std::int32_t captionHeight,
                               std::int32_t screenResolution);

class MapViewCore {
public:
    explicit MapViewCore(CTracksmithDoc& document);

    // After the document is loaded: longitude scale, centre on the airport,
    // the screen resolution (0 = unknown) and the map object list.
    void InitialUpdate(std::int32_t screenResolution);

    // The pane's size changed (or the map must be laid out again).
    void LayOut(std::int32_t width, std::int32_t height);
    std::int32_t PaneWidth() const { return paneWidth_; }
    std::int32_t PaneHeight() const { return paneHeight_; }

    // A scroll bar action; true when the map moved and must be repainted.
    bool Scroll(MapAxis axis, ScrollRequest request, std::int32_t thumb = 0);

    // Carries out a map command; true when the map must be repainted.
    bool ExecuteCommand(int id);
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;
    bool HandlesCommand(int id) const;

    // The drawing pass: airport, rings, every object, the selected one last;
    // rebuilds the hit list.
    void DrawMap(MapCanvas& canvas);
    // The airport reference point's icon and range rings, as a pass begins.
    void DrawAirport(MapCanvas& canvas);

    // The drawing pass in parts, so that runs of the object list can be drawn
    // at once on canvases of their own: BeginPass clears the hit list and
    // draws the airport; DrawObjects draws the objects in [first, last) but
    // the selected one, plain, into `part`; EndPass appends the parts' hit
    // entries in order and draws the selected object last. Calls of
    // DrawObjects on disjoint runs may run on several threads at once: each
    // reads the document and the view state and writes only its own objects'
    // durations and its part.
    void BeginPass(MapCanvas& canvas);
    void DrawObjects(MapCanvas& canvas, std::size_t first, std::size_t last,
                     MapPassPart& part) const;
    void EndPass(MapCanvas& canvas, std::span<MapPassPart> parts);
    // One object of the map object list, plain or selected.
    void DrawTrafficObject(MapCanvas& canvas, std::size_t index, bool selected);

    // The whole printed page: caption box, map box and the map clipped to it.
    // The hit list of the screen is kept.
    void PrintMap(MapCanvas& canvas, const PrintPage& page);
    std::string Caption() const;

    // Document hints. Each returns true when the whole map must be repainted;
    // `overlay` receives the single-object redraws of a selection change.
    bool OnSelectHint(const HintObject& object, MapCanvas* overlay);
    bool OnRemoveHint(const void* formerAddress);
    // An undo or redo put `object` back (its bytes, or itself into its list):
    // the object list is taken again when it was missing, the selection kept,
    // and the segment points of a restored selected track dropped, since the
    // values they show may be gone.
    void OnRestoreHint(const TrafficObject* object);

    // Clicks at a pane pixel. Neither changes the map's selection: the left
    // click asks the document to select what was hit (unless it is empty map
    // or already selected), the right click also asks it to activate that
    // at the screen point `screen`. `sender` is the view that was clicked.
    MapHit HitTestMap(MapPoint at) const;
    void OnLeftClick(MapPoint at, DocumentObserver* sender);
    void OnRightClick(MapPoint at, ScreenPoint screen, DocumentObserver* sender);

    // Moves the From or To point by command (ID_FROM_BACK_MINUTE ...
    // ID_TO_FORWARD_MINUTE); nothing moves for other ids or when the move is
    // not permitted.
    SegmentRedraw MoveSegmentPoint(int id);
    // Draws the selected object selected over the current picture.
    void DrawSelectedObject(MapCanvas& overlay);
    // The text of status pane ID_INDICATOR_FROM, ID_INDICATOR_TO or
    // ID_INDICATOR_SPAN.
    std::string StatusPaneText(int paneId) const;

    MapPoint ToScreen(std::int32_t latitude, std::int32_t longitude) const {
        return tracksmith::ToScreen(state_, latitude, longitude);
    }

    MapViewState& State() { return state_; }
    const MapViewState& State() const { return state_; }
    const std::vector<TrafficObject*>& Objects() const { return objects_; }
    const std::vector<HitEntry>& HitList() const { return state_.hitList; }
    CTracksmithDoc& Document() { return document_; }

    // The flag that shows the category of a track kind (0 for statics).
    static std::uint32_t CategoryFlag(ObjectKind kind);

private:
    void FillObjectList();
    void DrawRun(MapCanvas& canvas, std::size_t first, std::size_t last,
                 std::vector<MapPoint>& points, std::vector<HitEntry>& hits) const;
    // Gathers the polyline in `points` and, in a drawing pass, adds the hit
    // entries to `hits`.
    void DrawObject(MapCanvas& canvas, std::size_t index, bool selected,
                    std::vector<MapPoint>& points, std::vector<HitEntry>& hits) const;
    void DrawTrack(MapCanvas& canvas, TrafficObject& object, std::int32_t index, ObjectKind kind,
                   bool selected, std::vector<MapPoint>& points, std::vector<HitEntry>& hits) const;
    void DrawStatic(MapCanvas& canvas, const TrafficObject& object, std::int32_t index,
                    bool selected, std::vector<HitEntry>& hits) const;
    void ClearSegment();

    CTracksmithDoc& document_;
    MapViewState state_;
    std::vector<TrafficObject*> objects_;
    std::int32_t paneWidth_ = 0;
    std::int32_t paneHeight_ = 0;
    std::vector<MapPoint> points_;  // the polyline being gathered, reused across passes
    SegmentCursors cursors_;        // where the From and To points were last reached
};

}  // namespace aerolane::tracksmith
