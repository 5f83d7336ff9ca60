/*
 * Runs the main window: it starts the MDI area, bars and menus, routes each command and keeps the
 * actions' state current. OnCommand handles frame commands here, sends undo and redo to the undo
 * group, and gives what remains to the active document window. State flows back through
 * ScheduleCommandUpdate, whose timer gathers many requests into one pass of UpdateCommandUI over
 * the shared action map. Create must succeed before the window is used, since the constructor
 * builds only the timer and the undo group.
 */
#include "tracksmith/app/ui/main_frame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QPrinter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUndoGroup>
#include <QWhatsThis>

#include "tracksmith/app/core/app_strings.h"
#include "tracksmith/app/ui/child_frame.h"
#include "tracksmith/app/ui/document_dialogs.h"
#include "tracksmith/app/ui/document_undo.h"
#include "tracksmith/app/ui/toolbar_icons.h"
#include "tracksmith/app/ui/user_prompts.h"
#include "tracksmith/commands/command_ids.h"
#include "tracksmith/commands/command_table.h"
#include "tracksmith/dialogs/ui/editor_dialogs.h"

namespace aerolane::tracksmith {

namespace {

// Commands the frame answers itself; every other one belongs to the active
// document window.
bool IsFrameCommand(int id) {
    switch (id) {
        case ID_FILE_OPEN:
        case ID_FILE_PRINT_SETUP:
        case ID_APP_EXIT:
        case ID_APP_ABOUT:
        case ID_HELP_FINDER:
        case ID_HELP:
        case ID_CONTEXT_HELP:
        case ID_VIEW_TOOLBAR:
        case ID_VIEW_STATUS_BAR:
        case ID_VIEW_MAPVIEW_BAR:
        case ID_VIEW_SELECTION_BAR:
        case ID_OPTIONS_TARGET_FS:
            return true;
        default:
            // Recent file ids form a half-open block of kRecentFileCount ids starting at
            // ID_FILE_MRU_FILE1.
            return id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + kRecentFileCount;
    }
}

// These act on the MDI area, not on one document, but are enabled only while there is a document
// window.
bool IsWindowCommand(int id) {
    return id == ID_WINDOW_ARRANGE || id == ID_WINDOW_CASCADE || id == ID_WINDOW_TILE_HORZ;
}

}  // namespace

// With no `dialogs` given the frame makes and owns the Qt ones; otherwise the caller keeps
// ownership and must outlive the frame's use of them. dialogs_ is initialised from ownDialogs_, so
// ownDialogs_ has to be declared before it in the class.
CMainFrame::CMainFrame(QSettings& settings, const SimulatorRegistry& registry, UserPrompts& prompts,
                       DocumentDialogs* dialogs)
    : settings_(settings),
      store_(settings),
      registry_(registry),
      prompts_(prompts),
      ownDialogs_(dialogs == nullptr ? std::make_unique<QtDocumentDialogs>() : nullptr),
      dialogs_(dialogs == nullptr ? ownDialogs_.get() : dialogs),
      recentFiles_(settings, kRecentFileCount) {
    setWindowTitle(LoadString(IDS_MAINFRAME_TITLE));
    setWindowIcon(ProgramIcon());
    setAcceptDrops(true);
    updateTimer_ = new QTimer(this);
    updateTimer_->setSingleShot(true);
    // An interval of zero fires once control is back in the event loop, after the code that asked
    // for the update has finished.
    updateTimer_->setInterval(0);
    connect(updateTimer_, &QTimer::timeout, this, &CMainFrame::UpdateCommandUI);
    undoGroup_ = new QUndoGroup(this);
    connect(undoGroup_, &QUndoGroup::indexChanged, this, &CMainFrame::ScheduleCommandUpdate);
    connect(undoGroup_, &QUndoGroup::cleanChanged, this, &CMainFrame::ScheduleCommandUpdate);
}

CMainFrame::~CMainFrame() {
    // Document windows go before the menus and actions they use.
    if (mdi_ != nullptr) {
        // Activations while they go would reach stacks already gone.
        disconnect(mdi_, nullptr, this, nullptr);
        // The list is returned by value, so deleting windows does not disturb the loop.
        for (QMdiSubWindow* window : mdi_->subWindowList()) {
            delete window;
        }
    }
}

// False means the program cannot go on. Without a simulator setup this is decided before the MDI
// area exists, which is why other methods test mdi_ for null.
bool CMainFrame::Create() {
    const std::string stored = store_.GetString(kSettingsSection, kWindowPosEntry, "");
    auto setup = DetectSimulators(registry_, store_);
    if (!setup) {
        prompts_.Ask(nullptr, LoadString(IDS_NO_SIMULATOR), PromptButtons::kOk, PromptIcon::kStop);
        return false;
    }
    simulators_ = std::move(*setup);

    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &CMainFrame::OnActiveChildChanged);

    RestorePlacement(stored);
    CreateActions();
    if (!CreateBars()) {
        return false;
    }
    CreateStatusBar();
    CreateMenus();
    recentFiles_.Load();
    UpdateRecentFileActions();
    // restoreState() can only place toolbars that already exist, so it has to come after
    // CreateBars.
    restoreState(settings_.value(kToolbarStateKey).toByteArray());
    // No window has been activated yet, so the signal has not fired; this call sets the first
    // menus, title and undo stack.
    OnActiveChildChanged();

    auto* locks = new QTimer(this);
    connect(locks, &QTimer::timeout, this, &CMainFrame::UpdateKeyLocks);
    // The lock keys are polled, because they can change while another program has the keyboard and
    // no key event arrives here.
    locks->start(400);
    UpdateKeyLocks();
    return true;
}

QAction* CMainFrame::Action(int id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// Null when there is no document window, and also when the window found is not a CChildFrame.
CChildFrame* CMainFrame::ActiveChildFrame() const {
    if (mdi_ == nullptr) {
        return nullptr;
    }
    QMdiSubWindow* active = mdi_->activeSubWindow();
    if (active == nullptr && !mdi_->subWindowList().isEmpty()) {
        // The area loses its active window while the program is in the
        // background; the document window on top is still the one meant.
        active = mdi_->currentSubWindow();
    }
    return qobject_cast<CChildFrame*>(active);
}

QList<CChildFrame*> CMainFrame::ChildFrames() const {
    QList<CChildFrame*> frames;
    if (mdi_ != nullptr) {
        for (QMdiSubWindow* window : mdi_->subWindowList()) {
            if (auto* frame = qobject_cast<CChildFrame*>(window)) {
                frames.append(frame);
            }
        }
    }
    return frames;
}

// Every path ends in a scheduled update, since almost any command can change what is enabled or
// checked. A command that belongs to a document is dropped when no document window is active.
void CMainFrame::OnCommand(int id) {
    switch (id) {
        case ID_FILE_OPEN:
            OnFileOpen();
            break;
        case ID_FILE_PRINT_SETUP:
            OnPrintSetup();
            break;
        case ID_APP_EXIT:
            close();
            break;
        case ID_VIEW_TOOLBAR:
            ToggleBar(standardBar_);
            break;
        case ID_VIEW_MAPVIEW_BAR:
            ToggleBar(mapBar_);
            break;
        case ID_VIEW_SELECTION_BAR:
            ToggleBar(selectionBar_);
            break;
        case ID_VIEW_STATUS_BAR:
            ToggleBar(statusBar());
            break;
        case ID_OPTIONS_TARGET_FS:
            OnTargetFs();
            break;
        case ID_APP_ABOUT:
            OnAbout();
            break;
        case ID_HELP_FINDER:
        case ID_HELP:
            OnHelp();
            break;
        case ID_CONTEXT_HELP:
            QWhatsThis::enterWhatsThisMode();
            break;
        case ID_WINDOW_CASCADE:
            mdi_->cascadeSubWindows();
            break;
        case ID_WINDOW_TILE_HORZ:
            mdi_->tileSubWindows();
            break;
        case ID_WINDOW_ARRANGE:
            break;  // minimised windows line up by themselves
        case ID_FILE_PRINT:
            OnPrint();
            break;
        case ID_FILE_PRINT_PREVIEW:
            OnPrintPreview();
            break;
        case ID_EDIT_UNDO:
            // The group forwards to the stack that OnActiveChildChanged made active, so the child
            // frame is not involved.
            undoGroup_->undo();
            break;
        case ID_EDIT_REDO:
            undoGroup_->redo();
            break;
        default:
            if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + kRecentFileCount) {
                // The offset in the id block is the list index: ID_FILE_MRU_FILE1 + 2 opens entry
                // 2, the third file.
                OnOpenRecent(id - ID_FILE_MRU_FILE1);
            } else if (CChildFrame* child = ActiveChildFrame()) {
                child->ExecuteCommand(id);
            }
            break;
    }
    ScheduleCommandUpdate();
}

void CMainFrame::ToggleBar(QWidget* bar) {
    // Shown when hidden, hidden otherwise; the layout follows on the next pass.
    bar->setVisible(bar->isHidden());
    ScheduleCommandUpdate();
}

void CMainFrame::ScheduleCommandUpdate() {
    if (updateTimer_ != nullptr) {
        // Starting a running timer restarts it, so ten calls in a row still lead to one update.
        updateTimer_->start();
    }
}

// Both flags start false for each action, so a document command with no document window ends up
// disabled and unchecked. The first matching group decides: undo and redo, then frame commands,
// then window commands, then the active document.
void CMainFrame::UpdateCommandUI() {
    CChildFrame* child = ActiveChildFrame();
    for (const auto& [id, action] : actions_) {
        bool enabled = false;
        bool checked = false;
        if (id == ID_EDIT_UNDO || id == ID_EDIT_REDO) {
            const bool undo = id == ID_EDIT_UNDO;
            enabled = child != nullptr && (undo ? undoGroup_->canUndo() : undoGroup_->canRedo());
            // "&Undo Delete Object": the change it would undo.
            const QString change = undo ? undoGroup_->undoText() : undoGroup_->redoText();
            // The text is rebuilt from the command table each time; appending to the action's
            // current text would pile up change names. Both ids therefore need a row in that
            // table.
            QString text = QCoreApplication::translate("Command", FindCommandRow(id)->text);
            if (enabled && !change.isEmpty()) {
                text += QLatin1Char(' ') + change;
            }
            action->setText(text);
        } else if (IsFrameCommand(id)) {
            // Frame commands are available at all times, except the target choice, which needs a
            // chooser to have been set.
            enabled = id != ID_OPTIONS_TARGET_FS || static_cast<bool>(targetChooser_);
        } else if (IsWindowCommand(id)) {
            enabled = child != nullptr;
        } else if (child != nullptr) {
            enabled = child->IsCommandEnabled(id);
            checked = child->IsCommandChecked(id);
        }
        // The bars' check marks come from the widgets themselves, so they stay right however a bar
        // was shown or hidden. isVisibleTo(this) leaves out whether the main window is on screen.
        switch (id) {
            case ID_VIEW_TOOLBAR:
                checked = standardBar_ != nullptr && standardBar_->isVisibleTo(this);
                break;
            case ID_VIEW_MAPVIEW_BAR:
                checked = mapBar_ != nullptr && mapBar_->isVisibleTo(this);
                break;
            case ID_VIEW_SELECTION_BAR:
                checked = selectionBar_ != nullptr && selectionBar_->isVisibleTo(this);
                break;
            case ID_VIEW_STATUS_BAR:
                checked = statusBar()->isVisibleTo(this);
                break;
            default:
                break;
        }
        action->setEnabled(enabled);
        if (action->isCheckable()) {
            action->setChecked(checked);
        }
    }
}

// Connected to the MDI area's activation signal and also called by Create. The undo group is
// switched first, so that undo and redo act on the new document by the time the scheduled update
// asks about them.
void CMainFrame::OnActiveChildChanged() {
    CChildFrame* child = ActiveChildFrame();
    undoGroup_->setActiveStack(child != nullptr ? child->UndoStack() : nullptr);
    // The menus depend on whether any document window exists, not on whether one is active.
    ShowMenusFor(!mdi_->subWindowList().isEmpty());
    UpdateTitle();
    FollowStatusTexts();
    ScheduleCommandUpdate();
}

void CMainFrame::UpdateTitle() {
    QString title = LoadString(IDS_MAINFRAME_TITLE);
    // A maximised document window adds " - [name]" itself, as MDI frames do.
    CChildFrame* child = ActiveChildFrame();
    // Only a window that is not maximised needs the name added here; otherwise it would appear
    // twice.
    if (child != nullptr && !child->isMaximized()) {
        title += QStringLiteral(" - ") + child->Title();
    }
    setWindowTitle(title);
}

void CMainFrame::SetTargetChooser(TargetChooser chooser) {
    targetChooser_ = std::move(chooser);
    ScheduleCommandUpdate();
}

void CMainFrame::OnTargetFs() {
    if (!targetChooser_) {
        return;
    }
    const auto chosen =
        targetChooser_(this, simulators_.targetSimulator, simulators_.installedSimulators);
    // An empty result means nothing was chosen, and the present target stays.
    if (chosen) {
        SetTargetSimulator(*chosen);
    }
}

void CMainFrame::SetTargetSimulator(int target) {
    ChangeTargetSimulator(simulators_, store_, target);
}

void CMainFrame::OnAbout() {
    ShowAboutDialog(this);
}

void CMainFrame::OnHelp() {
    prompts_.Ask(this, LoadText(AppText::kNoHelpFile), PromptButtons::kOk,
                 PromptIcon::kInformation);
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Activation can change which document window counts as active, so the command state is worked
    // out again.
    if (event->type() == QEvent::ActivationChange) {
        ScheduleCommandUpdate();
    }
}

// The bars and placement are stored first, while all windows are still open. Each document window
// may then refuse, for instance when the user cancels; the first refusal keeps the program
// running, though windows earlier in the list have already closed.
void CMainFrame::closeEvent(QCloseEvent* event) {
    SaveBarsAndPlacement();
    for (CChildFrame* frame : ChildFrames()) {
        if (!frame->close()) {
            event->ignore();
            return;
        }
    }
    // Writes pending settings to storage now instead of leaving it to a later event loop pass or
    // the settings object's destructor.
    settings_.sync();
    QMainWindow::closeEvent(event);
}

}  // namespace aerolane::tracksmith
