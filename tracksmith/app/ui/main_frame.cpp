#include "tracksmith/app/ui/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>

#include "tracksmith/app/core/app_strings.h"
#include "tracksmith/app/core/window_placement.h"
#include "tracksmith/app/ui/child_frame.h"
#include "tracksmith/app/ui/document_loader.h"
#include "tracksmith/app/ui/key_lock_state.h"
#include "tracksmith/app/ui/toolbar_icons.h"
#include "tracksmith/app/ui/user_prompts.h"
#include "tracksmith/commands/command_ids.h"
#include "tracksmith/views/st_graph_view.h"

#ifndef TRACKSMITH_VERSION
#define TRACKSMITH_VERSION "0.1.0"
#endif

namespace aerolane::tracksmith {

namespace {

const QString kToolbarStateKey = QStringLiteral("Toolbars/State");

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
            return id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + kRecentFileCount;
    }
}

bool IsWindowCommand(int id) {
    return id == ID_WINDOW_ARRANGE || id == ID_WINDOW_CASCADE || id == ID_WINDOW_TILE_HORZ;
}

QString RecentFileLabel(int index, const QString& path) {
    QString shown = QDir::toNativeSeparators(path);
    if (shown.size() > 60) {
        shown = QStringLiteral("...") + QDir::separator() + QFileInfo(path).fileName();
    }
    shown.replace('&', QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

}  // namespace

CMainFrame::CMainFrame(QSettings& settings, const SimulatorRegistry& registry, UserPrompts& prompts)
    : settings_(settings),
      store_(settings),
      registry_(registry),
      prompts_(prompts),
      recent_files_(settings, kRecentFileCount) {
    setWindowTitle(LoadString(IDS_MAINFRAME_TITLE));
    setWindowIcon(CommandIcon(kProgramIconId));
    setAcceptDrops(true);
    update_timer_ = new QTimer(this);
    update_timer_->setSingleShot(true);
    update_timer_->setInterval(0);
    connect(update_timer_, &QTimer::timeout, this, &CMainFrame::UpdateCommandUI);
}

CMainFrame::~CMainFrame() {
    // Document windows go before the menus and actions they use.
    if (mdi_ != nullptr) {
        for (QMdiSubWindow* window : mdi_->subWindowList()) {
            delete window;
        }
    }
}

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
    recent_files_.Load();
    UpdateRecentFileActions();
    restoreState(settings_.value(kToolbarStateKey).toByteArray());
    OnActiveChildChanged();

    auto* locks = new QTimer(this);
    connect(locks, &QTimer::timeout, this, &CMainFrame::UpdateKeyLocks);
    locks->start(400);
    UpdateKeyLocks();
    return true;
}

void CMainFrame::RestorePlacement(const std::string& stored) {
    const auto restored = aerolane::tracksmith::RestorePlacement(stored);
    if (!restored) {
        // First run: most of the screen, centred.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        const QSize size = area.size() * 4 / 5;
        setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
        normal_geometry_ = geometry();
        return;
    }
    const WindowPlacement& p = restored->placement;
    const QRect rect(p.left, p.top, p.right - p.left, p.bottom - p.top);
    // A rectangle that no screen shows any more (a monitor was removed) keeps
    // the default position, as Windows keeps such windows reachable.
    bool on_screen = false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        on_screen = on_screen || screen->availableGeometry().intersects(rect);
    }
    if (rect.width() > 0 && rect.height() > 0) {
        if (on_screen) {
            setGeometry(rect);
        } else {
            resize(rect.size());
        }
    }
    normal_geometry_ = geometry();
    maximize_at_start_ = restored->maximize;
}

void CMainFrame::ShowAtStart() {
    if (maximize_at_start_) {
        showMaximized();
    } else {
        show();
    }
}

QAction* CMainFrame::AddAction(int id, const QString& text, const QKeySequence& shortcut,
                               bool checkable) {
    auto* action = new QAction(text, this);
    action->setData(id);
    action->setShortcut(shortcut);
    action->setCheckable(checkable);
    action->setIcon(CommandIcon(id));
    action->setIconVisibleInMenu(false);
    QString tip = text;
    tip.remove('&');
    action->setStatusTip(tip);
    action->setToolTip(tip);
    connect(action, &QAction::triggered, this, [this, id]() { OnCommand(id); });
    addAction(action);  // shortcuts work whichever menus are shown
    actions_[id] = action;
    return action;
}

void CMainFrame::CreateActions() {
    AddAction(ID_FILE_OPEN, tr("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    AddAction(ID_FILE_CLOSE, tr("&Close"));
    AddAction(ID_FILE_SAVE, tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    AddAction(ID_FILE_SAVE_AS, tr("Save &As..."));
    AddAction(ID_FILE_PRINT, tr("&Print..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    AddAction(ID_FILE_PRINT_PREVIEW, tr("Print Pre&view"));
    AddAction(ID_FILE_PRINT_SETUP, tr("P&rint Setup..."));
    for (int i = 0; i < kRecentFileCount; ++i) {
        AddAction(ID_FILE_MRU_FILE1 + i, QString())->setVisible(false);
    }
    AddAction(ID_APP_EXIT, tr("E&xit"));

    AddAction(ID_EDIT_DELETE, tr("&Delete"), QKeySequence(Qt::Key_Delete));
    AddAction(ID_EDIT_PROPERTIES, tr("P&roperties"), QKeySequence(Qt::ALT | Qt::Key_Return));
    AddAction(ID_FROM_BACK_MINUTE, tr("\"From\" back 1 min"));
    AddAction(ID_FROM_BACK, tr("\"From\" back"));
    AddAction(ID_FROM_FORWARD, tr("\"From\" forward"));
    AddAction(ID_FROM_FORWARD_MINUTE, tr("\"From\" forward 1 min"));
    AddAction(ID_TO_BACK_MINUTE, tr("\"To\" back 1 min"));
    AddAction(ID_TO_BACK, tr("\"To\" back"));
    AddAction(ID_TO_FORWARD, tr("\"To\" forward"));
    AddAction(ID_TO_FORWARD_MINUTE, tr("\"To\" forward 1 min"));
    AddAction(ID_EDIT_TRACK_SEGMENT, tr("&Track Segment..."), QKeySequence(Qt::CTRL | Qt::Key_T));
    AddAction(ID_EDIT_DELETE_ILS, tr("Delete &ILS Tracks"));

    AddAction(ID_VIEW_TOOLBAR, tr("&Standard"), {}, true);
    AddAction(ID_VIEW_MAPVIEW_BAR, tr("&Map View"), {}, true);
    AddAction(ID_VIEW_SELECTION_BAR, tr("&Track Segment"), {}, true);
    AddAction(ID_VIEW_STATUS_BAR, tr("Status &Bar"), {}, true);
    AddAction(ID_VIEW_ZOOM_IN, tr("Zoom &In"), QKeySequence(Qt::Key_Plus));
    AddAction(ID_VIEW_ZOOM_OUT, tr("Zoom &Out"), QKeySequence(Qt::Key_Minus));
    AddAction(ID_VIEW_CENTER_AIRPORT, tr("&Center Airport"));
    AddAction(ID_VIEW_APPROACHES, tr("&Approaches"), QKeySequence(Qt::CTRL | Qt::Key_A), true);
    AddAction(ID_VIEW_TAKEOFFS, tr("&Take-offs"), QKeySequence(Qt::CTRL | Qt::Key_K), true);
    AddAction(ID_VIEW_GROUND, tr("&Ground"), QKeySequence(Qt::CTRL | Qt::Key_G), true);
    AddAction(ID_VIEW_STATICS, tr("&Statics"), {}, true);
    AddAction(ID_VIEW_STATICS_OFF, tr("&Off"), QKeySequence(Qt::CTRL | Qt::Key_0), true);
    AddAction(ID_VIEW_STATICS_SPARSE, tr("&Sparse"), QKeySequence(Qt::CTRL | Qt::Key_1), true);
    AddAction(ID_VIEW_STATICS_NORMAL, tr("&Normal"), QKeySequence(Qt::CTRL | Qt::Key_2), true);
    AddAction(ID_VIEW_STATICS_DENSE, tr("&Dense"), QKeySequence(Qt::CTRL | Qt::Key_3), true);

    AddAction(ID_OPTIONS_TARGET_FS, tr("&Target FS..."));

    AddAction(ID_WINDOW_CASCADE, tr("&Cascade"));
    AddAction(ID_WINDOW_TILE_HORZ, tr("&Tile"));
    AddAction(ID_WINDOW_ARRANGE, tr("&Arrange Icons"));

    AddAction(ID_HELP_FINDER, tr("&Help Topics"));
    AddAction(ID_HELP, tr("Help"), QKeySequence(Qt::Key_F1));
    AddAction(ID_CONTEXT_HELP, tr("Help on a command"), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    AddAction(ID_APP_ABOUT, tr("&About Tracksmith..."));
}

void CMainFrame::CreateMenus() {
    auto menu = [this](const QString& title) { return new QMenu(title, this); };
    auto add = [this](QMenu* m, int id) { m->addAction(actions_.at(id)); };
    auto add_recent = [add](QMenu* m) {
        m->addSeparator();
        for (int i = 0; i < kRecentFileCount; ++i) {
            add(m, ID_FILE_MRU_FILE1 + i);
        }
        m->addSeparator();
    };

    QMenu* toolbars = menu(tr("&Toolbars"));
    add(toolbars, ID_VIEW_TOOLBAR);
    add(toolbars, ID_VIEW_MAPVIEW_BAR);
    add(toolbars, ID_VIEW_SELECTION_BAR);

    QMenu* help = menu(tr("&Help"));
    add(help, ID_HELP_FINDER);
    help->addSeparator();
    add(help, ID_APP_ABOUT);

    QMenu* options = menu(tr("&Options"));
    add(options, ID_OPTIONS_TARGET_FS);

    // No document open.
    QMenu* file = menu(tr("&File"));
    add(file, ID_FILE_OPEN);
    add(file, ID_FILE_PRINT_SETUP);
    add_recent(file);
    add(file, ID_APP_EXIT);
    QMenu* view = menu(tr("&View"));
    view->addMenu(toolbars);
    add(view, ID_VIEW_STATUS_BAR);
    frame_menus_ = {file, view, options, help};

    // A document open.
    QMenu* doc_file = menu(tr("&File"));
    add(doc_file, ID_FILE_OPEN);
    add(doc_file, ID_FILE_CLOSE);
    add(doc_file, ID_FILE_SAVE);
    add(doc_file, ID_FILE_SAVE_AS);
    doc_file->addSeparator();
    add(doc_file, ID_FILE_PRINT);
    add(doc_file, ID_FILE_PRINT_PREVIEW);
    add(doc_file, ID_FILE_PRINT_SETUP);
    add_recent(doc_file);
    add(doc_file, ID_APP_EXIT);

    QMenu* edit = menu(tr("&Edit"));
    add(edit, ID_EDIT_DELETE);
    add(edit, ID_EDIT_PROPERTIES);
    edit->addSeparator();
    for (int id = ID_FROM_BACK_MINUTE; id <= ID_FROM_FORWARD_MINUTE; ++id) {
        add(edit, id);
    }
    edit->addSeparator();
    for (int id = ID_TO_BACK_MINUTE; id <= ID_TO_FORWARD_MINUTE; ++id) {
        add(edit, id);
    }
    edit->addSeparator();
    add(edit, ID_EDIT_TRACK_SEGMENT);
    add(edit, ID_EDIT_DELETE_ILS);

    QMenu* doc_view = menu(tr("&View"));
    doc_view->addMenu(toolbars);
    add(doc_view, ID_VIEW_STATUS_BAR);
    doc_view->addSeparator();
    add(doc_view, ID_VIEW_ZOOM_IN);
    add(doc_view, ID_VIEW_ZOOM_OUT);
    add(doc_view, ID_VIEW_CENTER_AIRPORT);
    doc_view->addSeparator();
    add(doc_view, ID_VIEW_APPROACHES);
    add(doc_view, ID_VIEW_TAKEOFFS);
    add(doc_view, ID_VIEW_GROUND);
    QMenu* statics = doc_view->addMenu(tr("&Statics"));
    add(statics, ID_VIEW_STATICS_OFF);
    add(statics, ID_VIEW_STATICS_SPARSE);
    add(statics, ID_VIEW_STATICS_NORMAL);
    add(statics, ID_VIEW_STATICS_DENSE);

    window_menu_ = menu(tr("&Window"));
    connect(window_menu_, &QMenu::aboutToShow, this, [this]() {
        window_menu_->clear();
        window_menu_->addAction(actions_.at(ID_WINDOW_CASCADE));
        window_menu_->addAction(actions_.at(ID_WINDOW_TILE_HORZ));
        window_menu_->addAction(actions_.at(ID_WINDOW_ARRANGE));
        window_menu_->addSeparator();
        int number = 1;
        for (QMdiSubWindow* window : mdi_->subWindowList()) {
            QAction* item = window_menu_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(
                window->windowTitle().remove(QStringLiteral("[*]"))));
            item->setCheckable(true);
            item->setChecked(window == mdi_->activeSubWindow());
            connect(item, &QAction::triggered, this,
                    [this, window]() { mdi_->setActiveSubWindow(window); });
        }
    });
    document_menus_ = {doc_file, edit, doc_view, options, window_menu_, help};

    for (QMenu* m : frame_menus_ + document_menus_ + QList<QMenu*>{toolbars, statics}) {
        connect(m, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    }
    document_menus_shown_ = true;
    ShowMenusFor(false);
}

void CMainFrame::ShowMenusFor(bool with_document) {
    if (with_document == document_menus_shown_) {
        return;
    }
    document_menus_shown_ = with_document;
    menuBar()->clear();
    for (QMenu* m : with_document ? document_menus_ : frame_menus_) {
        menuBar()->addMenu(m);
    }
}

bool CMainFrame::CreateBars() {
    auto make_bar = [this](const QString& title, std::initializer_list<int> buttons) {
        auto* bar = new QToolBar(title, this);
        bar->setObjectName(title);
        bar->setIconSize(QSize(16, 15));
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        bar->setMovable(true);
        for (int id : buttons) {
            if (id == 0) {
                bar->addSeparator();
            } else {
                bar->addAction(actions_.at(id));
            }
        }
        addToolBar(Qt::TopToolBarArea, bar);
        connect(bar, &QToolBar::visibilityChanged, this, &CMainFrame::ScheduleCommandUpdate);
        return bar;
    };
    standard_bar_ =
        make_bar(QStringLiteral("Standard"),
                 {ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_PRINT, 0, ID_EDIT_DELETE,
                  ID_EDIT_PROPERTIES, 0, ID_APP_ABOUT, ID_CONTEXT_HELP});
    // Docked in one row at the top: the Map View bar right of the standard
    // bar, the Selection bar right of the Map View bar.
    map_bar_ = make_bar(QStringLiteral("MapView"),
                        {ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_CENTER_AIRPORT, 0,
                         ID_VIEW_APPROACHES, ID_VIEW_TAKEOFFS, ID_VIEW_GROUND, ID_VIEW_STATICS});
    selection_bar_ = make_bar(QStringLiteral("Selection"),
                              {ID_FROM_BACK_MINUTE, ID_FROM_BACK, ID_FROM_FORWARD,
                               ID_FROM_FORWARD_MINUTE, 0, ID_TO_BACK_MINUTE, ID_TO_BACK,
                               ID_TO_FORWARD, ID_TO_FORWARD_MINUTE, 0, ID_EDIT_DELETE_ILS});
    return standard_bar_ != nullptr && map_bar_ != nullptr && selection_bar_ != nullptr;
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->showMessage(tr("Ready"));
    connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString& message) {
        if (message.isEmpty()) {
            bar->showMessage(tr("Ready"));
        }
    });
    auto add_pane = [this, bar](int id, const QString& sizing, const QString& text) {
        auto* label = new QLabel(text, bar);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        const int margins = 2 * (label->frameWidth() + label->margin()) + 6;
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(sizing) + margins);
        bar->addPermanentWidget(label);
        status_panes_[id] = label;
    };
    for (int id : {ID_INDICATOR_FROM, ID_INDICATOR_TO, ID_INDICATOR_SPAN}) {
        add_pane(id, LoadString(id), QString());
    }
    add_pane(0xE001, QStringLiteral("CAP"), QStringLiteral("CAP"));
    add_pane(0xE002, QStringLiteral("NUM"), QStringLiteral("NUM"));
    add_pane(0xE003, QStringLiteral("SCRL"), QStringLiteral("SCRL"));
}

QLabel* CMainFrame::StatusPane(int id) const {
    const auto it = status_panes_.find(id);
    return it == status_panes_.end() ? nullptr : it->second;
}

void CMainFrame::UpdateKeyLocks() {
    const KeyLocks locks = QueryKeyLocks();
    const std::pair<int, bool> panes[] = {
        {0xE001, locks.caps}, {0xE002, locks.num}, {0xE003, locks.scroll}};
    for (const auto& [id, on] : panes) {
        if (QLabel* label = StatusPane(id)) {
            label->setEnabled(on);
        }
    }
}

QAction* CMainFrame::Action(int id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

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
            ToggleBar(standard_bar_);
            break;
        case ID_VIEW_MAPVIEW_BAR:
            ToggleBar(map_bar_);
            break;
        case ID_VIEW_SELECTION_BAR:
            ToggleBar(selection_bar_);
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
        default:
            if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + kRecentFileCount) {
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
    if (update_timer_ != nullptr) {
        update_timer_->start();
    }
}

void CMainFrame::UpdateCommandUI() {
    CChildFrame* child = ActiveChildFrame();
    for (const auto& [id, action] : actions_) {
        bool enabled = false;
        bool checked = false;
        if (IsFrameCommand(id)) {
            enabled = id != ID_OPTIONS_TARGET_FS || static_cast<bool>(target_chooser_);
        } else if (IsWindowCommand(id)) {
            enabled = child != nullptr;
        } else if (child != nullptr) {
            enabled = child->IsCommandEnabled(id);
            checked = child->IsCommandChecked(id);
        }
        switch (id) {
            case ID_VIEW_TOOLBAR:
                checked = standard_bar_ != nullptr && standard_bar_->isVisibleTo(this);
                break;
            case ID_VIEW_MAPVIEW_BAR:
                checked = map_bar_ != nullptr && map_bar_->isVisibleTo(this);
                break;
            case ID_VIEW_SELECTION_BAR:
                checked = selection_bar_ != nullptr && selection_bar_->isVisibleTo(this);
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

void CMainFrame::OnActiveChildChanged() {
    ShowMenusFor(!mdi_->subWindowList().isEmpty());
    UpdateTitle();
    ScheduleCommandUpdate();
}

void CMainFrame::UpdateTitle() {
    QString title = LoadString(IDS_MAINFRAME_TITLE);
    // A maximised document window adds " - [name]" itself, as MDI frames do.
    CChildFrame* child = ActiveChildFrame();
    if (child != nullptr && !child->isMaximized()) {
        title += QStringLiteral(" - ") + child->Title();
    }
    setWindowTitle(title);
}

CChildFrame* CMainFrame::OpenDocumentFile(const QString& path) {
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    for (CChildFrame* frame : ChildFrames()) {
        if (QFileInfo(frame->PathName()) == info) {
            mdi_->setActiveSubWindow(frame);
            return frame;
        }
    }
    auto document = LoadAirportDocument(absolute, prompts_, this);
    if (!document) {
        return nullptr;
    }
    auto* frame = new CChildFrame(std::move(document), absolute, prompts_);
    mdi_->addSubWindow(frame);
    connect(frame, &CChildFrame::CommandStateChanged, this, &CMainFrame::ScheduleCommandUpdate);
    connect(frame, &CChildFrame::windowTitleChanged, this, &CMainFrame::UpdateTitle);
    connect(frame, &CChildFrame::SavedAs, this, &CMainFrame::AddToRecentFiles);
    connect(frame, &QObject::destroyed, this, &CMainFrame::OnActiveChildChanged,
            Qt::QueuedConnection);
    // Every document window is shown maximised.
    frame->showMaximized();
    mdi_->setActiveSubWindow(frame);
    // The tree is the active pane of a new window.
    frame->TreeWidget()->setFocus();
    AddToRecentFiles(absolute);
    OnActiveChildChanged();
    return frame;
}

void CMainFrame::OnFileOpen() {
    QFileDialog dialog(this, tr("Open"), QDir::currentPath(),
                       LoadDocTypeString(DocTypeField::kFilterName));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        OpenDocumentFile(dialog.selectedFiles().constFirst());
    }
}

void CMainFrame::OnOpenRecent(int index) {
    if (index < 0 || index >= recent_files_.Files().size()) {
        return;
    }
    const QString path = recent_files_.Files().at(index);
    if (OpenDocumentFile(path) == nullptr) {
        recent_files_.Remove(path);
        UpdateRecentFileActions();
    }
}

void CMainFrame::AddToRecentFiles(const QString& path) {
    recent_files_.Add(path);
    UpdateRecentFileActions();
}

void CMainFrame::UpdateRecentFileActions() {
    for (int i = 0; i < kRecentFileCount; ++i) {
        QAction* action = actions_.at(ID_FILE_MRU_FILE1 + i);
        const QStringList& files = recent_files_.Files();
        const bool used = i < files.size();
        action->setVisible(used);
        if (used) {
            action->setText(RecentFileLabel(i, files.at(i)));
            action->setStatusTip(QDir::toNativeSeparators(files.at(i)));
        }
    }
}

void CMainFrame::SetTargetChooser(TargetChooser chooser) {
    target_chooser_ = std::move(chooser);
    ScheduleCommandUpdate();
}

void CMainFrame::OnTargetFs() {
    if (!target_chooser_) {
        return;
    }
    const auto chosen =
        target_chooser_(this, simulators_.target_simulator, simulators_.installed_simulators);
    if (chosen) {
        SetTargetSimulator(*chosen);
    }
}

void CMainFrame::SetTargetSimulator(int target) {
    ChangeTargetSimulator(simulators_, store_, target);
}

void CMainFrame::OnAbout() {
    QMessageBox::about(
        this, tr("About Tracksmith"),
        tr("<b>%1</b><br>Tracksmith version %2<br><br>"
           "Traffic editor for Aerolane airport files.")
            .arg(LoadString(IDS_MAINFRAME_TITLE), QStringLiteral(TRACKSMITH_VERSION)));
}

void CMainFrame::OnHelp() {
    prompts_.Ask(this, tr("The help file of Tracksmith is not installed."), PromptButtons::kOk,
                 PromptIcon::kInformation);
}

QPrinter& CMainFrame::Printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        CSTGraphView::PreparePrinter(*printer_);
    }
    return *printer_;
}

void CMainFrame::OnPrintSetup() {
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}

void CMainFrame::OnPrint() {
    CChildFrame* child = ActiveChildFrame();
    if (child == nullptr || !child->IsCommandEnabled(ID_FILE_PRINT)) {
        return;
    }
    QPrintDialog dialog(&Printer(), this);
    CSTGraphView::PreparePrinting(dialog);
    if (dialog.exec() == QDialog::Accepted && !child->PrintMap(&Printer())) {
        prompts_.Ask(this, tr("Failed to start print job."), PromptButtons::kOk,
                     PromptIcon::kExclamation);
    }
}

void CMainFrame::OnPrintPreview() {
    CChildFrame* child = ActiveChildFrame();
    if (child == nullptr || !child->IsCommandEnabled(ID_FILE_PRINT_PREVIEW)) {
        return;
    }
    QPrintPreviewDialog preview(&Printer(), this);
    QPointer<CChildFrame> target = child;
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [target](QPrinter* printer) {
        if (target) {
            target->PrintMap(printer);
        }
    });
    preview.resize(size() * 9 / 10);
    preview.exec();
}

void CMainFrame::RememberNormalGeometry() {
    if ((windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) == 0) {
        normal_geometry_ = geometry();
    }
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    RememberNormalGeometry();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    RememberNormalGeometry();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        ScheduleCommandUpdate();
    }
}

void CMainFrame::SaveBarsAndPlacement() {
    settings_.setValue(kToolbarStateKey, saveState());
    const bool maximized = isMaximized();
    QRect normal = normal_geometry_;
    if (!normal.isValid()) {
        normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    }
    const WindowPlacement placement =
        PlacementForClose(maximized, normal.x(), normal.y(), normal.width(), normal.height());
    store_.WriteString(kSettingsSection, kWindowPosEntry, FormatWindowPos(placement));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    SaveBarsAndPlacement();
    for (CChildFrame* frame : ChildFrames()) {
        if (!frame->close()) {
            event->ignore();
            return;
        }
    }
    settings_.sync();
    QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        for (const QUrl& url : event->mimeData()->urls()) {
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
        }
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    activateWindow();
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            OpenDocumentFile(url.toLocalFile());
        }
    }
    event->acceptProposedAction();
}

}  // namespace aerolane::tracksmith
