// The main window: finds the simulators and chooses the target, holds the
// document windows, the menus, the three toolbars and the status bar, and
// keeps the window placement and toolbar layout between runs.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QRect>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "tracksmith/app/core/simulator_setup.h"
#include "tracksmith/app/ui/qsettings_store.h"
#include "tracksmith/app/ui/recent_file_list.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QToolBar;
class QUndoGroup;

namespace aerolane::tracksmith {

class CChildFrame;
class DocumentDialogs;
class UserPrompts;
struct MenuLayout;

class CMainFrame final : public QMainWindow {
    Q_OBJECT

public:
    // The Target FS dialog: the current target and the installed simulators
    // in, the chosen target out (nothing when cancelled).
    using TargetChooser =
        std::function<std::optional<int>(QWidget* parent, int target, unsigned installed)>;

    // The document windows show `dialogs` (the editor's own Qt dialogs when
    // none are given).
    CMainFrame(QSettings& settings, const SimulatorRegistry& registry, UserPrompts& prompts,
               DocumentDialogs* dialogs = nullptr);
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Detects the simulators (without one: the stop message, and false: the
    // program ends), builds the bars and restores the placement and layout.
    bool Create();
    // Shows the window as it was left: maximised when it was closed so.
    void ShowAtStart();

    // Opens an airport file in a new document window, or activates the window
    // that already shows it. Null when it does not open.
    CChildFrame* OpenDocumentFile(const QString& path);
    CChildFrame* ActiveChildFrame() const;
    QList<CChildFrame*> ChildFrames() const;

    // Every menu and toolbar command, by id.
    QAction* Action(int id) const;
    void OnCommand(int id);
    // Enabled and checked state of every command from the active window.
    void UpdateCommandUI();

    QToolBar* StandardBar() const { return standardBar_; }
    QToolBar* MapViewBar() const { return mapBar_; }
    QToolBar* SelectionBar() const { return selectionBar_; }
    QMdiArea* MdiArea() const { return mdi_; }
    QLabel* StatusPane(int id) const;

    const SimulatorSetup& Simulators() const { return simulators_; }
    void SetTargetChooser(TargetChooser chooser);
    // The Target FS command's effect once a target was chosen.
    void SetTargetSimulator(int target);

    const QStringList& RecentFiles() const { return recentFiles_.Files(); }
    QPrinter& Printer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateActions();
    QAction* AddAction(int id, const QString& text, const QList<QKeySequence>& shortcuts = {},
                       bool checkable = false, const QString& statusTip = {},
                       const QString& icon = {});
    void CreateMenus();
    QMenu* BuildMenu(const MenuLayout& layout, std::map<const MenuLayout*, QMenu*>& built);
    void ShowMenusFor(bool withDocument);
    bool CreateBars();
    void CreateStatusBar();
    void RestorePlacement(const std::string& stored);
    void SaveBarsAndPlacement();
    void RememberNormalGeometry();

    void OnFileOpen();
    void OnOpenRecent(int index);
    void OnTargetFs();
    void OnAbout();
    void OnHelp();
    void OnPrint();
    void OnPrintPreview();
    void OnPrintSetup();
    void OnActiveChildChanged();
    void ToggleBar(QWidget* bar);

    void AddToRecentFiles(const QString& path);
    void UpdateRecentFileActions();
    void UpdateTitle();
    void UpdateKeyLocks();
    // Panes 32789 to 32791 follow the active window's map.
    void FollowStatusTexts();
    void UpdateStatusTexts();
    void ScheduleCommandUpdate();

    QSettings& settings_;
    QSettingsStore store_;
    const SimulatorRegistry& registry_;
    UserPrompts& prompts_;
    std::unique_ptr<DocumentDialogs> ownDialogs_;
    DocumentDialogs* dialogs_;
    SimulatorSetup simulators_;
    TargetChooser targetChooser_;

    QMdiArea* mdi_ = nullptr;
    QToolBar* standardBar_ = nullptr;
    QToolBar* mapBar_ = nullptr;
    QToolBar* selectionBar_ = nullptr;
    std::map<int, QLabel*> statusPanes_;
    QMetaObject::Connection statusTextsSource_;
    std::map<int, QAction*> actions_;
    QList<QMenu*> frameMenus_;
    QList<QMenu*> documentMenus_;
    QMenu* windowMenu_ = nullptr;
    bool documentMenusShown_ = true;
    RecentFileList recentFiles_;
    std::unique_ptr<QPrinter> printer_;
    QTimer* updateTimer_ = nullptr;
    // Undo and Redo act on the active document window's stack.
    QUndoGroup* undoGroup_ = nullptr;
    QRect normalGeometry_;
    bool maximizeAtStart_ = false;
};

}  // namespace aerolane::tracksmith
