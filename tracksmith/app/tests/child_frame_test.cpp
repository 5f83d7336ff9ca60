// A document window on the offscreen platform: its two panes, the routing of
// every document command to the pane that answers it, the keys it offers,
// and the selection's way from a click on the map through the tree and back.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "samples/generator/airport_generator.h"
#include "tracksmith/app/core/wine_simulator_registry.h"
#include "tracksmith/app/tests/recording_prompts.h"
#include "tracksmith/app/tests/simulator_prefix.h"
#include "tracksmith/app/ui/child_frame.h"
#include "tracksmith/app/ui/document_dialogs.h"
#include "tracksmith/app/ui/document_loader.h"
#include "tracksmith/app/ui/main_frame.h"
#include "tracksmith/commands/command_ids.h"
#include "tracksmith/document/object_kind.h"
#include "tracksmith/views/map_hit_test.h"
#include "tracksmith/views/st_ed_view.h"
#include "tracksmith/views/st_graph_view.h"

using namespace aerolane::tracksmith;
namespace fs = std::filesystem;
namespace samples = aerolane::samples;

namespace {

// Every selection hint with its sender.
class SelectionLog final : public DocumentObserver {
public:
    // Other hints are dropped, so the number of entries is the number of selection announcements.
    void OnUpdate(DocumentObserver* sender, int hint, const HintObject& object) override {
        if (hint == HINT_SELECT_OBJECT) {
            entries.append({sender, object});
        }
    }
    struct Entry {
        DocumentObserver* sender;
        HintObject object;
    };
    QList<Entry> entries;
};

}  // namespace

// Qt Test runs each private slot as a test, apart from init and cleanup, which run around every
// test and every data row. Each therefore starts with a new frame, registry and folder.
class ChildFrameTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void panesAndTheActiveOne();
    void everyWindowOpensMaximised();
    void theMapIsDrawnOnceAtTheMaximisedSize();
    void commandsAskTheirPane_data();
    void commandsAskTheirPane();
    void frameworkKeysAreThereAndDisabled();
    void mapClickSelectsTheTreeNodeThenTheMap();

private:
    // Writes a generated airport to `name` in the temporary folder and opens it through the main
    // frame. Callers check the result for null before using it.
    CChildFrame* Open(const QString& name, std::uint32_t seed);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<WineSimulatorRegistry> registry_;
    testing::RecordingPrompts prompts_;
    QtDocumentDialogs dialogs_;
    // Built from the settings, registry and prompts above, so it is declared after them and would
    // also be destroyed before them.
    std::unique_ptr<CMainFrame> frame_;
    fs::path savedCwd_;
};

void ChildFrameTest::init() {
    // Restored in cleanup, so a change of the current folder does not carry over to the next test.
    savedCwd_ = fs::current_path();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    const fs::path root = dir_->path().toStdString();
    testing::MakeSimulatorPrefix(root, true, false);
    // The constructor reads system.reg at once, so the prefix has to be made before this line.
    registry_ = std::make_unique<WineSimulatorRegistry>((root / "prefix").string());
    // An INI file in the temporary folder keeps the test away from the user's own settings.
    settings_ = std::make_unique<QSettings>(dir_->filePath("settings.ini"), QSettings::IniFormat);
    // One test object serves all slots, so what an earlier test recorded must be cleared.
    prompts_ = {};
    frame_ = std::make_unique<CMainFrame>(*settings_, *registry_, prompts_);
    QVERIFY(frame_->Create());
    frame_->resize(1000, 700);
    frame_->show();
}

void ChildFrameTest::cleanup() {
    // Taken down in reverse order of creation: the frame goes before the registry and settings it
    // was given.
    frame_.reset();
    registry_.reset();
    settings_.reset();
    // Comes before the folder is removed, so the process is not left in a deleted directory.
    fs::current_path(savedCwd_);
    dir_.reset();
}

CChildFrame* ChildFrameTest::Open(const QString& name, std::uint32_t seed) {
    samples::AirportDescription description = samples::SmallAirport(seed);
    const std::vector<std::uint8_t> bytes = samples::GenerateAirportFile(description);
    const QString path = dir_->filePath(name);
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // The stream's destructor would run only after the return expression, so without this the
    // frame could read a file whose last bytes are still buffered.
    out.close();
    return frame_->OpenDocumentFile(path);
}

void ChildFrameTest::panesAndTheActiveOne() {
    CChildFrame* child = Open("ONE.st", 1);
    QVERIFY(child);
    QVERIFY(QTest::qWaitForWindowExposed(frame_.get()));
    QSplitter* splitter = child->Splitter();
    QCOMPARE(splitter->count(), 2);
    QCOMPARE(splitter->orientation(), Qt::Horizontal);
    // QCOMPARE needs both sides to have the same type, hence the casts to QWidget.
    QCOMPARE(splitter->widget(0), static_cast<QWidget*>(child->TreeView()));
    QCOMPARE(splitter->widget(1), static_cast<QWidget*>(child->MapView()));
    // The tree keeps its 200 pixels; the map takes the rest.
    QTRY_COMPARE(splitter->sizes().value(0), 200);
    QVERIFY(splitter->sizes().value(1) > 200);
    // A new window starts with the tree as its active pane, which the F6 steps below build on.
    QVERIFY(!child->MapIsActivePane());
    // F6 and Shift+F6 move between the two panes.
    frame_->activateWindow();
    // focusWidget() is null while no window of the application is active, and the key events need
    // a receiver.
    QVERIFY(QTest::qWaitForWindowActive(frame_.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QVERIFY(child->MapIsActivePane());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child->MapView()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    QVERIFY(!child->MapIsActivePane());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child->TreeView()));
}

void ChildFrameTest::everyWindowOpensMaximised() {
    CChildFrame* first = Open("ONE.st", 1);
    QVERIFY(first);
    QVERIFY(first->isMaximized());
    // Leaves the first window in its normal state, so the second cannot be maximised merely
    // because the active one was.
    first->showNormal();
    QVERIFY(!first->isMaximized());
    CChildFrame* second = Open("TWO.st", 2);
    QVERIFY(second);
    QVERIFY(second->isMaximized());
    // Asked to show in its normal state, a window still opens maximised.
    second->showNormal();
    const QString path = dir_->filePath("ONE.st");
    // Built without OpenDocumentFile, so it shows that the child window itself keeps the rule. The
    // MDI area becomes its parent when it is added and deletes it with the frame.
    auto* third = new CChildFrame(LoadAirportDocument(path, prompts_, frame_.get()), path, prompts_,
                                  dialogs_);
    frame_->MdiArea()->addSubWindow(third);
    third->showNormal();
    QVERIFY(third->isMaximized());
}

void ChildFrameTest::theMapIsDrawnOnceAtTheMaximisedSize() {
    CChildFrame* child = Open("ONE.st", 4);
    QVERIFY(child);
    QVERIFY(QTest::qWaitForWindowExposed(frame_.get()));
    CSTGraphView* map = child->MapView();
    QTRY_VERIFY(map->FullPasses() > 0);
    // Delivers what is still queued after the first pass, so that a second drawing would be
    // counted before the check.
    QApplication::processEvents();
    // Not first at the size a window has before it is maximised.
    QCOMPARE(map->FullPasses(), std::size_t{1});
    QVERIFY(child->isMaximized());
    // The picture must match the final viewport, which rules out a single pass made at an earlier
    // size.
    QCOMPARE(map->Picture().size(), map->viewport()->size());
    QCOMPARE(child->Splitter()->sizes().value(0), 200);
}

// Supplies the rows for commandsAskTheirPane, which runs once for each.
void ChildFrameTest::commandsAskTheirPane_data() {
    QTest::addColumn<bool>("mapActive");
    QTest::newRow("tree active") << false;
    QTest::newRow("map active") << true;
}

void ChildFrameTest::commandsAskTheirPane() {
    QFETCH(bool, mapActive);
    CChildFrame* child = Open("ONE.st", 1);
    QVERIFY(child);
    CSTEdView* tree = child->TreeView();
    CSTGraphView* map = child->MapView();
    // An object selected, so the tree's and the map's commands have states
    // of both kinds.
    tree->setCurrentIndex(tree->Model().IndexOf({0, 0}));
    // Both rows expect the same answers below: a command's pane is found by its id, not by which
    // pane is active.
    child->SetActivePane(mapActive);
    const int mapCommands[] = {
        ID_VIEW_ZOOM_IN,
        ID_VIEW_ZOOM_OUT,
        ID_VIEW_CENTER_AIRPORT,
        ID_VIEW_APPROACHES,
        ID_VIEW_TAKEOFFS,
        ID_VIEW_GROUND,
        ID_VIEW_STATICS,
        ID_VIEW_STATICS_OFF,
        ID_VIEW_STATICS_SPARSE,
        ID_VIEW_STATICS_NORMAL,
        ID_VIEW_STATICS_DENSE,
        ID_FROM_BACK_MINUTE,
        ID_FROM_BACK,
        ID_FROM_FORWARD,
        ID_FROM_FORWARD_MINUTE,
        ID_TO_BACK_MINUTE,
        ID_TO_BACK,
        ID_TO_FORWARD,
        ID_TO_FORWARD_MINUTE,
        ID_EDIT_TRACK_SEGMENT,
    };
    for (const int id : mapCommands) {
        // Exactly one pane may claim a command, or the routing would be ambiguous. The message
        // names the id that failed.
        QVERIFY2(map->HandlesCommand(id) && !tree->HandlesCommand(id),
                 qPrintable(QString::number(id)));
        // Compared with the map's own answer instead of a fixed value, as the states differ from
        // command to command.
        QCOMPARE(child->IsCommandEnabled(id), map->IsCommandEnabled(id));
        QCOMPARE(child->IsCommandChecked(id), map->IsCommandChecked(id));
    }
    for (const int id : {ID_EDIT_DELETE, ID_EDIT_PROPERTIES}) {
        QVERIFY(tree->HandlesCommand(id) && !map->HandlesCommand(id));
        // Enabled because an object is selected, even in the row where the map is the active pane.
        QVERIFY(child->IsCommandEnabled(id));
    }
    // Delete ILS Tracks is the document's; its state the tree's.
    QVERIFY(!tree->HandlesCommand(ID_EDIT_DELETE_ILS) && !map->HandlesCommand(ID_EDIT_DELETE_ILS));
    QCOMPARE(child->IsCommandEnabled(ID_EDIT_DELETE_ILS),
             tree->IsCommandEnabled(ID_EDIT_DELETE_ILS));
    // A map command runs in the map after the caller has returned.
    const bool approaches = map->IsCommandChecked(ID_VIEW_APPROACHES);
    QVERIFY(child->ExecuteCommand(ID_VIEW_APPROACHES));
    // Still the old state: running the command inside ExecuteCommand would fail here. The next
    // line lets the event loop run until the mark has flipped.
    QCOMPARE(map->IsCommandChecked(ID_VIEW_APPROACHES), approaches);
    QTRY_COMPARE(map->IsCommandChecked(ID_VIEW_APPROACHES), !approaches);
}

void ChildFrameTest::frameworkKeysAreThereAndDisabled() {
    CChildFrame* child = Open("ONE.st", 1);
    QVERIFY(child);
    child->TreeView()->setCurrentIndex(child->TreeView()->Model().IndexOf({0, 0}));
    // Brings the actions up to date with the selection just made, before their states are read.
    frame_->UpdateCommandUI();
    struct Key {
        int id;
        QKeySequence key;
    };
    for (const Key& key : {Key{ID_FILE_NEW, QKeySequence(Qt::CTRL | Qt::Key_N)},
                           Key{ID_EDIT_COPY, QKeySequence(Qt::CTRL | Qt::Key_C)},
                           Key{ID_EDIT_CUT, QKeySequence(Qt::CTRL | Qt::Key_X)},
                           Key{ID_EDIT_PASTE, QKeySequence(Qt::CTRL | Qt::Key_V)}}) {
        QAction* action = frame_->Action(key.id);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), key.key);
        // The shortcut is present but its action is disabled, although a document is open and an
        // object is selected.
        QVERIFY(!action->isEnabled());
    }
    // The tree's Delete is enabled meanwhile: the keys are not just a closed
    // window's.
    QVERIFY(frame_->Action(ID_EDIT_DELETE)->isEnabled());
}

void ChildFrameTest::mapClickSelectsTheTreeNodeThenTheMap() {
    CChildFrame* child = Open("ONE.st", 3);
    QVERIFY(child);
    QVERIFY(QTest::qWaitForWindowExposed(frame_.get()));
    CSTEdView* tree = child->TreeView();
    CSTGraphView* map = child->MapView();
    // The hit list is empty until the map has drawn, and the search below needs its entries.
    QTRY_VERIFY(!map->Core().HitList().empty());
    // A point on a track's symbol, where that track is the first drawn.
    const std::vector<TrafficObject*>& objects = map->Core().Objects();
    TrafficObject* track = nullptr;
    QPoint at;
    for (const HitEntry& entry : map->Core().HitList()) {
        // Four units in from the entry's top left corner, to land on the symbol and not on its
        // edge.
        const MapPoint point{entry.left + 4, entry.top + 4};
        const MapHit hit = HitTestMap(map->Core().HitList(), objects, point);
        TrafficObject* const* object = std::get_if<TrafficObject*>(&hit.target);
        // Symbols can overlap, so the track is taken from the hit and not from the entry. get_if
        // gives null when the target is something other than an object, and that check must come
        // before the dereference.
        if (hit.Found() && object != nullptr &&
            ObjectKindOf((*object)->SlotEntry(), (*object)->ListIndex()) != ObjectKind::kStatic) {
            track = *object;
            at = QPoint(point.x, point.y);
            break;
        }
    }
    QVERIFY(track);
    const QModelIndex node = tree->IndexOf(track);
    QVERIFY(node.isValid());
    // The parent has to be collapsed now, or finding it expanded later would not prove that the
    // click revealed the node.
    QVERIFY(!tree->isExpanded(node.parent()));

    SelectionLog log;
    child->Document().AddObserver(&log);
    QTest::mouseClick(map->viewport(), Qt::LeftButton, {}, at);
    // The log is a local object, so it is unregistered as soon as the click is done and before any
    // check can leave the function.
    child->Document().RemoveObserver(&log);
    // The map asked, the tree selected and revealed the node and announced
    // it, and the map showed the track selected.
    // (The tree's announcement is sent while the map's request is still
    // going round, so the log sees it first.)
    QCOMPARE(log.entries.size(), 2);
    QCOMPARE(log.entries[0].sender, static_cast<DocumentObserver*>(tree));
    QCOMPARE(log.entries[1].sender, static_cast<DocumentObserver*>(map));
    for (const SelectionLog::Entry& entry : log.entries) {
        // Both announcements must carry the clicked track, whichever pane sent them.
        QCOMPARE(HintTrafficObject(entry.object), track);
    }
    QCOMPARE(tree->currentIndex(), node);
    QVERIFY(tree->selectionModel()->isSelected(node));
    QVERIFY(tree->isExpanded(node.parent()));
    const int selected = map->Core().State().selectionIndex;
    // Checked before the cast, since a negative index would turn into a huge unsigned one.
    QVERIFY(selected >= 0);
    QCOMPARE(objects.at(static_cast<std::size_t>(selected)), track);
    QCOMPARE(*tree->CurrentNodeData(), SelectionTarget(track));
}

// Supplies main with a QApplication, which the widgets need before they can be created.
QTEST_MAIN(ChildFrameTest)
#include "child_frame_test.moc"
