// Clicks on the map and the selection and removal hints: the map asks the
// document, the tree answers with its own selection, and only that hint
// changes what the map shows selected.
#include <gtest/gtest.h>

#include <vector>

#include "tracksmith/commands/command_ids.h"
#include "tracksmith/views/map_view_core.h"
#include "tracksmith/views/tests/map_test_support.h"

namespace aerolane::tracksmith {
namespace {

using testing::RecordingCanvas;
using testing::StaticBytes;
using testing::TestDocument;
using testing::TrackBytes;

constexpr std::int32_t kAirportLat = 5'000'000;
constexpr std::int32_t kAirportLon = 100'000'000;

// The map pane as the document sees it: hints go to the core.
class MapObserver final : public DocumentObserver {
public:
    explicit MapObserver(MapViewCore& core) : core_(core) {}
    void OnUpdate(DocumentObserver* /*sender*/, int hint, const HintObject& object) override {
        if (hint == HINT_SELECT_OBJECT) {
            core_.OnSelectHint(object, nullptr);
        } else if (const auto* removed = std::get_if<RemovedObject>(&object)) {
            core_.OnRemoveHint(removed->formerAddress);
        }
    }

private:
    MapViewCore& core_;
};

// The object tree: answers every selection with its own, as its node
// selection does.
class TreeObserver final : public DocumentObserver {
public:
    explicit TreeObserver(CTracksmithDoc& document) : document_(document) {}
    void OnUpdate(DocumentObserver* sender, int hint, const HintObject& object) override {
        hints.push_back({sender, hint});
        if (hint == HINT_SELECT_OBJECT) {
            if (TrafficObject* target = HintTrafficObject(object)) {
                document_.SelectTrafficObject(target, this);
            } else if (std::holds_alternative<AirportNode>(object)) {
                document_.SelectTrafficObject(AirportNode{}, this);
            }
        }
    }
    struct Received {
        DocumentObserver* sender;
        int hint;
    };
    std::vector<Received> hints;

private:
    CTracksmithDoc& document_;
};

class MapSelectionTest : public ::testing::Test {
protected:
    void Open() {
        core_.InitialUpdate(96);
        core_.LayOut(800, 600);
        t_.doc.AddObserver(&map_);
        t_.doc.AddObserver(&tree_);
        RecordingCanvas canvas;
        core_.DrawMap(canvas);
    }
    ~MapSelectionTest() override {
        t_.doc.RemoveObserver(&tree_);
        t_.doc.RemoveObserver(&map_);
    }
    MapPoint Airport() const { return core_.ToScreen(kAirportLat, kAirportLon); }

    TestDocument t_{kAirportLat, kAirportLon};
    MapViewCore core_{t_.doc};
    MapObserver map_{core_};
    TreeObserver tree_{t_.doc};
};

TEST_F(MapSelectionTest, HitTestFindsTheEarliestDrawnSquare) {
    // Both statics and the track's start stand 64 m north of the airport.
    TrafficObject* first =
        t_.Add(testing::kStaticList, StaticBytes(kAirportLat + 640, kAirportLon, 1, 0));
    TrafficObject* second =
        t_.Add(testing::kStaticList, StaticBytes(kAirportLat + 640, kAirportLon, 1, 0));
    TrafficObject* track =
        t_.Add(testing::kApproachList, TrackBytes()
                                           .Position(kAirportLat + 640, kAirportLon)
                                           .Sample(kAirportLat + 6400, kAirportLon)
                                           .End()
                                           .Bytes());
    Open();
    const MapPoint a = Airport();
    const MapPoint s = {a.x, a.y - 10};
    const struct {
        const char* name;
        MapPoint at;
        std::int32_t index;
        SelectionTarget target;
    } cases[] = {
        {"airport centre", a, kAirportHitIndex, AirportNode{}},
        {"airport square's far corner", {a.x + 4, a.y + 4}, kAirportHitIndex, AirportNode{}},
        {"just outside the airport", {a.x + 5, a.y}, kNoSelection, AirportNode{}},
        // The track (list 0) is drawn before the statics (list 2).
        {"track over two statics", s, 0, track},
        {"empty map", {a.x + 300, a.y + 200}, kNoSelection, AirportNode{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MapHit hit = core_.HitTestMap(c.at);
        EXPECT_EQ(hit.index, c.index);
        if (hit.Found()) {
            EXPECT_EQ(hit.target, c.target);
        }
    }
    // Without the track, the static drawn first wins.
    core_.State().viewFlags &= ~kShowApproaches;
    RecordingCanvas canvas;
    core_.DrawMap(canvas);
    EXPECT_EQ(core_.HitTestMap(s).target, SelectionTarget{first});
    (void)second;
}

TEST_F(MapSelectionTest, LeftClickSelectsThroughTheTree) {
    TrafficObject* first =
        t_.Add(testing::kStaticList, StaticBytes(kAirportLat + 640, kAirportLon, 1, 0));
    TrafficObject* second =
        t_.Add(testing::kStaticList, StaticBytes(kAirportLat + 640, kAirportLon, 1, 0));
    Open();
    const MapPoint s = {Airport().x, Airport().y - 10};

    core_.OnLeftClick(s, &map_);
    // The map asked the document; the tree heard it from the map and
    // answered; its answer is what selected the static on the map.
    ASSERT_EQ(tree_.hints.size(), 1U);
    EXPECT_EQ(tree_.hints[0].sender, &map_);
    EXPECT_EQ(core_.State().selectionIndex, 0);
    // Clicking again on the selected object (the later-drawn one is under
    // it, never reached) asks nothing.
    core_.OnLeftClick(s, &map_);
    EXPECT_EQ(tree_.hints.size(), 1U);
    // Empty map does nothing, left or right.
    core_.OnLeftClick({Airport().x + 300, Airport().y}, &map_);
    core_.OnRightClick({Airport().x + 300, Airport().y}, {}, &map_);
    EXPECT_EQ(tree_.hints.size(), 1U);
    EXPECT_EQ(core_.State().selectionIndex, 0);
    // The airport: selects the tree's root, the map drops its selection.
    core_.OnLeftClick(Airport(), &map_);
    EXPECT_EQ(tree_.hints.size(), 2U);
    EXPECT_EQ(core_.State().selectionIndex, kNoSelection);
    // A right click selects as well before it activates.
    RecordingCanvas canvas;
    core_.DrawMap(canvas);
    core_.OnRightClick(s, {10, 20}, &map_);
    EXPECT_EQ(core_.State().selectionIndex, 0);
    EXPECT_EQ(tree_.hints.size(), 3U);
    core_.OnRightClick(s, {10, 20}, &map_);  // already selected: only the menu
    EXPECT_EQ(tree_.hints.size(), 3U);
    (void)first;
    (void)second;
}

TEST_F(MapSelectionTest, SelectionRaisesAHiddenDensityJustEnough) {
    const struct {
        std::uint32_t mask;
        std::uint32_t densityBefore;
        std::uint32_t densityAfter;
        bool repaint;
    } cases[] = {
        {1, 0, 1, true}, {2, 0, 3, true}, {4, 0, 7, true},  {4, 3, 7, true},
        {2, 1, 3, true}, {6, 1, 7, true}, {2, 3, 3, false}, {1, 7, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mask " << c.mask << " density " << c.densityBefore);
        TestDocument t{kAirportLat, kAirportLon};
        TrafficObject* object = t.Add(testing::kStaticList, StaticBytes(1, 2, c.mask, 0));
        MapViewCore core(t.doc);
        core.InitialUpdate(96);
        core.State().viewFlags = kShowTakeoffs | c.densityBefore;
        EXPECT_EQ(core.OnSelectHint(HintObject{object}, nullptr), c.repaint);
        EXPECT_EQ(core.State().viewFlags, kShowTakeoffs | c.densityAfter);
    }
}

TEST_F(MapSelectionTest, SelectionShowsOnlyTheHiddenCategory) {
    const struct {
        int list;
        std::uint32_t category;
    } cases[] = {
        {testing::kApproachList, kShowApproaches},
        {testing::kTakeoffList, kShowTakeoffs},
        {testing::kGroundList, kShowGround},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        TestDocument t{kAirportLat, kAirportLon};
        TrafficObject* track =
            t.Add(c.list, TrackBytes().Position(kAirportLat, kAirportLon).End().Bytes());
        MapViewCore core(t.doc);
        core.InitialUpdate(96);
        core.LayOut(800, 600);
        core.State().viewFlags = 0;
        RecordingCanvas overlay;
        EXPECT_TRUE(core.OnSelectHint(HintObject{track}, &overlay));
        EXPECT_EQ(core.State().viewFlags, c.category | kFromCanAdvance | kToCanAdvance);
        EXPECT_TRUE(overlay.icons.empty());  // the repaint draws it
        // Shown already: drawn selected on the overlay, no repaint.
        EXPECT_FALSE(core.OnSelectHint(HintObject{track}, &overlay));
        EXPECT_FALSE(overlay.icons.empty());
    }
}

TEST_F(MapSelectionTest, RemovalBeforeAndAtTheSelection) {
    TrafficObject* before =
        t_.Add(testing::kApproachList, TrackBytes().Position(1, 2).End().Bytes());
    TrafficObject* track =
        t_.Add(testing::kApproachList,
               TrackBytes().Position(3, 4).Sample(5, 6).Sample(7, 8).End().Bytes());
    Open();
    t_.doc.SelectTrafficObject(track, &tree_);
    ASSERT_EQ(core_.State().selectionIndex, 1);
    core_.MoveSegmentPoint(ID_TO_FORWARD);
    const SegmentPoint to = core_.State().toPoint;

    // Before the selection: the same track stays selected with its points.
    EXPECT_TRUE(core_.OnRemoveHint(before));
    EXPECT_EQ(core_.State().selectionIndex, 0);
    EXPECT_EQ(core_.State().toPoint.block, to.block);
    EXPECT_TRUE(core_.MoveSegmentPoint(ID_TO_FORWARD).moved);
    EXPECT_EQ(core_.State().toPoint.block, track->Data().data() + 40 + 48);

    // At the selection: nothing selected, no points, no moves.
    EXPECT_TRUE(core_.OnRemoveHint(track));
    EXPECT_EQ(core_.State().selectionIndex, kNoSelection);
    EXPECT_EQ(core_.State().fromPoint.block, nullptr);
    EXPECT_EQ(core_.State().toPoint.block, nullptr);
    EXPECT_EQ(core_.State().viewFlags & kSegmentMoveFlags, 0U);
    EXPECT_FALSE(core_.IsCommandEnabled(ID_TO_BACK));
    EXPECT_EQ(core_.StatusPaneText(ID_INDICATOR_TO), "--\u2022:");
}

TEST_F(MapSelectionTest, RestoredObjectsComeBackAroundTheSelection) {
    TrafficObject* before =
        t_.Add(testing::kApproachList, TrackBytes().Position(1, 2).End().Bytes());
    TrafficObject* track =
        t_.Add(testing::kApproachList,
               TrackBytes().Position(3, 4).Sample(5, 6).Sample(7, 8).End().Bytes());
    Open();
    t_.doc.SelectTrafficObject(track, &tree_);
    core_.MoveSegmentPoint(ID_TO_FORWARD);
    const SegmentPoint to = core_.State().toPoint;
    ASSERT_NE(to.block, nullptr);
    // The map forgets `before` while the document keeps it, as after a
    // removal that an undo puts back.
    ASSERT_TRUE(core_.OnRemoveHint(before));

    // Another object back: the list again, the same track selected with its
    // points.
    core_.OnRestoreHint(before);
    ASSERT_EQ(core_.Objects().size(), 2U);
    EXPECT_EQ(core_.Objects()[0], before);
    EXPECT_EQ(core_.State().selectionIndex, 1);
    EXPECT_EQ(core_.State().toPoint.block, to.block);

    // The selected track's own bytes back: its points may show what is gone.
    core_.OnRestoreHint(track);
    EXPECT_EQ(core_.State().selectionIndex, 1);
    EXPECT_EQ(core_.State().toPoint.block, nullptr);
    EXPECT_FALSE(core_.IsCommandEnabled(ID_TO_BACK));
}

}  // namespace
}  // namespace aerolane::tracksmith
