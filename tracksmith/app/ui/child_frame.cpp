/*
 * Holds one open airport document in an MDI window, with the tree on the left and the map on the
 * right. The window is the document's host, answering its questions with prompts and dialogs, and
 * also its observer. A command goes first to the pane that takes it, chosen with regard to the
 * active pane, and is posted there; what no pane takes is handled here. Changes in the document,
 * the undo stack, the map or the active pane lead to CommandStateChanged. Saving marks the undo
 * stack clean, and closing asks about a modified document.
 */
#include "tracksmith/app/ui/child_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QMdiArea>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <array>
#include <filesystem>
#include <system_error>

#include "tracksmith/app/core/app_strings.h"
#include "tracksmith/app/core/current_areas.h"
#include "tracksmith/app/core/internal_mode.h"
#include "tracksmith/app/ui/document_dialogs.h"
#include "tracksmith/app/ui/document_undo.h"
#include "tracksmith/app/ui/toolbar_icons.h"
#include "tracksmith/app/ui/user_prompts.h"
#include "tracksmith/commands/command_ids.h"
#include "tracksmith/commands/command_route.h"
#include "tracksmith/document/airport_file.h"
#include "tracksmith/document/document_strings.h"
#include "tracksmith/views/st_ed_view.h"
#include "tracksmith/views/st_graph_view.h"

namespace aerolane::tracksmith {

namespace {

// Converts through the file system's own encoding, so names with non-ASCII letters reach the same
// file that Qt shows.
std::filesystem::path NativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

// Both arguments go in with one arg() call, so a "%2" inside a file name is not taken for the
// place of the reason.
QString SaveFailedText(const QString& title, const QString& reason) {
    return reason.isEmpty() ? LoadText(AppText::kUnableToSave).arg(title)
                            : LoadText(AppText::kUnableToSaveBecause).arg(title, reason);
}

CChildFrame::CChildFrame(std::unique_ptr<CTracksmithDoc> document, const QString& pathName,
                         UserPrompts& prompts, DocumentDialogs& dialogs, QWidget* parent)
    : QMdiSubWindow(parent),
      document_(std::move(document)),
      pathName_(pathName),
      prompts_(prompts),
      dialogs_(dialogs) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ProgramIcon());
    // Set before the views are made, so the document has its host while they fill themselves.
    document_->SetHost(this);
    document_->AddObserver(this);
    undoStack_ = new DocumentUndoStack(*document_, this);
    // The index moves on a new step, an undo and a redo, so the menu state is refreshed after each
    // of them.
    connect(undoStack_, &QUndoStack::indexChanged, this, &CChildFrame::CommandStateChanged);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setChildrenCollapsible(false);
    treeView_ = new CSTEdView(*document_, splitter_);
    treeView_->OnInitialUpdate();
    // The view stands in the pair twice, as widget and as command handler. PostToPane() relies on
    // both living equally long.
    tree_ = {treeView_, treeView_};
    map_ = new CSTGraphView(*document_, splitter_);
    map_->SetSegmentCommandUi(this);
    mapPane_ = {map_, map_};
    splitter_->addWidget(tree_.widget);
    splitter_->addWidget(map_);
    // The tree starts 200 pixels wide; the map takes the rest.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({200, 1});
    setWidget(splitter_);

    connect(map_, &CSTGraphView::CommandStateChanged, this, &CChildFrame::CommandStateChanged);
    // The active pane is the one the user last moved into (click, Tab, F6);
    // focus that Qt moves around while windows open and close does not count.
    tree_.widget->installEventFilter(this);
    map_->installEventFilter(this);
    // Activation moves the focus to a pane of Qt's choosing; the pane that was
    // active before is what the user left, so it gets the focus back.
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this]() {
        // Read now, before the focus change that follows can alter it; the timer acts once Qt has
        // finished moving the focus.
        const bool map = mapActive_;
        QTimer::singleShot(0, this, [this, map]() {
            if (isActiveWindow() || mdiArea() == nullptr || mdiArea()->activeSubWindow() == this) {
                (map ? static_cast<QWidget*>(map_) : tree_.widget)->setFocus(Qt::OtherFocusReason);
                // The filter passes over OtherFocusReason, so the pane has to be set by hand.
                SetActivePane(map);
            }
        });
    });
    // F6 and Shift+F6: the other pane (there are two, so both ways agree).
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)}) {
        // The shortcut works only while the focus is inside this window, so several open documents
        // do not compete for F6.
        auto* shortcut = new QShortcut(key, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &CChildFrame::FocusOtherPane);
    }
    UpdateTitle();
}

// The views and the stack are deleted by hand because Qt would delete them as children only after
// the members, and with them the document they refer to, were gone. The document lets go of this
// window last.
CChildFrame::~CChildFrame() {
    // The panes observe the document: they go first.
    delete splitter_;
    delete undoStack_;
    undoStack_ = nullptr;
    document_->RemoveObserver(this);
    document_->SetHost(nullptr);
}

QString CChildFrame::Title() const {
    return QFileInfo(pathName_).fileName();
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // These four reasons mean the user moved the focus. Others, such as window activation,
        // leave the active pane as it was.
        switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::MouseFocusReason:
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
                SetActivePane(watched == map_);
                break;
            default:
                break;
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void CChildFrame::FocusOtherPane() {
    const bool toMap = !mapActive_;
    (toMap ? static_cast<QWidget*>(map_) : tree_.widget)->setFocus(Qt::ShortcutFocusReason);
    // The filter has normally set the pane already, and then this does nothing; it still counts
    // when the focus could not move.
    SetActivePane(toMap);
}

void CChildFrame::SetActivePane(bool map) {
    // Signals real changes only, so repeated focus events in one pane cause no menu refresh.
    if (mapActive_ != map) {
        mapActive_ = map;
        emit CommandStateChanged();
    }
}

void CChildFrame::UpdateTitle() {
    setWindowTitle(Title());
}

// Both arrays keep the same order, tree 0 and map 1, since the index found in one is used in the
// other. A negative index means that neither pane takes the command, and gives null.
const PaneWidget* CChildFrame::PaneFor(int id) const {
    const std::array<const PaneWidget*, 2> panes{&tree_, &mapPane_};
    const std::array<const CommandPane*, 2> commands{tree_.commands, mapPane_.commands};
    const int index = PaneForCommand(commands, mapActive_ ? 1 : 0, id);
    return index < 0 ? nullptr : panes[static_cast<std::size_t>(index)];
}

// A pane that takes the command decides alone; the switch is reached only for commands that belong
// to neither.
bool CChildFrame::IsCommandEnabled(int id) const {
    if (const PaneWidget* pane = PaneFor(id)) {
        return pane->commands->IsCommandEnabled(id);
    }
    switch (id) {
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_PREVIEW:
            // Printing belongs to the map: available while it is the active pane.
            return mapActive_;
        case ID_FILE_CLOSE:
        case ID_FILE_SAVE:
        case ID_FILE_SAVE_AS:
            return true;
        case ID_EDIT_DELETE_ILS:
            // The document carries it out; the tree answers its state.
            return tree_.commands->IsCommandEnabled(id);
        default:
            // Segment moves (the map's) come with their commands.
            return false;
    }
}

bool CChildFrame::IsCommandChecked(int id) const {
    const PaneWidget* pane = PaneFor(id);
    return pane != nullptr && pane->commands->IsCommandChecked(id);
}

void CChildFrame::PostToPane(const PaneWidget& pane, int id) {
    // Posted: the pane handles it after the current command has returned; a
    // pane destroyed meanwhile gets nothing.
    CommandPane* commands = pane.commands;
    // The pane's widget is the timer's context, so Qt drops the call if the widget is destroyed
    // first.
    QTimer::singleShot(0, pane.widget, [commands, id]() { commands->ExecuteCommand(id); });
}

// True for a pane command means that it was posted, not that it has been carried out. For Save and
// Save As it tells whether the file was written.
bool CChildFrame::ExecuteCommand(int id) {
    // Checked again here, so a caller that skipped the menu state cannot run a disabled command.
    if (!IsCommandEnabled(id)) {
        return false;
    }
    if (const PaneWidget* pane = PaneFor(id)) {
        PostToPane(*pane, id);
        return true;
    }
    switch (id) {
        case ID_FILE_CLOSE:
            close();
            return true;
        case ID_FILE_SAVE:
            return Save();
        case ID_FILE_SAVE_AS:
            return SaveAsWithDialog();
        case ID_EDIT_DELETE_ILS:
            // Called, not posted: it runs the tree's Delete for each track.
            document_->RemoveGeneratedTracks();
            return true;
        default:
            return false;
    }
}

bool CChildFrame::Save() {
    return SaveAs(pathName_);
}

// Path and clean state change only after the file has been written. On failure the window keeps
// its old name, the document stays modified, and the false result lets closeEvent() keep the
// window open.
bool CChildFrame::SaveAs(const QString& pathName) {
    const SaveResult result = SaveAirportFile(NativePath(pathName), *document_);
    if (!result.ok) {
        prompts_.Ask(
            this,
            SaveFailedText(QFileInfo(pathName).fileName(), QString::fromStdString(result.error)),
            PromptButtons::kOk, PromptIcon::kExclamation);
        UpdateTitle();
        return false;
    }
    // Stored as an absolute path, so a later change of the current directory does not move the
    // next save.
    pathName_ = QFileInfo(pathName).absoluteFilePath();
    // Makes the present step the saved one; undoing or redoing back to it makes the document
    // unmodified again. It precedes the signals, so their receivers see the new state.
    undoStack_->setClean();
    UpdateTitle();
    emit SavedAs(pathName_);
    emit CommandStateChanged();
    return true;
}

bool CChildFrame::SaveAsWithDialog() {
    const QString filter = LoadDocTypeString(DocTypeField::kFilterName);
    QFileDialog dialog(this, QString(), pathName_, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("st"));
    dialog.selectFile(pathName_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        // Cancelling gives the same result as a failed save: nothing was written.
        return false;
    }
    return SaveAs(dialog.selectedFiles().constFirst());
}

bool CChildFrame::ConfirmEmptyingFile() {
    return prompts_.Ask(this, LoadString(IDS_CONFIRM_EMPTY_FILE), PromptButtons::kYesNo,
                        PromptIcon::kQuestion) == PromptAnswer::kYes;
}

// Both file calls put their errors into ec and do not throw. The close is posted, so the
// document's call into this host returns before the window starts to go.
void CChildFrame::DeleteFileAndCloseWindow() {
    const std::filesystem::path path = NativePath(pathName_);
    std::error_code ec;
    // A read-only file is made writable first, as everywhere in the product.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove(path, ec);
    QTimer::singleShot(0, this, &QWidget::close);
}

bool CChildFrame::ConfirmDeleteObject() {
    return prompts_.Ask(this, LoadString(IDS_CONFIRM_DELETE_OBJECT), PromptButtons::kYesNo,
                        PromptIcon::kQuestion) == PromptAnswer::kYes;
}

int CChildFrame::InternalMode() const {
    // The qualified name reaches the free function; a plain InternalMode() would call this method
    // again without end.
    return ::aerolane::tracksmith::InternalMode();
}

std::vector<AreaRegion> CChildFrame::ReadAreas() const {
    return ReadCurrentAreas();
}

void CChildFrame::ShowUnsupportedFormat() {
    prompts_.Ask(this, LoadString(IDS_UNSUPPORTED_FORMAT), PromptButtons::kOk, PromptIcon::kStop);
}

bool CChildFrame::RunAirportDialog(AirportForm& form) {
    return dialogs_.RunAirportDialog(this, form);
}

bool CChildFrame::RunObjectDialog(ObjectForm& form) {
    return dialogs_.RunObjectDialog(this, form);
}

int CChildFrame::ChooseFromObjectMenu(ObjectKind kind, DocumentObserver* view, ScreenPoint at) {
    // The menu belongs to the view that asked when that view is a widget; a null or other observer
    // falls back to this window.
    auto* owner = dynamic_cast<QWidget*>(view);
    return dialogs_.ChooseFromObjectMenu(owner != nullptr ? owner : this, kind, QPoint(at.x, at.y));
}

std::optional<std::filesystem::path> CChildFrame::AskRawDataPath() {
    const QString path = dialogs_.AskRawDataPath(this);
    // An empty string is the dialog's way of saying that no path was chosen.
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return NativePath(path);
}

void CChildFrame::ReportRawDataFailed(const std::filesystem::path& path,
                                      const std::string& reason) {
    // The reverse of NativePath(), so the name is shown as Qt would show it.
    const QString name = QFile::decodeName(QByteArray::fromStdString(path.filename().string()));
    const QString text =
        reason.empty()
            ? LoadText(AppText::kRawDataFailed).arg(name)
            : LoadText(AppText::kRawDataFailedBecause).arg(name, QString::fromStdString(reason));
    prompts_.Ask(this, text, PromptButtons::kOk, PromptIcon::kExclamation);
}

DeleteOutcome CChildFrame::RunTreeDelete(TrafficObject* object) {
    // The way back from the document to the tree: removing the generated tracks uses the same
    // delete as the user's command.
    return treeView_->DeleteObject(object);
}

bool CChildFrame::AskSegment(QWidget* parent, SegmentForm& form) {
    return dialogs_.RunSegmentDialog(parent, form);
}

void CChildFrame::ShowRefusal(QWidget* parent, const QString& text) {
    prompts_.Ask(parent, text, PromptButtons::kOk, PromptIcon::kExclamation);
}

void CChildFrame::setVisible(bool visible) {
    // The first showing maximises, whatever state was asked for (maximising
    // shows the window itself and comes back here).
    if (visible && !shownOnce_) {
        // Set before the state changes, since maximising calls setVisible() again and would
        // otherwise enter this branch once more.
        shownOnce_ = true;
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    QMdiSubWindow::setVisible(visible);
}

void CChildFrame::OnUpdate(DocumentObserver* /*sender*/, int /*hint*/,
                           const HintObject& /*object*/) {
    // The views observe the document themselves; the window only passes on that command states may
    // have changed.
    emit CommandStateChanged();
}

bool CChildFrame::PrintMap(QPrinter* printer) {
    return map_->Print(printer);
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (document_->IsModified()) {
        const PromptAnswer answer =
            prompts_.Ask(this, LoadText(AppText::kSaveChanges).arg(Title()),
                         PromptButtons::kYesNoCancel, PromptIcon::kExclamation);
        // Cancel keeps the window open, and so does Yes when the save fails, so the changes are
        // not lost. No goes on to close without saving.
        if (answer == PromptAnswer::kCancel || (answer == PromptAnswer::kYes && !Save())) {
            event->ignore();
            return;
        }
    }
    QMdiSubWindow::closeEvent(event);
}

}  // namespace aerolane::tracksmith
