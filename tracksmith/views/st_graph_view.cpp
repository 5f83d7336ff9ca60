/*
 * Keeps the map as an off-screen image that paintEvent copies to the viewport, and tries to redraw
 * as little of it as it can. A scroll, or a resize of a map already shown, goes through
 * UpdatePicture, which shifts the old image and redraws the rectangles the plan names, or falls
 * back on a full pass. Selection changes and segment moves draw straight onto the image. drawn_
 * records the view the image was drawn for and extents_ the measured objects; document changes
 * drop or outdate them, so that a later update does not build on old pixels. The map state lives
 * in core_, and the scroll bars mirror it.
 */
#include "tracksmith/views/st_graph_view.h"

#include <QAbstractPrintDialog>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <utility>

#include "tracksmith/views/image_canvas.h"
#include "tracksmith/views/painter_canvas.h"
#include "tracksmith/views/pixel_blocks.h"
#include "tracksmith/views/segment_command.h"

namespace aerolane::tracksmith {
namespace {

ScrollRequest RequestOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return ScrollRequest::kLineBack;
        case QAbstractSlider::SliderSingleStepAdd:
            return ScrollRequest::kLineForward;
        case QAbstractSlider::SliderPageStepSub:
            return ScrollRequest::kPageBack;
        case QAbstractSlider::SliderPageStepAdd:
            return ScrollRequest::kPageForward;
        // OnScrollAction drops slider moves while the thumb is held, so a move that gets here
        // stands for a finished one.
        case QAbstractSlider::SliderMove:
            return ScrollRequest::kThumbReleased;
        default:
            return ScrollRequest::kIgnored;
    }
}

// The stride is counted in pixels, not bytes: a 32-bit row of 3200 bytes gives 800. bits()
// detaches an image that shares its data, so callers that just read should take the const overload
// below.
PixelRows RowsOf(QImage& image) {
    return {reinterpret_cast<std::uint32_t*>(image.bits()),
            image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb)), image.width(),
            image.height()};
}

ConstPixelRows RowsOf(const QImage& image) {
    return {reinterpret_cast<const std::uint32_t*>(image.constBits()),
            image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb)), image.width(),
            image.height()};
}

// Qt's range ends where the last page starts: an axis from 0 to 1000 with a page of 200 ends at
// 800. When everything is visible the range shrinks to the minimum and the bar is disabled. The
// range is set before the value because Qt clamps a value to the range in force. Steps are kept at
// 1 or more, since a page of 5 would give 5 / 10 = 0.
void ApplyAxis(QScrollBar& bar, const ScrollAxis& axis) {
    const bool allVisible = axis.AllVisible();
    const int upper = allVisible ? axis.minimum : axis.maximum - axis.page;
    bar.setRange(axis.minimum, upper);
    bar.setPageStep(std::max(axis.page, 1));
    bar.setSingleStep(std::max(axis.page / 10, 1));
    bar.setValue(axis.position);
    bar.setSliderPosition(axis.position);
    bar.setEnabled(!allVisible);
}

}  // namespace

CSTGraphView::CSTGraphView(CTracksmithDoc& document, QWidget* parent)
    : QAbstractScrollArea(parent), core_(document) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        // The map follows the thumb only when it is released.
        bar->setTracking(false);
    }
    // actionTriggered comes before the bar takes its new value, which lets the handler put the
    // map's position in place of the bar's.
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(MapAxis::kHorizontal, action); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(MapAxis::kVertical, action); });
    // paintEvent covers the whole exposed area with the picture, so Qt need not clear the
    // background first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    const int resolution = logicalDpiX();
    core_.InitialUpdate(resolution > 0 ? resolution : 0);
    document.AddObserver(this);
}

CSTGraphView::~CSTGraphView() {
    core_.Document().RemoveObserver(this);
}

// True means that the command belongs to the map, even when it is disabled or changes nothing. The
// two segment branches return early and send their own signals.
bool CSTGraphView::ExecuteCommand(int id) {
    if (!core_.HandlesCommand(id)) {
        return false;
    }
    if (SegmentMoveOf(id)) {
        MoveSegmentPoint(id);
        return true;
    }
    if (id == ID_EDIT_TRACK_SEGMENT) {
        if (core_.IsCommandEnabled(id)) {
            RunTrackSegment();
        }
        return true;
    }
    if (core_.ExecuteCommand(id)) {
        SyncScrollBars();
        RepaintMap();
    }
    emit CommandStateChanged();
    return true;
}

// OnScrollAction returns at once while syncing_ is set, so positions written from the core are not
// taken for a scroll by the user.
void CSTGraphView::SyncScrollBars() {
    syncing_ = true;
    ApplyAxis(*horizontalScrollBar(), core_.State().horizontal);
    ApplyAxis(*verticalScrollBar(), core_.State().vertical);
    syncing_ = false;
}

void CSTGraphView::OnScrollAction(MapAxis axis, int action) {
    if (syncing_) {
        return;
    }
    QScrollBar* bar = axis == MapAxis::kHorizontal ? horizontalScrollBar() : verticalScrollBar();
    if (action == QAbstractSlider::SliderMove && bar->isSliderDown()) {
        return;  // the thumb is being dragged
    }
    // Qt has already moved sliderPosition by the time the action is signalled, while value() is
    // still the old one, so the position is what the core is given.
    const bool moved = core_.Scroll(axis, RequestOf(action), bar->sliderPosition());
    const ScrollAxis& state =
        axis == MapAxis::kHorizontal ? core_.State().horizontal : core_.State().vertical;
    // Replaces the slider's own step with the map's.
    bar->setSliderPosition(state.position);
    if (moved) {
        UpdatePicture();
    }
}

// Left empty because the bars' values follow the core: the picture is moved by UpdatePicture, not
// by the scroll area.
void CSTGraphView::scrollContentsBy(int dx, int dy) {
    (void)dx;
    (void)dy;
}

void CSTGraphView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const QSize size = viewport()->size();
    // A minimised or empty pane keeps its last layout and picture.
    if (window()->isMinimized() || size.isEmpty()) {
        return;
    }
    core_.LayOut(size.width(), size.height());
    SyncScrollBars();
    // Nothing shown yet: the first paint draws the map, once, at the size the
    // pane has by then (a new window is resized more than once on its way to
    // being maximised).
    if (picture_.isNull()) {
        viewport()->update();
        return;
    }
    UpdatePicture();
}

// The full pass. The image is sized in device pixels, so a viewport of 400 x 300 at ratio 1.5 gets
// 600 x 450, and it is allocated again only when that size changes.
void CSTGraphView::RenderPicture() {
    const qreal ratio = viewport()->devicePixelRatioF();
    const QSize size = viewport()->size() * ratio;
    if (picture_.size() != size) {
        picture_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    }
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(Qt::white);
    splitPass_.Draw(core_, picture_, QThread::idealThreadCount());
    ++fullPasses_;
    // Pictures at other pixel ratios are drawn whole each time.
    if (ratio == 1.0) {
        drawn_ = DrawnViewOf(core_);
        // prepareQueued_ keeps a single call pending however many full passes run before the event
        // loop gets to it.
        if (!prepareQueued_ && (extentsStale_ || next_.size() != size)) {
            // Once the picture is shown, while the user has yet to scroll.
            prepareQueued_ = true;
            QTimer::singleShot(0, this, [this] { PrepareReuse(); });
        }
    } else {
        drawn_.reset();
    }
}

// Does the measuring and allocating that the next scroll would otherwise pay for. The pane may
// have changed since this was queued, so sizes are checked against picture_ as it is now.
void CSTGraphView::PrepareReuse() {
    prepareQueued_ = false;
    if (picture_.isNull()) {
        return;
    }
    MeasureIfStale();
    const auto fits = [&](const QImage& image) {
        return image.size() == picture_.size() && image.format() == picture_.format();
    };
    if (!fits(next_)) {
        next_ = QImage(picture_.size(), picture_.format());
        next_.fill(Qt::white);  // touches its pages now rather than at the scroll
    }
    if (!fits(redrawn_)) {
        redrawn_ = QImage(picture_.size(), picture_.format());
        redrawn_.fill(Qt::white);
    }
}

// The flag covers changes that keep the number of objects; the count also catches a list that grew
// or shrank without it. The index is built from the new extents, so the two are replaced together.
void CSTGraphView::MeasureIfStale() {
    if (extentsStale_ || extents_.objects.size() != core_.Objects().size()) {
        extents_ = MeasureExtents(core_.Objects(), core_.Document().Header().longitude);
        index_ = MapExtentIndex(extents_.objects);
        extentsStale_ = false;
    }
}

// Redraws into redrawn_, shifts picture_ into next_, lays the redrawn rectangles over it and
// swaps. Each fallback to a full pass comes before the swap, so picture_ stays whole until its
// replacement is complete.
void CSTGraphView::UpdatePicture() {
    // The pixel copies below take 32-bit pixels, as RenderPicture makes them.
    if (!drawn_ || picture_.isNull() || picture_.depth() != 32 ||
        viewport()->devicePixelRatioF() != 1.0) {
        RepaintMap();
        return;
    }
    MeasureIfStale();
    const MapReusePlan plan = PlanMapReuse(*drawn_, core_, extents_, index_);
    if (plan.full) {
        RepaintMap();
        return;
    }
    // The pictures a scroll draws on are kept from one to the next, at the
    // pane's size: a scroll allocates nothing.
    const QSize size(core_.PaneWidth(), core_.PaneHeight());
    const auto fit = [&](QImage& image) {
        if (image.size() != size || image.format() != picture_.format()) {
            image = QImage(size, picture_.format());
        }
    };
    fit(next_);
    fit(redrawn_);
    // Only the pixels in the rectangles are copied from redrawn_, so only
    // they start white.
    FillRects(RowsOf(redrawn_), plan.redraw, qRgb(255, 255, 255));
    bool exact = false;
    {
        // The scope closes the canvas before the pixels of redrawn_ are read below.
        ImageCanvas canvas(redrawn_);
        exact = DrawMapRegions(core_, extents_, plan, canvas);
    }
    if (!exact) {
        RepaintMap();
        return;
    }
    // as_const picks the overload that reads without detaching, which saves a copy of the whole
    // image. The shift must come first: the rectangles copied next overwrite what it leaves wrong
    // or unfilled in next_.
    ShiftPixels(RowsOf(std::as_const(picture_)), RowsOf(next_), plan.dx, plan.dy);
    CopyRects(RowsOf(std::as_const(redrawn_)), RowsOf(next_), plan.redraw);
    ShiftHitList(core_, plan);
    // The pane shows only picture_, and it is never drawn on above; the old
    // picture becomes next_, for the next scroll to overwrite.
    picture_.swap(next_);
    drawn_ = DrawnViewOf(core_);
    viewport()->update();
}

void CSTGraphView::RepaintMap() {
    RenderPicture();
    viewport()->update();
}

// With no picture yet there is nothing to draw on; the first paint draws the whole map.
void CSTGraphView::DrawTrafficObject(std::size_t index, bool selected) {
    if (picture_.isNull()) {
        return;
    }
    {
        ImageCanvas canvas(picture_);
        core_.DrawTrafficObject(canvas, index, selected);
    }
    viewport()->update();
}

// Old markers are painted out in white and the selected object is drawn again over the gaps, which
// spares a full pass. A refused move returns before any repaint or signal.
void CSTGraphView::MoveSegmentPoint(int id) {
    const SegmentRedraw redraw = core_.MoveSegmentPoint(id);
    if (!redraw.moved) {
        return;
    }
    if (!picture_.isNull()) {
        {
            // Qt allows one active painter on an image, so this one ends before the canvas opens
            // on picture_.
            QPainter painter(&picture_);
            for (const MapRect& square : redraw.erase) {
                // The right and bottom edges are exclusive: left 10 and right 16 fill 6 pixels.
                painter.fillRect(QRect(square.left, square.top, square.right - square.left,
                                       square.bottom - square.top),
                                 Qt::white);
            }
        }
        ImageCanvas canvas(picture_);
        core_.DrawSelectedObject(canvas);
    }
    viewport()->update();
    SelectionChanged();
}

void CSTGraphView::SelectionChanged() {
    emit CommandStateChanged();
    emit StatusTextsChanged();
}

// Does nothing without a dialog interface or when the selection index lies outside the object
// list.
void CSTGraphView::RunTrackSegment() {
    MapViewState& state = core_.State();
    const std::vector<TrafficObject*>& objects = core_.Objects();
    if (segmentUi_ == nullptr || state.selectionIndex < 0 ||
        static_cast<std::size_t>(state.selectionIndex) >= objects.size()) {
        return;
    }
    SegmentCommandUi& ui = *segmentUi_;
    TrafficObject& track = *objects[static_cast<std::size_t>(state.selectionIndex)];
    // The view passes itself as sender, by which OnUpdate knows the map's own edits and keeps
    // drawn_ and the extents.
    const SegmentCommandResult result = RunTrackSegmentCommand(
        core_.Document(), this, track, state.fromPoint, state.toPoint, state.longitudeScale,
        [&](SegmentForm& form) { return ui.AskSegment(this, form); });
    if (result.refusal != SegmentEditError::kNone) {
        ui.ShowRefusal(this,
                       QString::fromStdString(std::string(SegmentEditMessage(result.refusal))));
        return;
    }
    // Positions do not move, so the picture stays; only the point values do.
    if (result.editsApplied > 0) {
        emit StatusTextsChanged();
    }
}

QString CSTGraphView::StatusText(int paneId) const {
    return QString::fromStdString(core_.StatusPaneText(paneId));
}

void CSTGraphView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const MapPoint point{at.x(), at.y()};
    if (event->button() == Qt::LeftButton) {
        core_.OnLeftClick(point, this);
    } else if (event->button() == Qt::RightButton) {
        const QPoint screen = event->globalPosition().toPoint();
        core_.OnRightClick(point, {screen.x(), screen.y()}, this);
    } else {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    event->accept();
}

// The size check also catches a pixel ratio that changed without a resize.
void CSTGraphView::paintEvent(QPaintEvent* event) {
    if (picture_.isNull() ||
        picture_.size() != viewport()->size() * viewport()->devicePixelRatioF()) {
        RenderPicture();
    }
    QPainter painter(viewport());
    // The source rectangle is in image pixels: at ratio 2, an exposed strip at x 10, 20 wide, is
    // read from x 20, 40 wide.
    painter.drawImage(event->rect(), picture_,
                      QRectF(QPointF(event->rect().topLeft()) * picture_.devicePixelRatio(),
                             QSizeF(event->rect().size()) * picture_.devicePixelRatio()));
}

void CSTGraphView::OnUpdate(DocumentObserver* sender, int hint, const HintObject& object) {
    switch (hint) {
        case HINT_SELECT_OBJECT: {
            bool repaint = false;
            if (picture_.isNull()) {
                // Without a picture the core still takes the selection, and the first paint shows
                // it.
                repaint = core_.OnSelectHint(object, nullptr);
            } else {
                ImageCanvas canvas(picture_);
                repaint = core_.OnSelectHint(object, &canvas);
            }
            if (repaint) {
                RepaintMap();
            } else {
                viewport()->update();
            }
            SelectionChanged();
            break;
        }
        case HINT_OBJECT_REMOVED: {
            const auto* removed = std::get_if<RemovedObject>(&object);
            if (removed != nullptr && core_.OnRemoveHint(removed->formerAddress)) {
                // Set before the repaint, because RenderPicture looks at the flag to decide
                // whether to queue PrepareReuse.
                extentsStale_ = true;
                RepaintMap();
                SelectionChanged();
            }
            break;
        }
        case HINT_OBJECT_RESTORED:
            core_.OnRestoreHint(HintTrafficObject(object));
            drawn_.reset();
            extentsStale_ = true;
            RepaintMap();
            SelectionChanged();
            break;
        default:
            // Names, positions, delays and property changes leave the map as
            // it is until it is next drawn, which is then a full pass (the
            // positions may have moved). The map's own segment edits move
            // none.
            if (sender != this) {
                drawn_.reset();
                extentsStale_ = true;
            }
            break;
    }
}

// The map is printed on one page, so the range offered is 1 to 1.
void CSTGraphView::PreparePrinting(QAbstractPrintDialog& dialog) {
    dialog.setMinMax(1, 1);
}

void CSTGraphView::PreparePrinter(QPrinter& printer) {
    printer.setFromTo(1, 1);
}

// False when there is no printer, or when the painter cannot begin or end on it.
bool CSTGraphView::Print(QPrinter* printer) {
    if (printer == nullptr) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(printer)) {
        return false;
    }
    PaintPage(painter, printer->width(), printer->height(), printer->logicalDpiX(),
              printer->logicalDpiY());
    return painter.end();
}

void CSTGraphView::PaintPage(QPainter& painter, int printableWidth, int printableHeight, int dpiX,
                             int dpiY) {
    // Saved and restored so that settings made while printing do not stay on the caller's painter.
    painter.save();
    PainterCanvas canvas(painter);
    core_.PrintMap(canvas, {printableWidth, printableHeight, dpiX, dpiY});
    painter.restore();
}

}  // namespace aerolane::tracksmith
