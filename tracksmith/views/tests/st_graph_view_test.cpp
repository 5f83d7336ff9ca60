// The map pane offscreen: scroll bars, commands, hints and the printed page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "tracksmith/views/map_icons.h"
#include "tracksmith/views/map_pens.h"
#include "tracksmith/views/st_graph_view.h"
#include "tracksmith/views/tests/map_test_support.h"

namespace aerolane::tracksmith {
namespace {

using testing::StaticBytes;
using testing::TestDocument;

constexpr std::int32_t kAirportLat = 5'000'000;
constexpr std::int32_t kAirportLon = 100'000'000;

class GraphViewTest : public ::testing::Test {
protected:
    GraphViewTest() {
        first_ = t_.Add(testing::kStaticList, StaticBytes(kAirportLat, kAirportLon, 1, 0));
        second_ = t_.Add(testing::kStaticList, StaticBytes(kAirportLat + 640, kAirportLon, 1, 0));
        view_ = std::make_unique<CSTGraphView>(t_.doc);
        view_->viewport()->resize(400, 300);
        view_->resize(400 + view_->verticalScrollBar()->sizeHint().width() + 4,
                      300 + view_->horizontalScrollBar()->sizeHint().height() + 4);
        view_->show();
        QApplication::processEvents();
        width_ = view_->viewport()->width();
        height_ = view_->viewport()->height();
    }

    TestDocument t_{kAirportLat, kAirportLon};
    TrafficObject* first_ = nullptr;
    TrafficObject* second_ = nullptr;
    std::unique_ptr<CSTGraphView> view_;
    int width_ = 0;
    int height_ = 0;
};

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

TEST_F(GraphViewTest, LineStepsMoveATenthOfThePage) {
    QScrollBar* h = view_->horizontalScrollBar();
    const std::int32_t before = view_->Core().State().horizontal.position;
    const std::int32_t centre = view_->Core().State().centreLongitude;
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const std::int32_t step = 64 * width_ / 10;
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
    v->setSliderPosition(before + 5000);
    EXPECT_EQ(view_->Core().State().vertical.position, before);
    v->setSliderDown(false);
    EXPECT_EQ(view_->Core().State().vertical.position, before + 5000);
    EXPECT_EQ(v->value(), before + 5000);
}

TEST_F(GraphViewTest, CommandsUpdateStateAndBars) {
    QSignalSpy spy(view_.get(), &CSTGraphView::CommandStateChanged);
    EXPECT_FALSE(view_->ExecuteCommand(32772));  // the tree's Delete
    while (view_->IsCommandEnabled(ID_VIEW_ZOOM_OUT)) {
        EXPECT_TRUE(view_->ExecuteCommand(ID_VIEW_ZOOM_OUT));
    }
    EXPECT_EQ(spy.count(), 4);  // 64 -> 1024
    EXPECT_FALSE(view_->horizontalScrollBar()->isEnabled());
    view_->OnZoomIn();
    EXPECT_TRUE(view_->horizontalScrollBar()->isEnabled());
    view_->OnStaticsOff();
    EXPECT_TRUE(view_->IsCommandChecked(ID_VIEW_STATICS_OFF));
    EXPECT_FALSE(view_->IsCommandChecked(ID_VIEW_STATICS));
}

TEST_F(GraphViewTest, DrawsIntoThePictureAndFollowsRemoval) {
    const MapPoint p = view_->Core().ToScreen(kAirportLat + 640, kAirportLon);
    const QImage& picture = view_->Picture();
    // North icon of the second static: the nose pixel at the top centre.
    EXPECT_EQ(picture.pixel(p.x, p.y - 4), qRgb(128, 0, 0));
    ASSERT_TRUE(t_.doc.RemoveTrafficObject(second_, nullptr));
    EXPECT_EQ(view_->Core().Objects().size(), 1U);
    EXPECT_EQ(view_->Picture().pixel(p.x, p.y - 4), qRgb(255, 255, 255));
}

TEST_F(GraphViewTest, SelectionHintDrawsTheObjectSelected) {
    const MapPoint p = view_->Core().ToScreen(kAirportLat + 640, kAirportLon);
    t_.doc.SelectTrafficObject(SelectionTarget{second_}, nullptr);
    EXPECT_EQ(view_->Core().State().selectionIndex, 1);
    EXPECT_EQ(view_->Picture().pixel(p.x, p.y - 4), qRgb(255, 0, 0));
    t_.doc.SelectTrafficObject(SelectionTarget{AirportNode{}}, nullptr);
    EXPECT_EQ(view_->Picture().pixel(p.x, p.y - 4), qRgb(128, 0, 0));
}

TEST_F(GraphViewTest, PrintedPageWithUnknownResolutionUsesRatioThree) {
    view_->Core().State().screenResolution = 0;
    QImage page(2400, 3300, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        view_->PaintPage(painter, 2400, 3300, 300, 300);
    }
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
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1);

    // A job that cannot start is not reported as printed.
    printer.setOutputFileName(dir.filePath("no_such_folder/map.pdf"));
    EXPECT_FALSE(view_->Print(&printer));
}

}  // namespace
}  // namespace aerolane::tracksmith

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    aerolane::tracksmith::CreateMapPens();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
