/*
 * Makes one QAction per command id and puts that same action into the menus and toolbars, so a
 * state set on the action shows in both. CreateMenus and CreateBars look their actions up in
 * actions_ with at(), which throws for an unknown id, so CreateActions has to run before them.
 * Triggering an action leads to OnCommand with its id. The frame menus and the document menus are
 * both built once, and ShowMenusFor swaps them in the menu bar. The status panes are kept by id,
 * and code that changes a pane reaches it through StatusPane.
 */
#include "tracksmith/app/ui/main_frame.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <map>

#include "tracksmith/app/core/app_strings.h"
#include "tracksmith/app/ui/key_lock_state.h"
#include "tracksmith/app/ui/toolbar_icons.h"
#include "tracksmith/app/ui/user_prompts.h"
#include "tracksmith/commands/command_ids.h"
#include "tracksmith/commands/command_table.h"

// The main frame's actions, menus, toolbars and status bar.
namespace aerolane::tracksmith {
namespace {

// Texts of the command table, translated where they are used.
QString CommandText(const char* text) {
    return QCoreApplication::translate("Command", text);
}

}  // namespace

// The text without its ampersands becomes the tooltip, and also the status tip when none is given:
// "&Open" gives "Open". A second call with the same id takes over the entry in actions_, while the
// earlier action remains a child of the frame.
QAction* CMainFrame::AddAction(int id, const QString& text, const QList<QKeySequence>& shortcuts,
                               bool checkable, const QString& statusTip, const QString& icon) {
    auto* action = new QAction(text, this);
    action->setData(id);
    action->setShortcuts(shortcuts);
    action->setCheckable(checkable);
    action->setIcon(CommandIcon(icon));
    // Keeps the icons to the toolbars, although the menus share the same actions.
    action->setIconVisibleInMenu(false);
    QString tip = text;
    tip.remove('&');
    action->setStatusTip(statusTip.isEmpty() ? tip : statusTip);
    action->setToolTip(tip);
    connect(action, &QAction::triggered, this, [this, id]() { OnCommand(id); });
    addAction(action);  // shortcuts work whichever menus are shown
    actions_[id] = action;
    return action;
}

void CMainFrame::CreateActions() {
    for (const CommandRow& row : CommandTable()) {
        AddAction(row.id, CommandText(row.text),
                  QKeySequence::listFromString(QString::fromLatin1(row.shortcut),
                                               QKeySequence::PortableText),
                  row.checkable, row.statusTip != nullptr ? CommandText(row.statusTip) : QString(),
                  QString::fromLatin1(row.icon));
    }
    // The recent files have no row: their texts are the files' names.
    for (int i = 0; i < kRecentFileCount; ++i) {
        // The ids run on from ID_FILE_MRU_FILE1, so index 2 is ID_FILE_MRU_FILE1 + 2. The entries
        // stay hidden until UpdateRecentFileActions has a file for them.
        AddAction(ID_FILE_MRU_FILE1 + i, QString())->setVisible(false);
    }
}

QMenu* CMainFrame::BuildMenu(const MenuLayout& layout, std::map<const MenuLayout*, QMenu*>& built) {
    // Looking up a layout for the first time inserts a null entry, so the code goes on to build
    // the menu. The key is the address of the layout: two layouts with equal contents still give
    // two menus.
    if (QMenu* existing = built[&layout]) {
        return existing;  // a menu both menu bars show is one menu
    }
    auto* menu = new QMenu(CommandText(layout.title), this);
    built[&layout] = menu;
    const auto addItems = [this, &layout, &built](QMenu* m) {
        for (const MenuItem& item : layout.items) {
            if (item.submenu != nullptr) {
                m->addMenu(BuildMenu(*item.submenu, built));
            } else if (item.id == kMenuRecentFiles) {
                // QMenu by default folds neighbouring separators into one, so no double line shows
                // while all the recent entries are hidden.
                m->addSeparator();
                for (int i = 0; i < kRecentFileCount; ++i) {
                    m->addAction(actions_.at(ID_FILE_MRU_FILE1 + i));
                }
                m->addSeparator();
            } else if (item.id == kMenuSeparator) {
                m->addSeparator();
            } else {
                m->addAction(actions_.at(item.id));
            }
        }
    };
    if (layout.listsWindows) {
        windowMenu_ = menu;
        // The document windows come and go, so this menu is emptied and filled again each time it
        // is about to open: first the items of the layout, then one entry per window.
        connect(menu, &QMenu::aboutToShow, this, [this, menu, addItems]() {
            menu->clear();
            addItems(menu);
            menu->addSeparator();
            int number = 1;
            for (QMdiSubWindow* window : mdi_->subWindowList()) {
                // "[*]" is Qt's placeholder for the modified mark, which a menu would show as it
                // stands. A second window titled "North[*]" is listed as "&2 North".
                QAction* item = menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(
                    window->windowTitle().remove(QStringLiteral("[*]"))));
                item->setCheckable(true);
                item->setChecked(window == mdi_->activeSubWindow());
                connect(item, &QAction::triggered, this,
                        [this, window]() { mdi_->setActiveSubWindow(window); });
            }
        });
    } else {
        addItems(menu);
    }
    // Qt calls slots in the order they were connected, so the window list above is refilled before
    // the command states are updated.
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    return menu;
}

void CMainFrame::CreateMenus() {
    // Both loops share this map; with one map each, a layout used in both menu bars would be built
    // twice.
    std::map<const MenuLayout*, QMenu*> built;
    for (const MenuLayout* layout : FrameMenuBar()) {
        frameMenus_.append(BuildMenu(*layout, built));
    }
    for (const MenuLayout* layout : DocumentMenuBar()) {
        documentMenus_.append(BuildMenu(*layout, built));
    }
    // Set to the opposite of what the next call asks for; otherwise ShowMenusFor would see no
    // change, return early and leave the menu bar empty.
    documentMenusShown_ = true;
    ShowMenusFor(false);
}

void CMainFrame::ShowMenusFor(bool withDocument) {
    if (withDocument == documentMenusShown_) {
        return;
    }
    documentMenusShown_ = withDocument;
    // This only takes the menus off the bar. They are children of the frame, so the set not shown
    // lives on for the next swap.
    menuBar()->clear();
    for (QMenu* m : withDocument ? documentMenus_ : frameMenus_) {
        menuBar()->addMenu(m);
    }
}

// Fills each toolbar with its rows in the order of the command table. Returns false when one of
// the three bars has no layout.
bool CMainFrame::CreateBars() {
    std::map<Toolbar, QToolBar*> bars;
    for (const ToolbarLayout& layout : Toolbars()) {
        const QString title = QString::fromLatin1(layout.title);
        auto* bar = new QToolBar(title, this);
        // saveState() tells toolbars apart by object name, so a changed title also loses the saved
        // position of that bar.
        bar->setObjectName(title);
        bar->setIconSize(QSize(16, 15));
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        bar->setMovable(true);
        for (const CommandRow& row : CommandTable()) {
            if (row.toolbar == layout.bar) {
                if (row.gapBefore) {
                    bar->addSeparator();
                }
                bar->addAction(actions_.at(row.id));
            }
        }
        // Docked in one row at the top, each right of the one before.
        addToolBar(Qt::TopToolBarArea, bar);
        connect(bar, &QToolBar::visibilityChanged, this, &CMainFrame::ScheduleCommandUpdate);
        bars[layout.bar] = bar;
    }
    // A bar that Toolbars() did not list comes out of the map as null, which the return value
    // reports.
    standardBar_ = bars[Toolbar::kStandard];
    mapBar_ = bars[Toolbar::kMapView];
    selectionBar_ = bars[Toolbar::kSelection];
    return standardBar_ != nullptr && mapBar_ != nullptr && selectionBar_ != nullptr;
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->showMessage(LoadText(AppText::kReady));
    // When a temporary message ends, the signal comes with an empty text and Ready is put back.
    // Showing Ready sends the signal again, but with a text, so it stops there.
    connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString& message) {
        if (message.isEmpty()) {
            bar->showMessage(LoadText(AppText::kReady));
        }
    });
    // The sizing text sets only the minimum width. The three segment panes start empty, yet are
    // already as wide as their sizing string.
    auto addPane = [this, bar](int id, const QString& sizing, const QString& text) {
        auto* label = new QLabel(text, bar);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        // Read after the frame style is set, because the frame width depends on it. With a frame
        // of 1 and no margin this adds 2 * (1 + 0) + 6 = 8 pixels.
        const int margins = 2 * (label->frameWidth() + label->margin()) + 6;
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(sizing) + margins);
        bar->addPermanentWidget(label);
        statusPanes_[id] = label;
    };
    for (int id : {ID_INDICATOR_FROM, ID_INDICATOR_TO, ID_INDICATOR_SPAN}) {
        addPane(id, LoadString(id), QString());
    }
    // UpdateKeyLocks finds these panes by the same three numbers, so a change here has to be made
    // there too.
    addPane(0xE001, LoadText(AppText::kCapsLock), LoadText(AppText::kCapsLock));
    addPane(0xE002, LoadText(AppText::kNumLock), LoadText(AppText::kNumLock));
    addPane(0xE003, LoadText(AppText::kScrollLock), LoadText(AppText::kScrollLock));
}

// Null for an id without a pane, which callers have to check.
QLabel* CMainFrame::StatusPane(int id) const {
    const auto it = statusPanes_.find(id);
    return it == statusPanes_.end() ? nullptr : it->second;
}

// The pane texts never change here: a lock that is off shows as a disabled, greyed label.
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
