// One document window: a maximised MDI child holding the document, split into
// the object tree (left) and the map (right). Commands of the document menu
// and toolbars arrive here and are passed on to the pane that carries them out;
// their state is asked of that pane.
#pragma once

#include <QMdiSubWindow>
#include <QString>
#include <memory>

#include "tracksmith/app/ui/pane_widget.h"
#include "tracksmith/document/document_host.h"
#include "tracksmith/document/tracksmith_doc.h"
#include "tracksmith/views/segment_command_ui.h"

class QPrinter;
class QSplitter;

namespace aerolane::tracksmith {

class CSTEdView;
class CSTGraphView;
class DocumentDialogs;
class DocumentUndoStack;
class UserPrompts;

class CChildFrame final : public QMdiSubWindow,
                          public DocumentObserver,
                          public DocumentHost,
                          public SegmentCommandUi {
    Q_OBJECT

public:
    // `document` is loaded from `pathName` (absolute). The document's
    // questions go to `prompts`, its dialogs to `dialogs`.
    CChildFrame(std::unique_ptr<CTracksmithDoc> document, const QString& pathName,
                UserPrompts& prompts, DocumentDialogs& dialogs, QWidget* parent = nullptr);
    ~CChildFrame() override;
    CChildFrame(const CChildFrame&) = delete;
    CChildFrame& operator=(const CChildFrame&) = delete;

    CTracksmithDoc& Document() { return *document_; }
    // The document's undo stack (the frame's undo group drives the active
    // one).
    DocumentUndoStack* UndoStack() const { return undoStack_; }
    const QString& PathName() const { return pathName_; }
    // The file name as the title bar shows it.
    QString Title() const;

    QSplitter* Splitter() const { return splitter_; }
    QWidget* TreeWidget() const { return tree_.widget; }
    CSTEdView* TreeView() const { return treeView_; }
    CSTGraphView* MapView() const { return map_; }
    // The pane that last had the focus; the tree to begin with.
    bool MapIsActivePane() const { return mapActive_; }
    void SetActivePane(bool map);
    // F6 and Shift+F6.
    void FocusOtherPane();

    // Command routing. Map and tree commands are posted to their pane and run
    // after the caller returns.
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;
    bool ExecuteCommand(int id);

    // Save to the file it came from, or to another one (Save As). A failure is
    // reported and leaves the document modified.
    bool Save();
    bool SaveAs(const QString& pathName);
    // The user's Save As: asks for a name first.
    bool SaveAsWithDialog();

    // The document's questions.
    bool ConfirmEmptyingFile() override;
    void DeleteFileAndCloseWindow() override;
    bool ConfirmDeleteObject() override;
    int InternalMode() const override;
    std::vector<AreaRegion> ReadAreas() const override;
    void ShowUnsupportedFormat() override;
    bool RunAirportDialog(AirportForm& form) override;
    bool RunObjectDialog(ObjectForm& form) override;
    int ChooseFromObjectMenu(ObjectKind kind, DocumentObserver* view, ScreenPoint at) override;
    std::optional<std::filesystem::path> AskRawDataPath() override;
    void ReportRawDataFailed(const std::filesystem::path& path, const std::string& reason) override;
    DeleteOutcome RunTreeDelete(TrafficObject* object) override;

    // The map's Track Segment dialog and its refusals, as the document's
    // other dialogs and questions.
    bool AskSegment(QWidget* parent, SegmentForm& form) override;
    void ShowRefusal(QWidget* parent, const QString& text) override;

    void OnUpdate(DocumentObserver* sender, int hint, const HintObject& object) override;

    // The map's printed page for Print and Print Preview; false when the
    // print job could not be started.
    bool PrintMap(QPrinter* printer);

    // Every document window is first shown maximised, whatever was asked.
    void setVisible(bool visible) override;

signals:
    // The document or a pane changed state: menus and toolbars may differ.
    void CommandStateChanged();
    // Saved under a name: the file belongs among the recent files.
    void SavedAs(const QString& pathName);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateTitle();
    // The pane that carries out `id` (the active one asked first), or null.
    const PaneWidget* PaneFor(int id) const;
    void PostToPane(const PaneWidget& pane, int id);

    std::unique_ptr<CTracksmithDoc> document_;
    DocumentUndoStack* undoStack_ = nullptr;
    QString pathName_;
    UserPrompts& prompts_;
    DocumentDialogs& dialogs_;
    QSplitter* splitter_ = nullptr;
    PaneWidget tree_{};
    CSTEdView* treeView_ = nullptr;
    CSTGraphView* map_ = nullptr;
    PaneWidget mapPane_{};  // the map as a command pane
    bool mapActive_ = false;
    bool shownOnce_ = false;
};

// What a save failure looks like to the user.
QString SaveFailedText(const QString& title, const QString& reason);

}  // namespace aerolane::tracksmith
