// The map pane offscreen: scroll bars, commands, hints and the printed page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <vector>

#include "tracksmith/views/map_icons.h"
#include "tracksmith/views/map_pens.h"
#include "tracksmith/views/segment_edits.h"
#include "tracksmith/views/st_graph_view.h"
#include "tracksmith/views/tests/map_test_support.h"

namespace aerolane::tracksmith {
namespace {

using testing::StaticBytes;
using testing::TestDocument;
using testing::TrackBytes;

// As in the segment tests, latitude counts metres and 152 longitude units make a metre. At the
// initial zoom of 64 m per pixel, 152 * 64 * 40 is thus 40 pixels east.
constexpr std::int32_t kAirportLat = 5'000'000;
constexpr std::int32_t kAirportLon = 100'000'000;

// Shows a real view over a document with two statics, one at the airport and one 640 m, or 10
// pixels, north of it. The tests then work through the scroll bars, commands and document, and
// read the result from the core's state or from single pixels of the picture.
class GraphViewTest : public ::testing::Test {
protected:
    GraphViewTest() {
        first_ = t_.Add(testing::kStaticList, StaticBytes(kAirportLat, kAirportLon, 1, 0));
        second_ = t_.Add(testing::kStaticList, StaticBytes(kAirportLat + 640, kAirportLon, 1, 0));
        view_ = std::make_unique<CSTGraphView>(t_.doc);
        view_->viewport()->resize(400, 300);
        // The outer size leaves room for the scroll bars and the frame, so that the viewport comes
        // out near 400 by 300.
        view_->resize(400 + view_->verticalScrollBar()->sizeHint().width() + 4,
                      300 + view_->horizontalScrollBar()->sizeHint().height() + 4);
        view_->show();
        // Lets the show and the first paint happen now, since the tests read the picture and the
        // layout at once.
        QApplication::processEvents();
        // Read back instead of assumed, because the style decides what the bars and the frame
        // really take.
        width_ = view_->viewport()->width();
        height_ = view_->viewport()->height();
    }

    TestDocument t_{kAirportLat, kAirportLon};
    TrafficObject* first_ = nullptr;
    TrafficObject* second_ = nullptr;
    // Declared after t_, so the view is destroyed while its document still exists.
    std::unique_ptr<CSTGraphView> view_;
    int width_ = 0;
    int height_ = 0;
};

// The bars count metres from the airport. For a width of 400 the page is 64 * 400 = 25600 and the
// range runs from -204800 to 179200, which is one page short of 204800 because the value marks the
// left edge. It starts at -12800, half a page left, with the airport in the centre.
TEST_F(GraphViewTest, ScrollBarsFollowTheLayout) {
    QScrollBar* h = view_->horizontalScrollBar();
    QScrollBar* v = view_->verticalScrollBar();
    EXPECT_EQ(h->minimum(), -512 * width_);
    EXPECT_EQ(h->maximum(), 512 * width_ - 64 * width_);
    EXPECT_EQ(h->pageStep(), 64 * width_);
    EXPECT_EQ(h->singleStep(), 64 * width_ / 10);
    EXPECT_EQ(h->value(), -(width_ / 2) * 64);
    EXPECT_EQ(v->value(), -(height_ / 2) * 64);
    EXPECT_TRUE(h->isEnabled());
    EXPECT_EQ(view_->Picture().size(), view_->viewport()->size());
}

TEST_F(GraphViewTest, LineStepsMoveATenthOfThePageInWholePixels) {
    QScrollBar* h = view_->horizontalScrollBar();
    const std::int32_t before = view_->Core().State().horizontal.position;
    const std::int32_t centre = view_->Core().State().centreLongitude;
    // Acts as a click on the arrow does, which goes through the view's own handling instead of
    // setting a value.
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A tenth of the page in whole pixels.
    const std::int32_t step = 64 * (width_ / 10);
    EXPECT_EQ(view_->Core().State().horizontal.position, before + step);
    EXPECT_EQ(h->value(), before + step);
    EXPECT_EQ(view_->Core().State().centreLongitude, centre + step * 152);
    h->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(h->value(), before + step - 64 * width_);
    h->triggerAction(QAbstractSlider::SliderToMinimum);  // ignored
    EXPECT_EQ(h->value(), before + step - 64 * width_);
}

TEST_F(GraphViewTest, ThumbMovesTheMapOnlyWhenReleased) {
    QScrollBar* v = view_->verticalScrollBar();
    const std::int32_t before = view_->Core().State().vertical.position;
    v->setSliderDown(true);
    // While the slider is held down, this moves the thumb but must leave the map where it is.
    v->setSliderPosition(before + 5000);
    EXPECT_EQ(view_->Core().State().vertical.position, before);
    v->setSliderDown(false);
    // The position is taken as it is, not rounded to pixels: 5000 m is 78.125 pixels at this zoom.
    EXPECT_EQ(view_->Core().State().vertical.position, before + 5000);
    EXPECT_EQ(v->value(), before + 5000);
}

TEST_F(GraphViewTest, CommandsUpdateStateAndBars) {
    QSignalSpy spy(view_.get(), &CSTGraphView::CommandStateChanged);
    // An id the view does not handle is refused, and the count below shows that it sends no signal
    // either.
    EXPECT_FALSE(view_->ExecuteCommand(32772));  // the tree's Delete
    while (view_->IsCommandEnabled(ID_VIEW_ZOOM_OUT)) {
        EXPECT_TRUE(view_->ExecuteCommand(ID_VIEW_ZOOM_OUT));
    }
    // One signal for each doubling: 128, 256, 512 and 1024.
    EXPECT_EQ(spy.count(), 4);  // 64 -> 1024
    // At 1024 m per pixel one page covers the whole range of 1024 * width, so there is nothing
    // left to scroll. One zoom in halves the page and brings the bar back.
    EXPECT_FALSE(view_->horizontalScrollBar()->isEnabled());
    view_->OnZoomIn();
    EXPECT_TRUE(view_->horizontalScrollBar()->isEnabled());
    view_->OnStaticsOff();
    EXPECT_TRUE(view_->IsCommandChecked(ID_VIEW_STATICS_OFF));
    EXPECT_FALSE(view_->IsCommandChecked(ID_VIEW_STATICS));
}

// Builds its own view, because the fixture's has already been painted when a test starts. No
// events are processed between the resizes, so the counter must still be 0 before the window is
// exposed and 1 after.
TEST(GraphViewFirstPaint, DrawsOnceAtTheSizeItFirstShowsAt) {
    TestDocument t(kAirportLat, kAirportLon);
    t.Add(testing::kStaticList, StaticBytes(kAirportLat, kAirportLon, 1, 0));
    CSTGraphView view(t.doc);
    // Shown at one size and resized twice before the first paint, as a new
    // window on its way to being maximised is.
    view.resize(160, 120);
    view.show();
    view.resize(300, 200);
    view.resize(420, 330);
    EXPECT_EQ(view.FullPasses(), 0U);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();
    EXPECT_EQ(view.FullPasses(), 1U);
    EXPECT_EQ(view.Picture().size(), view.viewport()->size());
    const MapPoint airport = view.Core().ToScreen(kAirportLat, kAirportLon);
    // The airport is in the centre of the final size, so the layout did not keep one of the
    // earlier sizes.
    EXPECT_EQ(airport.x, view.viewport()->width() / 2);
    EXPECT_NE(view.Picture().pixel(airport.x, airport.y), qRgb(255, 255, 255));
    // Once shown, a resize keeps what was drawn.
    view.resize(430, 340);
    EXPECT_EQ(view.Picture().size(), view.viewport()->size());
}

// The pixel tested is 14 above the airport, clear of the first static's icon, so it turns white
// once the second static is gone.
TEST_F(GraphViewTest, DrawsIntoThePictureAndFollowsRemoval) {
    const MapPoint p = view_->Core().ToScreen(kAirportLat + 640, kAirportLon);
    const QImage& picture = view_->Picture();
    // North icon of the second static: the nose pixel at the top centre.
    EXPECT_EQ(picture.pixel(p.x, p.y - 4), qRgb(128, 0, 0));
    ASSERT_TRUE(t_.doc.RemoveTrafficObject(second_, nullptr));
    EXPECT_EQ(view_->Core().Objects().size(), 1U);
    EXPECT_EQ(view_->Picture().pixel(p.x, p.y - 4), qRgb(255, 255, 255));
}

// Selecting changes the icon from dark red to full red, and choosing the airport node instead
// changes it back without another paint being asked for here.
TEST_F(GraphViewTest, SelectionHintDrawsTheObjectSelected) {
    const MapPoint p = view_->Core().ToScreen(kAirportLat + 640, kAirportLon);
    t_.doc.SelectTrafficObject(SelectionTarget{second_}, nullptr);
    EXPECT_EQ(view_->Core().State().selectionIndex, 1);
    EXPECT_EQ(view_->Picture().pixel(p.x, p.y - 4), qRgb(255, 0, 0));
    t_.doc.SelectTrafficObject(SelectionTarget{AirportNode{}}, nullptr);
    EXPECT_EQ(view_->Picture().pixel(p.x, p.y - 4), qRgb(128, 0, 0));
}

// With no screen resolution known, one logical pixel becomes a square of three by three printer
// pixels. Logical x therefore covers 3 * x to 3 * x + 2, and the + 1 in the checks picks the
// middle of that square.
TEST_F(GraphViewTest, PrintedPageWithUnknownResolutionUsesRatioThree) {
    view_->Core().State().screenResolution = 0;
    QImage page(2400, 3300, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&page);
        view_->PaintPage(painter, 2400, 3300, 300, 300);
    }
    // Measured for the page image and not for the screen, because the font height goes into the
    // layout and has to match what PaintPage used.
    const QFontMetrics metrics(QFont(), &page);
    const PrintLayout layout = ComputePrintLayout({2400, 3300, 300, 300}, metrics.height(), 0);
    const MapRect& box = layout.mapBoxLogical;
    const int midX = (box.left + box.right) / 2;
    const int midY = (box.top + box.bottom) / 2;
    // The crosshair's left arm, each icon pixel three printer pixels wide.
    EXPECT_EQ(page.pixel(3 * (midX - 4) + 1, 3 * midY + 1), qRgb(0, 0, 0));
    // Its centre is clear; the static standing there shows through.
    EXPECT_EQ(page.pixel(3 * midX + 1, 3 * midY + 1), qRgb(128, 0, 0));
    // The frame of the caption box at the half-inch margin.
    EXPECT_EQ(page.pixel(150, 400), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(149, 400), qRgb(255, 255, 255));
}

TEST_F(GraphViewTest, PrintsOnePageToAPrinter) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("map.pdf"));
    CSTGraphView::PreparePrinter(printer);
    EXPECT_TRUE(view_->Print(&printer));
    QFile file(dir.filePath("map.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Counts page objects by what follows the word, so that the page tree's "/Type /Pages" is left
    // out.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1);

    // A job that cannot start is not reported as printed.
    printer.setOutputFileName(dir.filePath("no_such_folder/map.pdf"));
    EXPECT_FALSE(view_->Print(&printer));
}

// Answers every selection with its own, as the object tree does.
class EchoTree final : public DocumentObserver {
public:
    explicit EchoTree(CTracksmithDoc& document) : document_(document) {
        document_.AddObserver(this);
    }
    ~EchoTree() override { document_.RemoveObserver(this); }
    EchoTree(const EchoTree&) = delete;
    EchoTree& operator=(const EchoTree&) = delete;
    void OnUpdate(DocumentObserver* /*sender*/, int hint, const HintObject& object) override {
        if (hint != HINT_SELECT_OBJECT) {
            return;
        }
        ++selections;
        // A selection without a traffic object, such as the airport node, is counted but not
        // answered.
        if (TrafficObject* target = HintTrafficObject(object)) {
            document_.SelectTrafficObject(target, this);
        }
    }
    int selections = 0;

private:
    CTracksmithDoc& document_;
};

// Adds a track whose steps are 20 pixels, or 1280 m, and one second long, and two statics on the
// same spot. The track has index 0 in the drawing order and the statics follow, so the tests
// expect 0 for a hit on the track and 1 for the first static.
class GraphViewClickTest : public ::testing::Test {
protected:
    GraphViewClickTest() {
        // A track north from the airport, samples 20 pixels apart, and two
        // statics on one spot east of it.
        TrackBytes bytes;
        bytes.Position(kAirportLat, kAirportLon + 152 * 64 * 40, 100);
        for (int i = 1; i <= 3; ++i) {
            bytes.Sample(kAirportLat + i * 20 * 64, kAirportLon + 152 * 64 * 40, 32768);
        }
        track_ = t_.Add(testing::kApproachList, bytes.End().Bytes());
        for (TrafficObject*& s : statics_) {
            s = t_.Add(testing::kStaticList,
                       StaticBytes(kAirportLat, kAirportLon + 152 * 64 * 80, 1, 0));
        }
        view_ = std::make_unique<CSTGraphView>(t_.doc);
        view_->resize(500, 400);
        view_->show();
        QApplication::processEvents();
        // Taken after the window is shown, since screen places depend on the final layout. At and
        // Pixel count from this point, with negative dy going north.
        start_ = view_->Core().ToScreen(kAirportLat, kAirportLon + 152 * 64 * 40);
    }
    QPoint At(int dx, int dy) const { return {start_.x + dx, start_.y + dy}; }
    QRgb Pixel(int dx, int dy) const { return view_->Picture().pixel(At(dx, dy)); }

    TestDocument t_{kAirportLat, kAirportLon};
    TrafficObject* track_ = nullptr;
    TrafficObject* statics_[2] = {};
    std::unique_ptr<CSTGraphView> view_;
    // Its initializer runs before the constructor body, so the tree observes the document before
    // the view exists. It is destroyed before the view and the document.
    EchoTree tree_{t_.doc};
    MapPoint start_;
};

// Follows a click from the mouse to the drawn pixels. A hit two or three pixels off the marker
// still selects the track, and moving To and back must repaint its stretch each time without
// leaving traces.
TEST_F(GraphViewClickTest, ClickSelectsThroughTheTreeAndPointsMoveInBlack) {
    QSignalSpy texts(view_.get(), &CSTGraphView::StatusTextsChanged);
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, At(2, 3));
    EXPECT_EQ(tree_.selections, 1);
    ASSERT_EQ(view_->Core().State().selectionIndex, 0);
    EXPECT_GE(texts.count(), 1);
    EXPECT_EQ(view_->StatusText(ID_INDICATOR_FROM),
              QString::fromUtf8("\u2022--: 328ft, 0.0kts, 0'0\""));
    EXPECT_EQ(view_->StatusText(ID_INDICATOR_SPAN), QString::fromUtf8("\u2022--\u2022: 0'0\""));
    EXPECT_EQ(Pixel(0, -10), qRgb(255, 255, 0));  // selected approach pen
    EXPECT_TRUE(view_->IsCommandEnabled(ID_TO_FORWARD));
    EXPECT_FALSE(view_->IsCommandEnabled(ID_TO_BACK));

    ASSERT_TRUE(view_->ExecuteCommand(ID_TO_FORWARD));
    EXPECT_EQ(Pixel(0, -10), qRgb(0, 0, 0));      // From to To in black
    EXPECT_EQ(Pixel(-1, -20), qRgb(0, 0, 0));     // the To dot
    EXPECT_EQ(Pixel(0, -30), qRgb(255, 255, 0));  // beyond To
    // The speed includes the descent from 100 m to 0: the step is sqrt(1280^2 + 100^2), about
    // 1283.9 m, in one second.
    EXPECT_EQ(view_->StatusText(ID_INDICATOR_TO),
              QString::fromUtf8("--\u2022: 0ft, 2495.3kts, 0'1\""));
    EXPECT_TRUE(view_->IsCommandEnabled(ID_TO_BACK));
    ASSERT_TRUE(view_->ExecuteCommand(ID_TO_BACK));
    // One pixel left of the line, so this sees the dot and not the track running through its
    // centre.
    EXPECT_EQ(Pixel(-1, -20), qRgb(255, 255, 255));  // the old dot's square was erased
    EXPECT_EQ(Pixel(0, -10), qRgb(255, 255, 0));

    // A click on the selected track asks nothing; empty map neither.
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, At(0, 0));
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, At(-100, 60));
    QTest::mouseClick(view_->viewport(), Qt::RightButton, {}, At(-100, 60));
    EXPECT_EQ(tree_.selections, 1);
}

// Both statics cover the spot, and the earlier one wins with either button. The second click hits
// what is already selected and asks for no new selection, hence the count of 1.
TEST_F(GraphViewClickTest, OverlappingSymbolsSelectTheEarlierDrawn) {
    const MapPoint s = view_->Core().ToScreen(kAirportLat, kAirportLon + 152 * 64 * 80);
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(view_->viewport(), i == 0 ? Qt::LeftButton : Qt::RightButton, {},
                          QPoint(s.x + 1, s.y - 1));
        EXPECT_EQ(view_->Core().State().selectionIndex, 1) << "the first static, drawn first";
    }
    EXPECT_EQ(tree_.selections, 1);
    EXPECT_EQ(view_->Picture().pixel(s.x, s.y - 4), qRgb(255, 0, 0));
}

// Answers the Track Segment dialog with a prepared form and records what the
// command showed.
class ScriptedSegmentUi final : public SegmentCommandUi {
public:
    bool AskSegment(QWidget* /*parent*/, SegmentForm& form) override {
        shown.push_back(form);
        if (!answer) {
            return false;
        }
        form = *answer;
        return true;
    }
    void ShowRefusal(QWidget* /*parent*/, const QString& text) override {
        refusals.push_back(text);
    }

    std::optional<SegmentForm> answer;
    std::vector<SegmentForm> shown;
    QStringList refusals;
};

// Counts the hints the document sends.
class HintCounter final : public DocumentObserver {
public:
    explicit HintCounter(CTracksmithDoc& document) : document_(document) {
        document_.AddObserver(this);
    }
    ~HintCounter() override { document_.RemoveObserver(this); }
    HintCounter(const HintCounter&) = delete;
    HintCounter& operator=(const HintCounter&) = delete;
    void OnUpdate(DocumentObserver* sender, int hint, const HintObject& object) override {
        if (hint == HINT_OBJECT_CHANGED) {
            changes.push_back({sender, HintTrafficObject(object)});
        }
    }
    std::vector<std::pair<DocumentObserver*, TrafficObject*>> changes;

private:
    CTracksmithDoc& document_;
};

// Sends four answers through the command and checks what each one touches: the track bytes, the
// hints, the status texts and the refusals. Only the last one may change the track, because every
// case is compared with the same bytes saved before the loop.
TEST_F(GraphViewClickTest, TrackSegmentEditsTheTrackWithoutARepaint) {
    ScriptedSegmentUi ui;
    // The view gets a plain address of a local object, so no segment command may run after this
    // test body ends.
    view_->SetSegmentCommandUi(&ui);
    HintCounter hints(t_.doc);
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, At(0, 0));
    ASSERT_EQ(view_->Core().State().selectionIndex, 0);
    // From and To on the start: nothing to edit, and nothing is asked.
    EXPECT_FALSE(view_->IsCommandEnabled(ID_EDIT_TRACK_SEGMENT));
    // Handled, and so true, although it is disabled and the dialog never opens.
    EXPECT_TRUE(view_->ExecuteCommand(ID_EDIT_TRACK_SEGMENT));
    EXPECT_TRUE(ui.shown.empty());
    ASSERT_TRUE(view_->ExecuteCommand(ID_TO_FORWARD));
    ASSERT_TRUE(view_->ExecuteCommand(ID_TO_FORWARD));
    ASSERT_TRUE(view_->IsCommandEnabled(ID_EDIT_TRACK_SEGMENT));

    const std::vector<std::uint8_t> before(track_->Data().begin(), track_->Data().end());
    // The key changes whenever the image is drawn on, so an equal key proves that there was no
    // repaint at all.
    const qint64 picture = view_->Picture().cacheKey();
    QSignalSpy texts(view_.get(), &CSTGraphView::StatusTextsChanged);
    const struct {
        const char* name;
        std::optional<SegmentForm> answer;
        bool changes;
        bool refused;
    } cases[] = {
        {"cancel", std::nullopt, false, false},
        {"OK with neither box", SegmentForm{false, 0, 100, false, 0, 1000}, false, false},
        {"a speed of zero", SegmentForm{true, kSegmentConstant, 0, true, 0, 1000}, false, true},
        {"constant speed and height",
         SegmentForm{true, kSegmentConstant, 100, true, kSegmentConstant, 1000}, true, false},
    };
    for (const auto& c : cases) {
        ui.answer = c.answer;
        ui.shown.clear();
        ui.refusals.clear();
        hints.changes.clear();
        texts.clear();
        EXPECT_TRUE(view_->ExecuteCommand(ID_EDIT_TRACK_SEGMENT)) << c.name;
        ASSERT_EQ(ui.shown.size(), 1U) << c.name;
        const std::vector<std::uint8_t> after(track_->Data().begin(), track_->Data().end());
        EXPECT_EQ(after != before, c.changes) << c.name;
        // Two hints come from the one edit that sets speed and height together, while the status
        // texts are announced once.
        EXPECT_EQ(hints.changes.size(), c.changes ? 2U : 0U) << c.name;
        EXPECT_EQ(texts.count(), c.changes ? 1 : 0) << c.name;
        EXPECT_EQ(ui.refusals.size(), c.refused ? 1 : 0) << c.name;
        // Positions never move: the picture is the one drawn before.
        EXPECT_EQ(view_->Picture().cacheKey(), picture) << c.name;
    }
    // The form was filled from the To point: 1280 m in 1 s, 0 ft.
    EXPECT_EQ(ui.shown[0].speedKnots, 2488.0);
    EXPECT_EQ(ui.shown[0].heightFeet, 0.0);
    EXPECT_EQ(ui.refusals.size(), 0);
    for (const auto& [sender, object] : hints.changes) {
        EXPECT_EQ(sender, view_.get());
        EXPECT_EQ(object, track_);
    }
    // 100 knots is about 51.44 m/s, so 2560 m take 49.8 s, which is cut to 49.
    EXPECT_EQ(view_->StatusText(ID_INDICATOR_TO),
              QString::fromUtf8("--\u2022: 1000ft, 100.0kts, 0'49\""));  // 2560 m
    // The constant height reaches the From point as well, which stood at 328 ft. Its speed stays
    // 0, as no step leads to the start.
    EXPECT_EQ(view_->StatusText(ID_INDICATOR_FROM),
              QString::fromUtf8("\u2022--: 1000ft, 0.0kts, 0'0\""));
}

// The track lasts three seconds, so the minute move puts To on its last step. A speed of -5 must
// then leave the bytes and the To text as they were.
TEST_F(GraphViewClickTest, RefusedTrackSegmentShowsWhyAndChangesNoByte) {
    ScriptedSegmentUi ui;
    view_->SetSegmentCommandUi(&ui);
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, At(0, 0));
    ASSERT_TRUE(view_->ExecuteCommand(ID_TO_FORWARD_MINUTE));
    const std::vector<std::uint8_t> before(track_->Data().begin(), track_->Data().end());
    const QString to = view_->StatusText(ID_INDICATOR_TO);
    ui.answer = SegmentForm{true, kSegmentTarget, -5, false, 0, 0};
    EXPECT_TRUE(view_->ExecuteCommand(ID_EDIT_TRACK_SEGMENT));
    ASSERT_EQ(ui.refusals.size(), 1);
    EXPECT_EQ(ui.refusals[0],
              QString::fromUtf8(SegmentEditMessage(SegmentEditError::kSpeedNotPositive).data()));
    EXPECT_EQ(std::vector<std::uint8_t>(track_->Data().begin(), track_->Data().end()), before);
    EXPECT_EQ(view_->StatusText(ID_INDICATOR_TO), to);
    // Selecting and moving the points came before this, so neither of them marks the document as
    // modified.
    EXPECT_FALSE(t_.doc.IsModified());
}

}  // namespace
}  // namespace aerolane::tracksmith

int main(int argc, char** argv) {
    // Must come before QApplication is built, because that is when Qt picks its platform plugin.
    // With offscreen the tests need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets may exist only while an application object does, which is why this program has its
    // own main.
    QApplication app(argc, argv);
    // The pens are made once for all tests, before any view draws with them.
    aerolane::tracksmith::CreateMapPens();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
