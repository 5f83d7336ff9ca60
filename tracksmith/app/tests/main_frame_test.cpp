// The main frame and its document windows on the offscreen platform: start-up
// and the target rule, placement, toolbars, opening files, command routing and
// closing modified documents.
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "samples/generator/airport_generator.h"
#include "tracksmith/app/core/app_strings.h"
#include "tracksmith/app/core/internal_mode.h"
#include "tracksmith/app/core/wine_simulator_registry.h"
#include "tracksmith/app/tests/recording_prompts.h"
#include "tracksmith/app/tests/simulator_prefix.h"
#include "tracksmith/app/ui/child_frame.h"
#include "tracksmith/app/ui/document_loader.h"
#include "tracksmith/app/ui/main_frame.h"
#include "tracksmith/app/ui/toolbar_icons.h"
#include "tracksmith/app/ui/tracksmith_app.h"
#include "tracksmith/commands/command_ids.h"
#include "tracksmith/commands/command_table.h"
#include "tracksmith/document/document_strings.h"
#include "tracksmith/views/map_pens.h"
#include "tracksmith/views/st_graph_view.h"

using namespace aerolane::tracksmith;
namespace fs = std::filesystem;

// Runs the main frame, its document windows and the application object inside a temporary folder
// that holds a simulator prefix, a settings file and generated airport files. init builds this
// afresh for each test and each data row, and cleanup takes it down, so a second frame in the same
// test can read what the first one stored, but the next test cannot. Messages go to prompts_,
// which records them and gives queued answers, except where a test uses real message boxes. The
// macro lets PromptAnswer be a column type in closeModified_data.
Q_DECLARE_METATYPE(PromptAnswer)

class MainFrameTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUp_data();
    void startUp();
    void applicationWritesPathAndEndsWithoutSimulator();
    void applicationOpensCommandLineFiles();
    void windowPosRoundTrip_data();
    void windowPosRoundTrip();
    void toolbarToggles_data();
    void toolbarToggles();
    void statusPanesAndMenus();
    void statusPanesFollowTheActiveMap();
    void menusAndToolbarsFromTheTable();
    void iconsShowTheMapColours();
    void openFiles_data();
    void openFiles();
    void outOfMemoryWhileReadingDoesNotOpen();
    void messageBoxAnsweredFromItsLoop();
    void dropAndReopen();
    void commandsFollowTheActiveWindow();
    void closeModified_data();
    void closeModified();

private:
    // Writes system.reg naming either, both or none of the two folders.
    void WriteRegistry(bool fs98, bool fs2000);
    std::unique_ptr<CMainFrame> MakeFrame();
    QString Path(const QString& relative) const { return dir_->filePath(relative); }
    QString WriteAirport(const QString& name, const std::vector<std::uint8_t>& bytes);

    // Owns the folder that the other fixtures live in. Resetting it removes the folder from disk,
    // so cleanup does that last.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<WineSimulatorRegistry> registry_;
    testing::RecordingPrompts prompts_;
    // Start-up changes the current directory of the whole process, so the one from before the test
    // is kept here and put back by cleanup.
    fs::path savedCwd_;
};

void MainFrameTest::init() {
    savedCwd_ = fs::current_path();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    const fs::path root = dir_->path().toStdString();
    testing::MakeSimulatorPrefix(root, true, true);
    // The test writes this file below FS98 only. startUp relies on the difference: it expects
    // InternalMode to be 3 with the FS98 folder current and 0 with the FS2000 one.
    std::ofstream(root / "drive/FS98/ORB/Common/Tempo.INI") << "[Defaults]\nInternal=3\n";
    settings_ = std::make_unique<QSettings>(Path("settings.ini"), QSettings::IniFormat);
    prompts_ = {};
    // Both simulators are the default. A test that needs another mix calls WriteRegistry again
    // before it makes its frame.
    WriteRegistry(true, true);
}

// The order matters. QSettings writes pending changes when it is destroyed, so it goes while its
// folder still exists. The current directory may lie inside the temporary folder after start-up,
// and some platforms refuse to remove a directory in use, so the process leaves it before dir_ is
// reset.
void MainFrameTest::cleanup() {
    registry_.reset();
    settings_.reset();
    fs::current_path(savedCwd_);
    dir_.reset();
}

// Writes the file first and then builds a new registry object over the same prefix. The old object
// is destroyed by the assignment, so call this before making a frame from *registry_.
void MainFrameTest::WriteRegistry(bool fs98, bool fs2000) {
    testing::WriteSimulatorRegistry(dir_->path().toStdString(), fs98, fs2000);
    registry_ = std::make_unique<WineSimulatorRegistry>(dir_->filePath("prefix").toStdString());
}

// Gives a frame that is created but not yet shown, or null when Create fails, which is why callers
// verify the pointer first. Frames made in one test share settings_ and prompts_.
std::unique_ptr<CMainFrame> MainFrameTest::MakeFrame() {
    auto frame = std::make_unique<CMainFrame>(*settings_, *registry_, prompts_);
    if (!frame->Create()) {
        return nullptr;
    }
    return frame;
}

// Writes the bytes unchanged; binary mode keeps line-ending translation away from them. The stream
// closes the file on return, so the caller can open it at once. The target folder must exist
// already, because ofstream creates files but not directories.
QString MainFrameTest::WriteAirport(const QString& name, const std::vector<std::uint8_t>& bytes) {
    QString path = Path(name);
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}

void MainFrameTest::startUp_data() {
    QTest::addColumn<bool>("fs98");
    QTest::addColumn<bool>("fs2000");
    QTest::addColumn<int>("stored");  // -1: no TargetFS value
    QTest::addColumn<int>("target");
    // The value expected in the settings after start-up, with -1 for still absent. It differs from
    // target when only one simulator is installed.
    QTest::addColumn<int>("written");
    QTest::addColumn<QString>("folder");  // current directory below the drive

    // With a single simulator installed, that one becomes the target and the stored choice is left
    // alone: 2 stays in the settings although the target is 1. The next row is the mirror image.
    QTest::newRow("FS98 only") << true << false << 2 << 1 << 2 << "FS98/ORB/Common";
    QTest::newRow("FS2000 only") << false << true << 1 << 2 << 1 << "FS2000/Orb/common";
    // A missing value gives target 1 but is not written back, whereas a stored 0 is replaced by 1
    // in the settings too.
    QTest::newRow("both, no value") << true << true << -1 << 1 << -1 << "FS98/ORB/Common";
    QTest::newRow("both, 0 becomes 1") << true << true << 0 << 1 << 1 << "FS98/ORB/Common";
    QTest::newRow("both, 2") << true << true << 2 << 2 << 2 << "FS2000/Orb/common";
    // Values above 2 are kept as they are, and odd or even picks the folder: 7 goes to FS98, 4 to
    // FS2000.
    QTest::newRow("both, odd 7") << true << true << 7 << 7 << 7 << "FS98/ORB/Common";
    QTest::newRow("both, even 4") << true << true << 4 << 4 << 4 << "FS2000/Orb/common";
}

void MainFrameTest::startUp() {
    QFETCH(bool, fs98);
    QFETCH(bool, fs2000);
    QFETCH(int, stored);
    QFETCH(int, target);
    QFETCH(int, written);
    QFETCH(QString, folder);
    WriteRegistry(fs98, fs2000);
    if (stored >= 0) {
        settings_->setValue("Preferences/TargetFS", stored);
    }
    auto frame = MakeFrame();
    QVERIFY(frame);
    QCOMPARE(frame->Simulators().targetSimulator, target);
    // Bit 0 stands for FS98 and bit 1 for FS2000, so both installed give 1 | 2 = 3.
    QCOMPARE(frame->Simulators().installedSimulators, (fs98 ? 1U : 0U) | (fs2000 ? 2U : 0U));
    QCOMPARE(settings_->value("Preferences/TargetFS", -1).toInt(), written);
    // canonical resolves symbolic links, so a temporary folder reached through a link still
    // compares equal to the directory the process is really in.
    QCOMPARE(fs::current_path(), fs::canonical(fs::path(Path("drive/" + folder).toStdString())));
    QCOMPARE(InternalMode(), folder.startsWith("FS98") ? 3 : 0);
    QVERIFY(prompts_.asked.isEmpty());

    // A change of target takes effect at once and is stored.
    if (fs98 && fs2000) {
        // Switching needs both simulators. Target 1 goes to 2 and expects mode 0; targets 2, 4 and
        // 7 all go to 1 and expect mode 3. In the row with 7 the FS98 folder was in use already,
        // so only the stored value changes there.
        frame->SetTargetSimulator(target == 1 ? 2 : 1);
        QCOMPARE(settings_->value("Preferences/TargetFS").toInt(), target == 1 ? 2 : 1);
        QCOMPARE(InternalMode(), target == 1 ? 0 : 3);
    }
}

void MainFrameTest::applicationWritesPathAndEndsWithoutSimulator() {
    WriteRegistry(false, false);
    CTracksmithApp app(settings_.get(), registry_.get(), &prompts_);
    // Without a simulator, start-up must stop before a main frame exists, after exactly one
    // message with the stop icon.
    QVERIFY(!app.InitInstance({}));
    QVERIFY(app.MainFrame() == nullptr);
    QCOMPARE(prompts_.asked.size(), 1);
    QCOMPARE(prompts_.asked[0].text, QString::fromUtf8(AppString(IDS_NO_SIMULATOR).data()));
    QCOMPARE(prompts_.asked[0].icon, PromptIcon::kStop);
    // The program's folder is stored even when start-up fails, but no window placement, since
    // there was no window to take it from.
    QCOMPARE(settings_->value("Settings/Path").toString(),
             QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    QVERIFY(!settings_->contains("Settings/WindowPos"));
}

void MainFrameTest::applicationOpensCommandLineFiles() {
    WriteAirport("LIPZ.st",
                 aerolane::samples::GenerateAirportFile(aerolane::samples::SmallAirport(11)));
    // The argument below is relative, so this folder must be current before InitInstance runs and
    // moves the process to the simulator's folder.
    QDir::setCurrent(dir_->path());
    CTracksmithApp app(settings_.get(), registry_.get(), &prompts_);
    QVERIFY(app.InitInstance({"LIPZ.st"}));
    QVERIFY(app.MainFrame()->isVisible());
    // Opened from where the program started, although the simulator's folder
    // is the current directory by then.
    QCOMPARE(app.MainFrame()->ChildFrames().size(), 1);
    QCOMPARE(app.MainFrame()->ActiveChildFrame()->PathName(), Path("LIPZ.st"));
    // Both simulators are registered and no target is stored, so FS98 is chosen. The comparison is
    // case-sensitive and would reject the FS2000 folder, which is spelled Orb/common.
    QVERIFY(QDir::currentPath().endsWith("ORB/Common"));
    QVERIFY(prompts_.asked.isEmpty());
}

void MainFrameTest::windowPosRoundTrip_data() {
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
}

void MainFrameTest::windowPosRoundTrip() {
    QFETCH(bool, maximized);
    const QRect normal(100, 80, 500, 400);
    {
        // The inner block destroys the first frame before the settings are read and a second frame
        // is made from them.
        auto frame = MakeFrame();
        QVERIFY(frame);
        frame->setGeometry(normal);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        if (maximized) {
            frame->showMaximized();
            QTRY_VERIFY(frame->isMaximized());
        }
        QVERIFY(frame->close());
    }
    // The last four numbers are left, top, right and bottom: 100 + 500 = 600 and 80 + 400 = 480.
    // The second number is 3 for a maximised window and 1 for a normal one. The rectangle is the
    // normal one in both rows, so a maximised window can still be restored to its old size.
    QCOMPARE(
        settings_->value("Settings/WindowPos").toString(),
        QString(maximized ? "0,3,-1,-1,-1,-1,100,80,600,480" : "0,1,-1,-1,-1,-1,100,80,600,480"));

    auto frame = MakeFrame();
    QVERIFY(frame);
    frame->ShowAtStart();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    // The window system may apply the maximised state some time after the window is shown, so this
    // check is retried for a while instead of being made once.
    QTRY_COMPARE(frame->isMaximized(), maximized);
    QCOMPARE(frame->normalGeometry(), normal);

    // A broken placement is ignored.
    settings_->setValue("Settings/WindowPos", "1,2,3");
    // The text has three numbers where a stored placement has ten. The maximised row gives the
    // check its weight: had the earlier placement been used again, this window would come up
    // maximised.
    auto plain = MakeFrame();
    QVERIFY(plain);
    plain->ShowAtStart();
    QVERIFY(!plain->isMaximized());
}

void MainFrameTest::toolbarToggles_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("bar");
    QTest::newRow("Standard") << ID_VIEW_TOOLBAR << "Standard";
    QTest::newRow("Map View") << ID_VIEW_MAPVIEW_BAR << "MapView";
    QTest::newRow("Track Segment") << ID_VIEW_SELECTION_BAR << "Selection";
    // An empty name selects the frame's status bar, which is not a QToolBar and so is not looked
    // up by name.
    QTest::newRow("Status Bar") << ID_VIEW_STATUS_BAR << "";
}

void MainFrameTest::toolbarToggles() {
    QFETCH(int, command);
    QFETCH(QString, bar);
    {
        auto frame = MakeFrame();
        QVERIFY(frame);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        // The cast gives both branches a common type, since QStatusBar and QToolBar pointers do
        // not convert to each other. A wrong bar name yields null and fails the next check.
        QWidget* widget = bar.isEmpty() ? static_cast<QWidget*>(frame->statusBar())
                                        : frame->findChild<QToolBar*>(bar);
        QVERIFY(widget);
        if (!bar.isEmpty()) {
            QCOMPARE(widget->windowTitle(), bar);
        }
        QAction* action = frame->Action(command);
        // Check marks are compared after UpdateCommandUI has run, here and after each trigger, so
        // that they reflect the present visibility of the bar.
        frame->UpdateCommandUI();
        QVERIFY(widget->isVisible());
        QVERIFY(action->isChecked());

        action->trigger();
        frame->UpdateCommandUI();
        QVERIFY(!widget->isVisible());
        QVERIFY(!action->isChecked());

        action->trigger();
        frame->UpdateCommandUI();
        QVERIFY(widget->isVisible());
        QVERIFY(action->isChecked());

        // The third trigger hides the bar again, after hidden and shown. That state differs from
        // the one a new frame starts with, so the second half of the test can tell a restored bar
        // from a default one.
        action->trigger();  // leave it hidden
        QVERIFY(frame->close());
    }
    if (bar.isEmpty()) {
        return;  // the status bar is not part of the saved toolbar state
    }
    // A new frame on the same settings must come up with the bar hidden and its menu item
    // unchecked.
    auto frame = MakeFrame();
    QVERIFY(frame);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    frame->UpdateCommandUI();
    QVERIFY(!frame->findChild<QToolBar*>(bar)->isVisible());
    QVERIFY(!frame->Action(command)->isChecked());
}

void MainFrameTest::statusPanesAndMenus() {
    auto frame = MakeFrame();
    QVERIFY(frame);
    frame->show();
    QLabel* from = frame->StatusPane(ID_INDICATOR_FROM);
    QLabel* span = frame->StatusPane(ID_INDICATOR_SPAN);
    QVERIFY(from && span && frame->StatusPane(ID_INDICATOR_TO));
    // Widths are measured in characters of the pane's own font, 25 for a point and 8 for the span,
    // so the check holds whatever font the platform supplies.
    QVERIFY(from->minimumWidth() >= from->fontMetrics().horizontalAdvance(QString(25, '_')));
    QVERIFY(span->minimumWidth() >= span->fontMetrics().horizontalAdvance(QString(8, '_')));
    QVERIFY(span->minimumWidth() < from->minimumWidth());

    // Reads the menu bar afresh on each call, because the set of menus changes when the first
    // document opens and when the last one closes.
    auto titles = [&frame]() {
        QStringList list;
        for (QAction* menu : frame->menuBar()->actions()) {
            list.append(menu->text());
        }
        return list;
    };
    QCOMPARE(titles(), QStringList({"&File", "&View", "&Options", "&Help"}));
    const QString lipz = WriteAirport(
        "LIPZ.st", aerolane::samples::GenerateAirportFile(aerolane::samples::SmallAirport(7)));
    QVERIFY(frame->OpenDocumentFile(lipz));
    QCOMPARE(titles(), QStringList({"&File", "&Edit", "&View", "&Options", "&Window", "&Help"}));
    QCOMPARE(frame->windowTitle(), QString("Aerolane Track Editor - [LIPZ.st]"));
    frame->ActiveChildFrame()->close();
    // Closing does not take the window away at once, so the check is retried while the event loop
    // runs. Once the frame menus are back, the title must have lost the document's name as well.
    QTRY_COMPARE(titles(), QStringList({"&File", "&View", "&Options", "&Help"}));
    QCOMPARE(frame->windowTitle(), QString("Aerolane Track Editor"));
}

void MainFrameTest::statusPanesFollowTheActiveMap() {
    auto frame = MakeFrame();
    QVERIFY(frame);
    frame->show();
    // Each seed gives its own airport, and writing and opening are done in one step. The result is
    // null when the file does not open.
    const auto open = [&](const char* name, std::uint32_t seed) {
        return frame->OpenDocumentFile(WriteAirport(
            name, aerolane::samples::GenerateAirportFile(aerolane::samples::SmallAirport(seed))));
    };
    CChildFrame* first = open("ONE.st", 4);
    QVERIFY(first);
    QLabel* from = frame->StatusPane(ID_INDICATOR_FROM);
    QLabel* to = frame->StatusPane(ID_INDICATOR_TO);
    QLabel* span = frame->StatusPane(ID_INDICATOR_SPAN);
    // Without segment points a pane shows only its marker and a colon. Once there is a point, a
    // space and the value follow the colon, which is what the later checks look for.
    QCOMPARE(from->text(), QString::fromUtf8("\u2022--:"));
    QCOMPARE(to->text(), QString::fromUtf8("--\u2022:"));
    QCOMPARE(span->text(), QString::fromUtf8("\u2022--\u2022:"));

    // The first object with segment points, selected as the tree would.
    CSTGraphView* map = first->MapView();
    // An object without segment points leaves fromPoint.block null, so objects are selected one
    // after another until one sets it. The check after the loop fails the test if none of them
    // did, instead of letting later lines pass on empty panes.
    for (TrafficObject* object : map->Core().Objects()) {
        first->Document().SelectTrafficObject(object, nullptr);
        if (map->Core().State().fromPoint.block != nullptr) {
            break;
        }
    }
    QVERIFY(map->Core().State().fromPoint.block != nullptr);
    QVERIFY(from->text().startsWith(QString::fromUtf8("\u2022--: ")));
    QVERIFY(from->text().endsWith(QString::fromUtf8("kts, 0'0\"")));
    // The expected text is taken from the map itself, so the test checks that the pane is kept in
    // step without repeating how times and speeds are written.
    QCOMPARE(to->text(), map->StatusText(ID_INDICATOR_TO));
    QCOMPARE(span->text(), QString::fromUtf8("\u2022--\u2022: 0'0\""));
    // Moving the To point a minute ahead must reach the panes at once, without a call to
    // UpdateCommandUI. The span has to leave 0'0" as a sign that something really moved.
    QVERIFY(map->ExecuteCommand(ID_TO_FORWARD_MINUTE));
    QCOMPARE(to->text(), map->StatusText(ID_INDICATOR_TO));
    QCOMPARE(span->text(), map->StatusText(ID_INDICATOR_SPAN));
    QVERIFY(span->text() != QString::fromUtf8("\u2022--\u2022: 0'0\""));
    // Kept so that, once this window is active again, a refreshed pane can be told from one that
    // merely shows its old text.
    const QString firstTo = to->text();

    // Another window shows its own map's panes, and the first its own again.
    CChildFrame* second = open("TWO.st", 5);
    QVERIFY(second);
    QCOMPARE(frame->ActiveChildFrame(), second);
    QCOMPARE(to->text(), QString::fromUtf8("--\u2022:"));
    // The inactive map's changes do not reach the panes.
    QVERIFY(map->ExecuteCommand(ID_TO_BACK));
    QCOMPARE(to->text(), QString::fromUtf8("--\u2022:"));
    frame->MdiArea()->setActiveSubWindow(first);
    // The To point went back while this window was inactive. Activating the window must therefore
    // read the map again: the pane has to match the map's present text and differ from firstTo.
    QCOMPARE(to->text(), map->StatusText(ID_INDICATOR_TO));
    QVERIFY(to->text() != firstTo);
    first->close();
    second->close();
    // With no window left the pane is wholly blank, without even the marker that an open map
    // shows.
    QTRY_COMPARE(from->text(), QString());
}

namespace {

// One line per item: text, shortcut, checkable mark and whether a menu item
// shows its icon; "-" for separators; submenus indented below their title.
void DumpMenu(const QMenu* menu, const QString& indent, const QString& dir, QStringList& out) {
    for (const QAction* action : menu->actions()) {
        if (!action->isVisible()) {
            continue;  // unused recent-file entries
        }
        // Separators are tested first, then submenus, so that only plain commands reach the last
        // branch with its shortcut and icon.
        if (action->isSeparator()) {
            out.append(indent + "-");
        } else if (action->menu() != nullptr) {
            out.append(indent + action->text() + " >");
            DumpMenu(action->menu(), indent + "  ", dir, out);
        } else {
            // A command with a shortcut and an icon gives "&Save|Ctrl+S|icon". The bar before the
            // shortcut is there even when the shortcut is not, hence "&Standard||checkable". A
            // status tip is added only if it differs from the text without its ampersands, as it
            // does for a recent file. The random temporary folder becomes <dir>, and PortableText
            // keeps key names the same on each platform, so the expected lists can be fixed text.
            out.append(QString(indent + action->text() + "|" +
                               action->shortcut().toString(QKeySequence::PortableText) +
                               (action->isCheckable() ? "|checkable" : "") +
                               (action->statusTip() == QString(action->text()).remove('&')
                                    ? ""
                                    : "|tip:" + action->statusTip()) +
                               (action->icon().isNull() ? "" : "|icon"))
                           .replace(dir, "<dir>"));
        }
    }
}

// Each title is followed by its entries, two spaces deeper. An entry of the menu bar must own a
// submenu, because DumpMenu uses the pointer without a test.
QStringList DumpMenuBar(const CMainFrame& frame, const QString& dir) {
    QStringList out;
    for (const QAction* menu : frame.menuBar()->actions()) {
        out.append(menu->text() + " >");
        DumpMenu(menu->menu(), "  ", dir, out);
    }
    return out;
}

// Works like DumpMenu but leaves out shortcuts and check marks and does not skip hidden actions. A
// tooltip is added only when it differs from the action's text without ampersands, so the expected
// lists stay short as long as the two agree.
QStringList DumpToolbar(const QToolBar* bar) {
    QStringList out;
    for (const QAction* action : bar->actions()) {
        out.append(action->isSeparator()
                       ? QString("-")
                       : action->text() + (action->icon().isNull() ? "" : "|icon") +
                             (action->toolTip() == QString(action->text()).remove('&')
                                  ? ""
                                  : "|tooltip:" + action->toolTip()));
    }
    return out;
}

}  // namespace

void MainFrameTest::menusAndToolbarsFromTheTable() {
    // Menus and toolbars as they were before the command table built them.
    const QStringList kFrameMenus{
        "&File >",
        "  &Open...|Ctrl+O|icon",
        "  P&rint Setup...|",
        "  -",
        "  -",
        "  E&xit|",
        "&View >",
        "  &Toolbars >",
        "    &Standard||checkable",
        "    &Map View||checkable",
        "    &Track Segment||checkable",
        "  Status &Bar||checkable",
        "&Options >",
        "  &Target FS...|",
        "&Help >",
        "  &Help Topics|",
        "  -",
        "  &About Tracksmith...||icon",
    };
    // Compared as whole lists, so a missing, extra or moved entry fails the test. "&Window >" has
    // nothing below it because that menu holds no visible entry when the dump is taken.
    const QStringList kDocumentMenus{
        "&File >",
        "  &Open...|Ctrl+O|icon",
        "  &Close|",
        "  &Save|Ctrl+S|icon",
        "  Save &As...||icon",
        "  -",
        "  &Print...|Ctrl+P|icon",
        "  Print Pre&view||icon",
        "  P&rint Setup...|",
        "  -",
        "  &1 <dir>/LIPZ.st||tip:<dir>/LIPZ.st",
        "  -",
        "  E&xit|",
        "&Edit >",
        "  &Undo|Ctrl+Z",
        "  &Redo|Ctrl+Y",
        "  -",
        "  &Delete|Del|icon",
        "  P&roperties|Alt+Return|icon",
        "  -",
        "  \"From\" back 1 min||icon",
        "  \"From\" back||icon",
        "  \"From\" forward||icon",
        "  \"From\" forward 1 min||icon",
        "  -",
        "  \"To\" back 1 min||icon",
        "  \"To\" back||icon",
        "  \"To\" forward||icon",
        "  \"To\" forward 1 min||icon",
        "  -",
        "  &Track Segment...|Ctrl+T",
        "  Delete &ILS Tracks||icon",
        "&View >",
        "  &Toolbars >",
        "    &Standard||checkable",
        "    &Map View||checkable",
        "    &Track Segment||checkable",
        "  Status &Bar||checkable",
        "  -",
        "  Zoom &In|+|icon",
        "  Zoom &Out|-|icon",
        "  &Center Airport||icon",
        "  -",
        "  &Approaches|Ctrl+A|checkable|icon",
        "  &Take-offs|Ctrl+K|checkable|icon",
        "  &Ground|Ctrl+G|checkable|icon",
        "  &Statics >",
        "    &Off|Ctrl+0|checkable",
        "    &Sparse|Ctrl+1|checkable",
        "    &Normal|Ctrl+2|checkable",
        "    &Dense|Ctrl+3|checkable",
        "&Options >",
        "  &Target FS...|",
        "&Window >",
        "&Help >",
        "  &Help Topics|",
        "  -",
        "  &About Tracksmith...||icon",
    };
    // "Help on a command" appears here but in neither menu list, so the toolbar and its shortcut
    // are the ways to it that this test covers.
    const QStringList kStandardBar{
        "&Open...|icon",          "&Save|icon", "Save &As...|icon",
        "&Print...|icon",         "-",          "&Delete|icon",
        "P&roperties|icon",       "-",          "&About Tracksmith...|icon",
        "Help on a command|icon",
    };
    // Statics is a single button here, while the View menu spreads the same choice over a submenu
    // of four commands.
    const QStringList kMapViewBar{
        "Zoom &In|icon",    "Zoom &Out|icon",  "&Center Airport|icon", "-",
        "&Approaches|icon", "&Take-offs|icon", "&Ground|icon",         "&Statics|icon",
    };
    const QStringList kSelectionBar{
        "\"From\" back 1 min|icon",
        "\"From\" back|icon",
        "\"From\" forward|icon",
        "\"From\" forward 1 min|icon",
        "-",
        "\"To\" back 1 min|icon",
        "\"To\" back|icon",
        "\"To\" forward|icon",
        "\"To\" forward 1 min|icon",
        "-",
        "Delete &ILS Tracks|icon",
    };
    // The order is that of the frame's own action list. Help, New, Copy, Cut and Paste appear in
    // none of the menus or toolbars above, so this list is what guards their keys.
    const QStringList kShortcuts{
        "&Open...|Ctrl+O",
        "&Save|Ctrl+S",
        "&Print...|Ctrl+P",
        "&Undo|Ctrl+Z",
        "&Redo|Ctrl+Y",
        "&Delete|Del",
        "P&roperties|Alt+Return",
        "&Track Segment...|Ctrl+T",
        "Zoom &In|+",
        "Zoom &Out|-",
        "&Approaches|Ctrl+A",
        "&Take-offs|Ctrl+K",
        "&Ground|Ctrl+G",
        "&Off|Ctrl+0",
        "&Sparse|Ctrl+1",
        "&Normal|Ctrl+2",
        "&Dense|Ctrl+3",
        "Help|F1",
        "Help on a command|Shift+F1",
        "&New|Ctrl+N",
        "&Copy|Ctrl+C",
        "Cu&t|Ctrl+X",
        "&Paste|Ctrl+V",
    };

    auto frame = MakeFrame();
    QVERIFY(frame);
    // The two separators in a row in kFrameMenus enclose the recent files, whose unused entries
    // are hidden. Opening LIPZ.st puts its "&1" line between them in the second dump.
    QCOMPARE(DumpMenuBar(*frame, dir_->path()), kFrameMenus);
    const QString lipz = WriteAirport(
        "LIPZ.st", aerolane::samples::GenerateAirportFile(aerolane::samples::SmallAirport(7)));
    QVERIFY(frame->OpenDocumentFile(lipz));
    QCOMPARE(DumpMenuBar(*frame, dir_->path()), kDocumentMenus);
    QCOMPARE(DumpToolbar(frame->StandardBar()), kStandardBar);
    QCOMPARE(DumpToolbar(frame->MapViewBar()), kMapViewBar);
    QCOMPARE(DumpToolbar(frame->SelectionBar()), kSelectionBar);
    // Every shortcut works whichever menus are shown: the frame holds them all.
    QStringList keys;
    for (const QAction* action : frame->actions()) {
        if (!action->shortcut().isEmpty()) {
            keys.append(action->text() + "|" +
                        action->shortcut().toString(QKeySequence::PortableText));
        }
    }
    QCOMPARE(keys, kShortcuts);
}

void MainFrameTest::iconsShowTheMapColours() {
    for (const CommandRow& row : CommandTable()) {
        // A row whose icon name is empty has no icon to draw.
        if (*row.icon == '\0') {
            continue;
        }
        const QByteArray svg = IconSvg(QString::fromLatin1(row.icon));
        QVERIFY2(!svg.isEmpty(), row.icon);
        QVERIFY2(!svg.contains('{'), row.icon);  // every colour name is known
        // Looks for one pixel that is not fully transparent, which catches an icon that loads but
        // paints nothing. Both loop conditions test drawn, so the search ends at the first hit.
        const QImage image = CommandIcon(QString::fromLatin1(row.icon)).pixmap(32, 32).toImage();
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y) {
            for (int x = 0; x < image.width() && !drawn; ++x) {
                drawn = qAlpha(image.pixel(x, y)) != 0;
            }
        }
        QVERIFY2(drawn, row.icon);
    }
    QVERIFY(!ProgramIcon().pixmap(32, 32).isNull());
    // An empty or unknown name gives a null icon, which the menu dumps above show as a missing
    // icon mark.
    QVERIFY(CommandIcon(QString()).isNull());
    QVERIFY(CommandIcon("no_such_icon").isNull());
    // A category's icon and its track on the map share their colour.
    const struct {
        const char* icon;
        MapPen pen;
    } categories[] = {{"approaches", MapPen::kApproach},
                      {"takeoffs", MapPen::kTakeoff},
                      {"ground", MapPen::kGround}};
    // QColor::name gives the #rrggbb form, so for take-offs the SVG text must contain #00c000, the
    // value of QColor(0, 192, 0).
    for (const auto& c : categories) {
        QVERIFY2(IconSvg(c.icon).contains(MapPenColor(c.pen).name().toLatin1()), c.icon);
    }
    // The loop only proves that icon and map agree with each other. This line also fixes one
    // colour, so changing both together does not pass unnoticed.
    QCOMPARE(MapPenColor(MapPen::kTakeoff), QColor(0, 192, 0));
}

void MainFrameTest::openFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("opens");
    const QString damaged = QString::fromUtf8(DocumentString(IDS_FILE_DAMAGED).data());
    const QString empty = QString::fromUtf8(DocumentString(IDS_FILE_EMPTY).data());
    QTest::newRow("intact") << "intact" << QStringList() << true;
    QTest::newRow("damaged, OK") << "damaged" << QStringList{damaged} << true;
    // Cancel does not stop the opening: this row expects the same single message and the same open
    // window as the row with OK.
    QTest::newRow("damaged, Cancel") << "damaged-cancel" << QStringList{damaged} << true;
    QTest::newRow("empty") << "empty"
                           << QStringList{empty,
                                          "An unexpected error occurred while reading AIRP.st."}
                           << false;
    // No list can be read, so three messages come in turn: the damage, then that nothing was
    // found, then the general error. The empty file above skips the first.
    QTest::newRow("all lists damaged")
        << "no-objects"
        << QStringList{damaged, empty, "An unexpected error occurred while reading AIRP.st."}
        << false;
    // The message list is empty because openFiles checks this row's message itself, and only by
    // its beginning.
    QTest::newRow("missing") << "missing" << QStringList() << false;
}

void MainFrameTest::openFiles() {
    QFETCH(QString, kind);
    QFETCH(QStringList, messages);
    QFETCH(bool, opens);
    auto bytes = aerolane::samples::GenerateAirportFile(aerolane::samples::SmallAirport(3));
    // The list heads are four-byte offsets stored one after another from byte 136, so list 2 is at
    // 136 + 4 * 2 = 144 and list 31 at 260. memcpy avoids any demand on alignment.
    auto setHead = [&bytes](int list, std::uint32_t offset) {
        std::memcpy(bytes.data() + 136 + std::size_t{4} * static_cast<std::size_t>(list), &offset,
                    4);
    };
    if (kind.startsWith("damaged")) {
        // Offset 100 lies before the table of heads itself, so no list can begin there. Only list
        // 0 is hit; the others still supply objects, which is why the file opens.
        setHead(0, 100);  // below the header
    } else if (kind == "empty") {
        bytes.clear();
    } else if (kind == "no-objects") {
        // All 32 heads point far beyond the end of the file, which leaves no object to read.
        for (int list = 0; list < 32; ++list) {
            setHead(list, 0x7FFFFFFF);
        }
    }
    if (kind == "damaged-cancel") {
        // Queued before the file is opened, because the question is asked and answered inside
        // OpenDocumentFile.
        prompts_.answers = {PromptAnswer::kCancel};
    }
    const QString path =
        kind == "missing" ? Path("nowhere/AIRP.st") : WriteAirport("AIRP.st", bytes);

    auto frame = MakeFrame();
    QVERIFY(frame);
    frame->show();
    CChildFrame* child = frame->OpenDocumentFile(path);
    QCOMPARE(child != nullptr, opens);
    QCOMPARE(frame->ChildFrames().size(), opens ? 1 : 0);
    if (kind == "missing") {
        QCOMPARE(prompts_.asked.size(), 1);
        QVERIFY(prompts_.asked[0].text.startsWith("Unable to open AIRP.st."));
    } else {
        QCOMPARE(prompts_.Texts(), messages);
        for (const auto& prompt : prompts_.asked) {
            // Only the first expected message has to offer OK and Cancel, be it about damage or
            // about an empty file. value(0) returns an empty string for an empty list, where at(0)
            // would be out of range.
            if (prompt.text == messages.value(0) && kind != "intact") {
                QCOMPARE(prompt.buttons, PromptButtons::kOkCancel);
            }
        }
    }
    // A file enters the recent list, under its absolute path, only if it really opened.
    QCOMPARE(frame->RecentFiles().contains(QFileInfo(path).absoluteFilePath()), opens);
    if (opens) {
        QVERIFY(child->isMaximized());
        QCOMPARE(child->Document().IcaoId(), std::string("AIRP"));
        QCOMPARE(frame->windowTitle(), QString("Aerolane Track Editor - [AIRP.st]"));
        // The same file again activates its window.
        QCOMPARE(frame->OpenDocumentFile(path), child);
        QCOMPARE(frame->ChildFrames().size(), 1);
        // Saved under another name, the window shows that file, which heads
        // the recent files.
        QVERIFY(child->SaveAs(Path("COPY.st")));
        QCOMPARE(frame->windowTitle(), QString("Aerolane Track Editor - [COPY.st]"));
        QCOMPARE(frame->RecentFiles().value(0), Path("COPY.st"));
        // Saving under a new name adds an entry and moves the old one down to second place; it
        // does not replace it.
        QCOMPARE(frame->RecentFiles().value(1), QFileInfo(path).absoluteFilePath());
    }
}

void MainFrameTest::outOfMemoryWhileReadingDoesNotOpen() {
    // Half a file must never become a document a save would write over it.
    const QString path = WriteAirport(
        "AIRP.st", aerolane::samples::GenerateAirportFile(aerolane::samples::SmallAirport(3)));
    int allowed = 2;
    // The counter is tested before it is lowered: 2 and 1 allow an object, 0 and below give null.
    // The third allocation therefore fails, when part of the file has been read.
    const ObjectAllocator failing = [&allowed](std::uint32_t size) {
        return allowed-- > 0 ? TrafficObject::Create(size) : TrafficObjectPtr{};
    };
    // Calls the loader directly, because the allocator is handed over as one of its arguments.
    QVERIFY(LoadAirportDocument(path, prompts_, nullptr, failing) == nullptr);
    QCOMPARE(prompts_.Texts(),
             QStringList{"There is not enough memory to read AIRP.st.\nThe file was not opened "
                         "and is left as it is."});
    // Unlike the damage message there is nothing to choose here, so OK is the only button.
    QCOMPARE(prompts_.asked[0].buttons, PromptButtons::kOk);
}

void MainFrameTest::messageBoxAnsweredFromItsLoop() {
    auto bytes = aerolane::samples::GenerateAirportFile(aerolane::samples::SmallAirport(5));
    const std::uint32_t self = 100;
    // Breaks the head of list 0 in the same way as the damaged rows of openFiles, to bring up the
    // question about damage.
    std::memcpy(bytes.data() + 136, &self, 4);
    const QString path = WriteAirport("DAMG.st", bytes);

    // Real message boxes take the place of prompts_ here. They are declared before the frame, so
    // they are still alive when the frame is destroyed.
    MessageBoxPrompts boxes;
    CMainFrame frame(*settings_, *registry_, boxes);
    QVERIFY(frame.Create());
    frame.show();
    QString seen;
    QTimer answer;
    // OpenDocumentFile does not return until the box is answered, so the answer must come from the
    // box's own event loop, where this timer keeps firing. A tick that finds no message box does
    // nothing, and the next one tries again 20 ms later.
    connect(&answer, &QTimer::timeout, [&]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr) {
            seen = box->text();
            box->button(QMessageBox::Cancel)->click();
        }
    });
    answer.start(20);
    QVERIFY(frame.OpenDocumentFile(path) != nullptr);
    answer.stop();
    // Also proves that the timer met the box, since seen would otherwise still be empty.
    QCOMPARE(seen, QString::fromUtf8(DocumentString(IDS_FILE_DAMAGED).data()));
}

void MainFrameTest::dropAndReopen() {
    auto frame = MakeFrame();
    QVERIFY(frame);
    frame->show();
    QStringList paths;
    // Seven files are one more than the recent list holds, so the oldest has to drop out.
    for (int i = 0; i < 7; ++i) {
        paths.append(
            WriteAirport(QString("AP%1.st").arg(i),
                         aerolane::samples::GenerateAirportFile(
                             aerolane::samples::SmallAirport(static_cast<std::uint32_t>(i)))));
    }
    // The events only point at the mime data and do not own it, so it must live until both have
    // been delivered and is deleted here afterwards.
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(paths[0]), QUrl::fromLocalFile(paths[1])});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &enter);
    // A drop normally follows only an accepted drag, so this is checked before the drop is sent.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &drop);
    delete mime;
    QCOMPARE(frame->ChildFrames().size(), 2);
    // The drop has opened the first two already. Opening AP2 to AP6 in order leaves the list as
    // AP6, AP5, AP4, AP3, AP2, AP1, with AP0 pushed out.
    for (const QString& path : paths.mid(2)) {
        QVERIFY(frame->OpenDocumentFile(path));
    }
    // Six recent files, newest first.
    QCOMPARE(frame->RecentFiles().size(), 6);
    QCOMPARE(frame->RecentFiles().first(), paths.last());
    QVERIFY(!frame->RecentFiles().contains(paths[0]));
    QCOMPARE(frame->Action(ID_FILE_MRU_FILE1)->text(),
             "&1 " + QDir::toNativeSeparators(paths.last()));
    // A recent file that no longer opens leaves the list.
    QFile::remove(paths[1]);
    // The windows are closed first, because a file that is still open would just have its window
    // activated and would not be read again.
    for (CChildFrame* child : frame->ChildFrames()) {
        child->close();
    }
    // The entries have consecutive command ids, so adding 5 gives the sixth and oldest, AP1, whose
    // file was removed above.
    frame->Action(ID_FILE_MRU_FILE1 + 5)->trigger();
    QCOMPARE(frame->RecentFiles().size(), 5);
    QVERIFY(!frame->RecentFiles().contains(paths[1]));
}

void MainFrameTest::commandsFollowTheActiveWindow() {
    auto frame = MakeFrame();
    QVERIFY(frame);
    frame->show();
    // Keyboard focus exists only in an active window, and the F6 check further down sends its key
    // to QApplication::focusWidget().
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    frame->UpdateCommandUI();
    // These commands need a document, and none is open yet.
    for (int id : {ID_VIEW_ZOOM_IN, ID_VIEW_APPROACHES, ID_FILE_SAVE, ID_FILE_PRINT}) {
        QVERIFY(!frame->Action(id)->isEnabled());
    }
    const auto make = [this](const char* name, std::uint32_t seed) {
        return WriteAirport(
            name, aerolane::samples::GenerateAirportFile(aerolane::samples::SmallAirport(seed)));
    };
    CChildFrame* first = frame->OpenDocumentFile(make("ONE.st", 1));
    CChildFrame* second = frame->OpenDocumentFile(make("TWO.st", 2));
    QVERIFY(first && second);
    QCOMPARE(frame->ActiveChildFrame(), second);
    // The tree stands first in the splitter and the map second.
    QCOMPARE(second->Splitter()->widget(0), second->TreeWidget());
    QCOMPARE(second->Splitter()->widget(1), static_cast<QWidget*>(second->MapView()));

    frame->UpdateCommandUI();
    QAction* approaches = frame->Action(ID_VIEW_APPROACHES);
    QVERIFY(approaches->isEnabled());
    QCOMPARE(approaches->isChecked(), second->MapView()->IsCommandChecked(ID_VIEW_APPROACHES));
    const bool shown = approaches->isChecked();

    // The command is posted to the active window's map and runs afterwards.
    approaches->trigger();
    QCOMPARE(second->MapView()->IsCommandChecked(ID_VIEW_APPROACHES), shown);
    QTRY_COMPARE(second->MapView()->IsCommandChecked(ID_VIEW_APPROACHES), !shown);
    // Each map keeps its own setting. From here the two windows differ, which lets the later
    // checks show that the menu item follows the active one.
    QCOMPARE(first->MapView()->IsCommandChecked(ID_VIEW_APPROACHES), shown);
    frame->UpdateCommandUI();
    QCOMPARE(approaches->isChecked(), !shown);

    frame->MdiArea()->setActiveSubWindow(first);
    QVERIFY(first->isMaximized());
    // The tree must have become the active pane before printing is checked below, and that may
    // take a turn of the event loop.
    QTRY_VERIFY(!first->MapIsActivePane());
    frame->UpdateCommandUI();
    QCOMPARE(approaches->isChecked(), shown);
    // Compared with the map's own answer, because whether it can zoom in further is for the map to
    // say.
    QCOMPARE(frame->Action(ID_VIEW_ZOOM_IN)->isEnabled(),
             first->MapView()->IsCommandEnabled(ID_VIEW_ZOOM_IN));

    // Printing belongs to the map: enabled while the map is the active pane.
    QVERIFY(!frame->Action(ID_FILE_PRINT)->isEnabled());
    first->SetActivePane(true);
    frame->UpdateCommandUI();
    QVERIFY(frame->Action(ID_FILE_PRINT)->isEnabled());
    QVERIFY(frame->Action(ID_FILE_PRINT_PREVIEW)->isEnabled());
    // F6 goes to the other pane, and so does a click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QVERIFY(!first->MapIsActivePane());
    // The click goes to the viewport, the child widget of a scroll area that receives the mouse.
    QTest::mouseClick(first->MapView()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(first->MapIsActivePane());
    // Nothing is selected in the pane yet, and the map has no segment points.
    for (int id : {ID_EDIT_DELETE, ID_EDIT_PROPERTIES, ID_FROM_BACK}) {
        QVERIFY(!frame->Action(id)->isEnabled());
    }
}

void MainFrameTest::closeModified_data() {
    QTest::addColumn<PromptAnswer>("answer");
    QTest::addColumn<bool>("break_folder");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Yes saves") << PromptAnswer::kYes << false << true << true;
    QTest::newRow("No discards") << PromptAnswer::kNo << false << true << false;
    QTest::newRow("Cancel keeps") << PromptAnswer::kCancel << false << false << false;
    // The answer is Yes but the folder is gone. The window has to stay, since closing it would
    // lose the changes.
    QTest::newRow("save fails") << PromptAnswer::kYes << true << false << false;
}

void MainFrameTest::closeModified() {
    QFETCH(PromptAnswer, answer);
    QFETCH(bool, break_folder);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    // WriteAirport cannot create the folder. It is kept apart from the settings file, so that one
    // row can remove it without touching anything else.
    QDir().mkpath(Path("docs"));
    const auto bytes = aerolane::samples::GenerateAirportFile(aerolane::samples::SmallAirport(9));
    const QString path = WriteAirport("docs/SAVE.st", bytes);
    auto frame = MakeFrame();
    QVERIFY(frame);
    frame->show();
    // The QPointer turns null when the window is deleted, which is how the test tells a closed
    // window from one that was kept.
    QPointer<CChildFrame> child = frame->OpenDocumentFile(path);
    QVERIFY(child);
    // The header is changed before the notification goes out, so whoever receives it finds the new
    // value already in place.
    child->Document().Header().channelDelay += 1;
    child->Document().NotifyChange(nullptr, HINT_CHANNEL_DELAY, ChannelDelayValue{1});
    QVERIFY(child->Document().IsModified());
    if (break_folder) {
        // Takes the file away together with its folder, so the save has nowhere to write.
        QDir(Path("docs")).removeRecursively();
    }
    prompts_.answers = {answer};
    child->close();
    // A closed window is deleted through a DeferredDelete event, and no event loop runs here.
    // Delivering those events by hand makes the outcome visible to the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(child.isNull(), closes);
    QCOMPARE(prompts_.asked.value(0).text, QString("Save changes to SAVE.st?"));
    QCOMPARE(prompts_.asked.value(0).buttons, PromptButtons::kYesNoCancel);
    if (break_folder) {
        // The question comes first and the failed save second. Using child below is valid because
        // this row expects the window to be kept, as checked above.
        QCOMPARE(prompts_.asked.size(), 2);
        QVERIFY(prompts_.asked[1].text.startsWith("Unable to save SAVE.st."));
        QVERIFY(child->Document().IsModified());
    }
    QFile file(path);
    if (!break_folder) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The channel delay was changed, so a saved file must differ from the bytes written at the
        // start, while after No or Cancel it must be identical. The contents are read only if the
        // sizes agree.
        QCOMPARE(file.size() != static_cast<qint64>(bytes.size()) ||
                     file.readAll() != QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<qsizetype>(bytes.size())),
                 saved);
    }
}

// Supplies main with a QApplication, which the widgets need. The moc include belongs with it,
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(MainFrameTest)
#include "main_frame_test.moc"
