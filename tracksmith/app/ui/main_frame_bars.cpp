#include "tracksmith/app/ui/main_frame.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "tracksmith/app/core/app_strings.h"
#include "tracksmith/app/ui/key_lock_state.h"
#include "tracksmith/app/ui/toolbar_icons.h"
#include "tracksmith/app/ui/user_prompts.h"
#include "tracksmith/commands/command_ids.h"

// The main frame's actions, menus, toolbars and status bar.
namespace aerolane::tracksmith {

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

}  // namespace aerolane::tracksmith
