// The map pane of a document window: one airport drawn north-up, zoomed in
// powers of two, scrolled, centred on the airport, with each category of
// objects switched on or off, and printed on one page. The drawing and all
// state live in MapViewCore; this class gives it a scrolling pane.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>
#include <cstddef>
#include <optional>

#include "tracksmith/commands/command_ids.h"
#include "tracksmith/commands/command_pane.h"
#include "tracksmith/document/tracksmith_doc.h"
#include "tracksmith/views/map_extent_index.h"
#include "tracksmith/views/map_extents.h"
#include "tracksmith/views/map_reuse.h"
#include "tracksmith/views/map_split_pass.h"
#include "tracksmith/views/map_view_core.h"
#include "tracksmith/views/segment_command_ui.h"

class QAbstractPrintDialog;
class QPainter;
class QPrinter;

namespace aerolane::tracksmith {

class CSTGraphView : public QAbstractScrollArea, public CommandPane, public DocumentObserver {
    Q_OBJECT

public:
    // The document must be loaded and must outlive the view: the view takes
    // the airport's scale and centre and the object list from it now, and
    // registers as its observer until it is destroyed.
    explicit CSTGraphView(CTracksmithDoc& document, QWidget* parent = nullptr);
    ~CSTGraphView() override;
    CSTGraphView(const CSTGraphView&) = delete;
    CSTGraphView& operator=(const CSTGraphView&) = delete;

    CTracksmithDoc& Document() { return core_.Document(); }
    MapViewCore& Core() { return core_; }
    const MapViewCore& Core() const { return core_; }

    // Command routing for the child frame: the map commands (zoom, centre,
    // categories, statics densities, the From and To moves, Track Segment's
    // state) by id.
    bool HandlesCommand(int id) const override { return core_.HandlesCommand(id); }
    bool IsCommandEnabled(int id) const override { return core_.IsCommandEnabled(id); }
    bool IsCommandChecked(int id) const override { return core_.IsCommandChecked(id); }
    // Carries out a map command; false for ids the map does not handle.
    bool ExecuteCommand(int id) override;

    // Printing: one page with the caption box and the map box. The frame runs
    // the print commands (57607, 57608, 57609) with QPrintDialog and
    // QPrintPreviewDialog: PreparePrinting limits the dialog to page 1, and
    // Print fits QPrintPreviewDialog::paintRequested as well as Print.
    static void PreparePrinting(QAbstractPrintDialog& dialog);
    static void PreparePrinter(QPrinter& printer);
    // False when the print job could not be started.
    bool Print(QPrinter* printer);
    // The page on any painter: `printableWidth` x `printableHeight` device
    // pixels at dpi_x x dpi_y.
    void PaintPage(QPainter& painter, int printableWidth, int printableHeight, int dpiX, int dpiY);

    // Invalidates and erases the whole pane and paints it at once.
    void RepaintMap();
    // Draws one object of the map object list over the current picture.
    void DrawTrafficObject(std::size_t index, bool selected);
    // The picture the pane shows.
    const QImage& Picture() const { return picture_; }
    // Drawing passes over the whole map so far: scrolls and resizes show
    // what was drawn and draw only what comes into view.
    std::size_t FullPasses() const { return fullPasses_; }
    // How many threads the last full pass was drawn on.
    int PassThreads() const { return splitPass_.LastThreads(); }

    // What Track Segment shows; without one the command does nothing. `ui`
    // must outlive the view.
    void SetSegmentCommandUi(SegmentCommandUi* ui) { segmentUi_ = ui; }

    // The text of status pane ID_INDICATOR_FROM, ID_INDICATOR_TO or
    // ID_INDICATOR_SPAN (empty for other ids); StatusTextsChanged says when
    // to ask again.
    QString StatusText(int paneId) const;

    void OnUpdate(DocumentObserver* sender, int hint, const HintObject& object) override;

public slots:
    void OnZoomIn() { ExecuteCommand(ID_VIEW_ZOOM_IN); }
    void OnZoomOut() { ExecuteCommand(ID_VIEW_ZOOM_OUT); }
    void OnCenterAirport() { ExecuteCommand(ID_VIEW_CENTER_AIRPORT); }
    void OnApproaches() { ExecuteCommand(ID_VIEW_APPROACHES); }
    void OnTakeoffs() { ExecuteCommand(ID_VIEW_TAKEOFFS); }
    void OnGround() { ExecuteCommand(ID_VIEW_GROUND); }
    void OnStatics() { ExecuteCommand(ID_VIEW_STATICS); }
    void OnStaticsOff() { ExecuteCommand(ID_VIEW_STATICS_OFF); }
    void OnStaticsSparse() { ExecuteCommand(ID_VIEW_STATICS_SPARSE); }
    void OnStaticsNormal() { ExecuteCommand(ID_VIEW_STATICS_NORMAL); }
    void OnStaticsDense() { ExecuteCommand(ID_VIEW_STATICS_DENSE); }

signals:
    // Zoom, categories, density, selection or points changed: toolbar and
    // menu state may differ.
    void CommandStateChanged();
    // The selection or its points changed: the status panes may differ.
    void StatusTextsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Left and right clicks ask the document; the selection comes back as
    // a hint.
    void mousePressEvent(QMouseEvent* event) override;
    // The map moves only through its own scroll handling.
    void scrollContentsBy(int dx, int dy) override;

private:
    void OnScrollAction(MapAxis axis, int action);
    void SyncScrollBars();
    void RenderPicture();
    // The map moved or the pane changed size: the picture drawn before,
    // moved, where it still shows the map as a full pass would.
    void UpdatePicture();
    // What a scroll needs that a full pass does not: the objects' boxes and
    // the pictures it draws on, made ready while the map is idle.
    void PrepareReuse();
    void MeasureIfStale();
    // Moves a point and redraws only its old marker's square and the track.
    void MoveSegmentPoint(int id);
    void SelectionChanged();
    // Track Segment: the dialog, then the edits on the selected track.
    void RunTrackSegment();

    MapViewCore core_;
    QImage picture_;
    QImage next_;                     // the picture a scroll builds, then the one it replaced
    QImage redrawn_;                  // where a scroll draws what it draws again
    std::optional<DrawnView> drawn_;  // where picture_ was drawn; none once stale
    MapExtents extents_;
    MapExtentIndex index_;  // extents_ by where they lie
    bool extentsStale_ = true;
    bool prepareQueued_ = false;
    std::size_t fullPasses_ = 0;
    MapSplitPass splitPass_;
    bool syncing_ = false;
    SegmentCommandUi* segmentUi_ = nullptr;
};

}  // namespace aerolane::tracksmith
