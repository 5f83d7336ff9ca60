// Scrolls and resizes of the pane show what was drawn: after each, the
// picture and the hit list are those of a fresh full pass at the same place,
// pixel for pixel, and a click hits what that pass would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "samples/generator/airport_generator.h"
#include "tracksmith/document/airport_file.h"
#include "tracksmith/views/image_canvas.h"
#include "tracksmith/views/map_icons.h"
#include "tracksmith/views/st_graph_view.h"
#include "tracksmith/views/tests/picture_diff.h"

namespace aerolane::tracksmith {
namespace {

// The picture and the hit list a fresh pass at the view's place gives.
struct FreshPass {
    QImage picture;
    MapViewCore core;
    explicit FreshPass(CSTGraphView& view) : core(view.Document()) {
        core.InitialUpdate(96);
        core.State() = view.Core().State();
        core.State().hitList.clear();
        picture = QImage(view.Picture().size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        ImageCanvas canvas(picture);
        core.DrawMap(canvas);
    }
};

using testing::DifferingPixels;

class MapReuseTest : public ::testing::Test {
protected:
    void SetUp() override { Open(2); }

    // Opens the airport and zooms in `zoomIns` times from the opening zoom.
    void Open(int zoomIns,
              const samples::AirportDescription& airport = samples::AirportWithSamples(100000,
                                                                                       17)) {
        const std::vector<std::uint8_t> bytes = samples::GenerateAirportFile(airport);
        MemorySource source(bytes);
        ReadAirportFile(source, "EDDF.st", doc_);
        view_ = std::make_unique<CSTGraphView>(doc_);
        view_->resize(643, 487);  // widths that are no multiple of ten
        view_->show();
        QApplication::processEvents();
        for (int i = 0; i < zoomIns; ++i) {
            view_->ExecuteCommand(ID_VIEW_ZOOM_IN);
        }
    }

    void ExpectFullPassPicture(const char* step) {
        const FreshPass fresh(*view_);
        EXPECT_EQ(DifferingPixels(view_->Picture(), fresh.picture), 0) << step;
        EXPECT_EQ(view_->Core().HitList(), fresh.core.HitList()) << step;
    }

    CTracksmithDoc doc_;
    std::unique_ptr<CSTGraphView> view_;
};

// From the opening zoom, where most steps are a pixel or less, to close in,
// where most are longer and many tracks cross the pane's edges.
class MapReuseAtZoomTest : public MapReuseTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { Open(GetParam()); }
};

TEST_P(MapReuseAtZoomTest, ScrollsAndResizesGiveTheFullPassPicture) {
    QScrollBar* h = view_->horizontalScrollBar();
    QScrollBar* v = view_->verticalScrollBar();
    const struct {
        const char* name;
        QScrollBar* bar;
        QAbstractSlider::SliderAction action;
    } steps[] = {
        {"right", h, QAbstractSlider::SliderSingleStepAdd},
        {"right again", h, QAbstractSlider::SliderSingleStepAdd},
        {"down", v, QAbstractSlider::SliderSingleStepAdd},
        {"left", h, QAbstractSlider::SliderSingleStepSub},
        {"left again", h, QAbstractSlider::SliderSingleStepSub},
        {"left a third time", h, QAbstractSlider::SliderSingleStepSub},
        {"up", v, QAbstractSlider::SliderSingleStepSub},
        {"up again", v, QAbstractSlider::SliderSingleStepSub},
        {"down once more", v, QAbstractSlider::SliderSingleStepAdd},
    };
    const std::size_t passes = view_->FullPasses();
    for (const auto& step : steps) {
        step.bar->triggerAction(step.action);
        ExpectFullPassPicture(step.name);
    }
    EXPECT_EQ(view_->FullPasses(), passes) << "every line step reused the picture";

    // A page step brings in a whole new pane: drawn again.
    h->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view_->FullPasses(), passes + 1);
    ExpectFullPassPicture("page");

    // Larger and smaller panes move the edges by half the change.
    for (const QSize size : {QSize(700, 520), QSize(690, 500), QSize(600, 450)}) {
        view_->resize(size);
        QApplication::processEvents();
        ExpectFullPassPicture("resize");
    }
    EXPECT_EQ(view_->FullPasses(), passes + 1);
}

INSTANTIATE_TEST_SUITE_P(ZoomIns, MapReuseAtZoomTest, ::testing::Values(0, 2, 5));

// Close in, the steps from the points just off the left and top edges run
// hundreds of pixels into the pane, and many long tracks cross its edges:
// only the tiles along those steps are drawn again, not whole columns or
// rows, so a line scroll still keeps most of the picture.
class MapReuseLongStepsTest : public MapReuseTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { Open(GetParam(), samples::LargeAirport(400, 7)); }
};

TEST_P(MapReuseLongStepsTest, LineScrollsKeepThePictureAndMatchTheFullPass) {
    QScrollBar* h = view_->horizontalScrollBar();
    QScrollBar* v = view_->verticalScrollBar();
    const struct {
        const char* name;
        QScrollBar* bar;
        QAbstractSlider::SliderAction action;
    } steps[] = {
        {"right", h, QAbstractSlider::SliderSingleStepAdd},
        {"down", v, QAbstractSlider::SliderSingleStepAdd},
        {"left", h, QAbstractSlider::SliderSingleStepSub},
        {"left again", h, QAbstractSlider::SliderSingleStepSub},
        {"up", v, QAbstractSlider::SliderSingleStepSub},
        {"up again", v, QAbstractSlider::SliderSingleStepSub},
    };
    const std::size_t passes = view_->FullPasses();
    for (const auto& step : steps) {
        step.bar->triggerAction(step.action);
        ExpectFullPassPicture(step.name);
    }
    EXPECT_EQ(view_->FullPasses(), passes) << "every line step reused the picture";
}

INSTANTIATE_TEST_SUITE_P(ZoomIns, MapReuseLongStepsTest, ::testing::Values(0, 2, 3, 4));

TEST_F(MapReuseTest, AZoomOrAChangeFromElsewhereDrawsAgain) {
    const std::size_t passes = view_->FullPasses();
    view_->ExecuteCommand(ID_VIEW_ZOOM_OUT);
    EXPECT_EQ(view_->FullPasses(), passes + 1);
    // A property change may have moved an object: the next scroll draws all.
    doc_.NotifyChange(nullptr, HINT_OBJECT_CHANGED, view_->Core().Objects()[0]);
    view_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view_->FullPasses(), passes + 2);
    view_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view_->FullPasses(), passes + 2);
    ExpectFullPassPicture("after the change");
}

// When a line step's strips and edges reach most objects of a large airport
// (here in a small pane), drawing them again near their tiles one by one
// costs more than a full pass: the scroll draws everything. On a larger pane
// the same step reaches few of them and keeps the picture.
TEST_F(MapReuseTest, ALineScrollReachingMostObjectsDrawsEverythingAgain) {
    Open(0, samples::LargeAirport(6000, 7));
    QScrollBar* h = view_->horizontalScrollBar();
    std::size_t passes = view_->FullPasses();
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view_->FullPasses(), passes + 1) << "at the pane's size";
    ExpectFullPassPicture("at the pane's size");

    // On a larger pane the strip is a smaller part of the airport.
    view_->resize(1920, 1080);
    QApplication::processEvents();
    passes = view_->FullPasses();
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view_->FullPasses(), passes) << "larger";
    ExpectFullPassPicture("larger");
}

// The selected track is drawn last, over the others, in the strips too; a
// removal changes the list the boxes were filed by.
TEST_F(MapReuseTest, ScrollsAfterASelectionAndARemovalGiveTheFullPassPicture) {
    QScrollBar* h = view_->horizontalScrollBar();
    QScrollBar* v = view_->verticalScrollBar();
    const std::vector<TrafficObject*>& objects = view_->Core().Objects();
    // A track in the middle of the list, so that later objects are drawn
    // over it in a full pass but not once it is selected.
    TrafficObject* track = nullptr;
    for (std::size_t i = objects.size() / 2; i < objects.size() && track == nullptr; ++i) {
        if (ObjectKindOf(objects[i]->SlotEntry(), objects[i]->ListIndex()) != ObjectKind::kStatic) {
            track = objects[i];
        }
    }
    ASSERT_NE(track, nullptr);
    doc_.SelectTrafficObject(SelectionTarget{track}, nullptr);
    ASSERT_GE(view_->Core().State().selectionIndex, 0);
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ExpectFullPassPicture("right, selected");
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ExpectFullPassPicture("down, selected");

    ASSERT_TRUE(doc_.RemoveTrafficObject(objects.front(), nullptr));
    for (const auto action :
         {QAbstractSlider::SliderSingleStepSub, QAbstractSlider::SliderSingleStepAdd}) {
        const std::size_t passes = view_->FullPasses();
        h->triggerAction(action);
        ExpectFullPassPicture("after the removal");
        EXPECT_EQ(view_->FullPasses(), passes);
    }
}

TEST_F(MapReuseTest, ClicksAfterAScrollHitWhatTheFullPassWould) {
    view_->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    view_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    const FreshPass fresh(*view_);
    // Every pixel of the pane hits the same object, or nothing, as the
    // fresh pass's hit list says.
    int objectsHit = 0;
    for (int y = 0; y < view_->Picture().height(); ++y) {
        for (int x = 0; x < view_->Picture().width(); ++x) {
            const MapHit hit = view_->Core().HitTestMap({x, y});
            ASSERT_EQ(hit.index, fresh.core.HitTestMap({x, y}).index) << x << "," << y;
            objectsHit += hit.index >= 0 ? 1 : 0;
        }
    }
    EXPECT_GT(objectsHit, 1000);

    // A click on a symbol selects the object that pass would.
    const HitEntry* target = nullptr;
    for (const HitEntry& entry : fresh.core.HitList()) {
        if (entry.index >= 0 && entry.left >= 0 && entry.top >= 0 &&
            entry.left + 9 < view_->Picture().width() &&
            entry.top + 9 < view_->Picture().height()) {
            target = &entry;
            break;
        }
    }
    ASSERT_NE(target, nullptr);
    const MapPoint at{target->left + 4, target->top + 4};
    const std::int32_t expected = fresh.core.HitTestMap(at).index;
    // No tree answers here, so the selection comes straight from the hint.
    TrafficObject* selected = nullptr;
    struct Catch final : DocumentObserver {
        TrafficObject** out;
        explicit Catch(TrafficObject** o) : out(o) {}
        void OnUpdate(DocumentObserver* /*sender*/, int hint, const HintObject& object) override {
            if (hint == HINT_SELECT_OBJECT) {
                *out = HintTrafficObject(object);
            }
        }
    } catcher(&selected);
    doc_.AddObserver(&catcher);
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, QPoint(at.x, at.y));
    doc_.RemoveObserver(&catcher);
    ASSERT_GE(expected, 0);
    EXPECT_EQ(selected, view_->Core().Objects()[static_cast<std::size_t>(expected)]);
}

// When an object taken again in the fold gives more or fewer entries than
// the old list held for it (here the old list is given one more or one
// fewer), the list is built anew: still every entry of the full pass, in its
// order.
TEST_F(MapReuseTest, AChangedCountOfEntriesStillGivesTheFullPassHitList) {
    for (const bool more : {true, false}) {
        Open(0);
        MapViewCore& core = view_->Core();
        const MapExtents extents = MeasureExtents(core.Objects(), doc_.Header().longitude);
        const MapExtentIndex index(extents.objects);
        const DrawnView drawn = DrawnViewOf(core);
        ASSERT_TRUE(core.Scroll(MapAxis::kHorizontal, ScrollRequest::kLineForward));
        const MapReusePlan plan = PlanMapReuse(drawn, core, extents, index);
        ASSERT_FALSE(plan.full);
        // An entry in the fold, of an object with more than one.
        std::vector<HitEntry>& list = core.State().hitList;
        const auto inFold = [&](std::size_t i) {
            const std::int64_t centre = std::int64_t{list[i].left} - plan.dx + kIconHalf;
            const bool several = (i > 0 && list[i - 1].index == list[i].index) ||
                                 (i + 1 < list.size() && list[i + 1].index == list[i].index);
            return list[i].index >= 0 && several && centre >= plan.foldX.first - 1 &&
                   centre <= plan.foldX.last + 1;
        };
        std::size_t at = 0;
        while (at < list.size() && !inFold(at)) {
            ++at;
        }
        ASSERT_LT(at, list.size());
        const auto where = list.begin() + static_cast<std::ptrdiff_t>(at);
        if (more) {
            list.insert(where, *where);
        } else {
            // A neighbour of the entry in the fold, which keeps it there.
            const bool before = at > 0 && list[at - 1].index == list[at].index;
            list.erase(before ? where - 1 : where + 1);
        }
        ShiftHitList(core, plan);
        const FreshPass fresh(*view_);
        EXPECT_EQ(core.HitList(), fresh.core.HitList()) << (more ? "one more" : "one fewer");
    }
}

}  // namespace
}  // namespace aerolane::tracksmith
