// Undo and redo in a document window on the offscreen platform: each kind of
// change undone and redone through the Edit menu's actions, the menu texts
// naming it, the views following, and the modified flag and the save prompt
// following the stack's clean state.
#include <QAction>
#include <QMdiArea>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "common/byte_stream.h"
#include "samples/generator/airport_generator.h"
#include "tracksmith/app/core/wine_simulator_registry.h"
#include "tracksmith/app/tests/recording_dialogs.h"
#include "tracksmith/app/tests/recording_prompts.h"
#include "tracksmith/app/tests/simulator_prefix.h"
#include "tracksmith/app/ui/child_frame.h"
#include "tracksmith/app/ui/document_undo.h"
#include "tracksmith/app/ui/main_frame.h"
#include "tracksmith/commands/command_ids.h"
#include "tracksmith/document/airport_file.h"
#include "tracksmith/views/st_ed_view.h"
#include "tracksmith/views/st_graph_view.h"

using namespace aerolane::tracksmith;
namespace fs = std::filesystem;
namespace samples = aerolane::samples;

namespace {

// Gives the document as the bytes a save would write, so one comparison covers whatever the file
// format holds. An empty vector stands for a failed write.
std::vector<std::uint8_t> Written(CTracksmithDoc& doc) {
    aerolane::MemorySink sink;
    if (!WriteAirportFile(sink, doc)) {
        return {};
    }
    return sink.Bytes();
}

// Walks the list's links from its head. The ordinal counts from zero, and the result is null when
// the list is empty or too short.
TrafficObject* ObjectAt(CTracksmithDoc& doc, int list, int ordinal = 0) {
    TrafficObject* object = doc.ListHead(list);
    for (int i = 0; object != nullptr && i < ordinal; ++i) {
        object = object->Next();
    }
    return object;
}

// Two runways and the ground slot: list 0 an approach, 1 a take-off, 2 the
// second runway's only approach, 4 three statics, 5 a ground track.
samples::AirportDescription UndoDescription() {
    samples::AirportDescription description = samples::SmallAirport(7);
    // A share of zero leaves the generated mark to Open(), which sets it list by list.
    description.generatedShare = 0.0;
    description.runways = {{4, 3, 1, 1}, {22, 1, 1, 0}};
    return description;
}

// One value for each data row of eachChangeUndoneAndRedone().
enum class Change { kAirport, kTrack, kStatic, kDelete, kDeleteIls, kSegment };

}  // namespace

// Lets a Change travel through the QVariant columns of the test data. The macro specialises a Qt
// template, so it has to stand outside any namespace and after the enum.
Q_DECLARE_METATYPE(Change)

class UndoTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init() before and cleanup() after each test function, and again for each data
    // row, so no row sees the folder, settings or recorded answers of another.
    void init();
    void cleanup();

    void eachChangeUndoneAndRedone_data();
    void eachChangeUndoneAndRedone();
    void modifiedFollowsTheCleanState();
    void eachWindowUndoesItsOwnChanges();
    void viewsAgreeWithTheListsThroughUndo();
    void openListsStayOpen();

private:
    std::unique_ptr<CMainFrame> MakeFrame();
    // Writes the undo airport (with `generated` lists marked generated) and
    // opens it.
    CChildFrame* Open(CMainFrame& frame, const QString& name, std::initializer_list<int> generated);
    void Trigger(CMainFrame& frame, int id);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<WineSimulatorRegistry> registry_;
    testing::RecordingPrompts prompts_;
    testing::RecordingDialogs dialogs_;
    fs::path savedCwd_;
};

// The current directory is saved first, so cleanup() has a value to restore even when a later step
// here fails.
void UndoTest::init() {
    savedCwd_ = fs::current_path();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    const fs::path root = dir_->path().toStdString();
    testing::MakeSimulatorPrefix(root, true, false);
    registry_ = std::make_unique<WineSimulatorRegistry>((root / "prefix").string());
    settings_ = std::make_unique<QSettings>(dir_->filePath("settings.ini"), QSettings::IniFormat);
    // A fresh recorder drops the questions and scripted answers of the test before, which would
    // otherwise answer this one's dialogs.
    prompts_ = {};
    dialogs_ = {};
}

// The order matters: QSettings writes pending changes when destroyed, so it goes while its folder
// still exists, and the process returns to its old directory before the temporary one is removed.
void UndoTest::cleanup() {
    registry_.reset();
    settings_.reset();
    fs::current_path(savedCwd_);
    dir_.reset();
}

// Returns null when the frame cannot be created, which the callers check. They keep the frame in a
// local variable, so it is destroyed before cleanup() frees the settings and registry it was
// given.
std::unique_ptr<CMainFrame> UndoTest::MakeFrame() {
    auto frame = std::make_unique<CMainFrame>(*settings_, *registry_, prompts_, &dialogs_);
    if (!frame->Create()) {
        return nullptr;
    }
    frame->show();
    return frame;
}

CChildFrame* UndoTest::Open(CMainFrame& frame, const QString& name,
                            std::initializer_list<int> generated) {
    const samples::GeneratedAirport airport = samples::GenerateAirport(UndoDescription());
    std::vector<std::uint8_t> bytes = airport.bytes;
    for (const samples::GeneratedObject& o : airport.objects) {
        // With {0, 2} the objects of both approach lists get the mark; with an empty list the
        // generator's bytes are written unchanged.
        if (std::find(generated.begin(), generated.end(), o.list) != generated.end()) {
            // The mark is the top bit of the object's tenth byte. OR sets it and leaves the other
            // seven bits alone.
            bytes[o.fileOffset + 9] = static_cast<std::uint8_t>(bytes[o.fileOffset + 9] | 0x80);
        }
    }
    const QString path = dir_->filePath(name);
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),  // NOLINT
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the stream; the document is read from the same path in the next statement.
    out.close();
    return frame.OpenDocumentFile(path);
}

void UndoTest::Trigger(CMainFrame& frame, int id) {
    // Actions keep the enabled state and text of the last refresh, so the state is brought up to
    // date before it is tested.
    frame.UpdateCommandUI();
    QAction* action = frame.Action(id);
    // A failed QVERIFY returns from this helper without triggering the action. The failure is
    // recorded, and the calling test carries on.
    QVERIFY(action->isEnabled());
    action->trigger();
}

// The name column is the text expected after "&Undo " and "&Redo " in the Edit menu, so it must
// match the wording of the command exactly.
void UndoTest::eachChangeUndoneAndRedone_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("name");
    QTest::newRow("airport") << Change::kAirport << "Airport Properties";
    QTest::newRow("track") << Change::kTrack << "Track Properties";
    QTest::newRow("static") << Change::kStatic << "Static Properties";
    QTest::newRow("delete") << Change::kDelete << "Delete Object";
    QTest::newRow("delete ils") << Change::kDeleteIls << "Delete ILS Tracks";
    QTest::newRow("segment") << Change::kSegment << "Track Segment";
}

// Takes one change through three states: original, edited, and original again after undo, then
// edited again after redo. File bytes, modified flag, tree rows and map objects are compared at
// each stop where they could drift apart.
void UndoTest::eachChangeUndoneAndRedone() {
    QFETCH(Change, change);
    QFETCH(QString, name);
    auto frame = MakeFrame();
    QVERIFY(frame);
    // The approaches of both runways are generated: the first edit of one
    // turns it manual, Delete ILS Tracks takes a whole slot away.
    CChildFrame* child = Open(*frame, "LIPZ.st", {0, 2});
    QVERIFY(child);
    CTracksmithDoc& doc = child->Document();
    CSTEdView* tree = child->TreeView();
    const std::vector<std::uint8_t> original = Written(doc);
    // Counts the list nodes under the airport node. Deleting the last object of a slot can change
    // this number, so undo has to bring it back.
    const int listNodes = tree->model()->rowCount(tree->Model().IndexOf({}));
    frame->UpdateCommandUI();
    QVERIFY(!frame->Action(ID_EDIT_UNDO)->isEnabled());
    QCOMPARE(frame->Action(ID_EDIT_UNDO)->text(), QString("&Undo"));

    // Kept as a pointer: after undo the same object, not an equal copy, must head list 0.
    TrafficObject* approach = ObjectAt(doc, 0);
    switch (change) {
        case Change::kAirport:
            tree->setCurrentIndex(tree->Model().IndexOf({}));
            // The answer is set before the command is triggered, because the dialog asks for it
            // while the command runs. Returning true stands for OK.
            dialogs_.answerAirport = [](AirportForm& form) {
                form.name = "Renamed";
                form.channelDelayMinutes = 7;
                return true;
            };
            Trigger(*frame, ID_EDIT_PROPERTIES);
            break;
        case Change::kTrack:
        case Change::kStatic:
            tree->setCurrentIndex(
                tree->IndexOf(change == Change::kTrack ? approach : ObjectAt(doc, 4, 1)));
            dialogs_.answerObject = [](ObjectForm& form) {
                form.cogMetres = 12.5F;
                return true;
            };
            Trigger(*frame, ID_EDIT_PROPERTIES);
            break;
        case Change::kDelete:
            // The only object in its list, so the delete takes the slot as well as the track.
            tree->setCurrentIndex(tree->IndexOf(ObjectAt(doc, 2)));
            Trigger(*frame, ID_EDIT_DELETE);
            break;
        case Change::kDeleteIls:
            Trigger(*frame, ID_EDIT_DELETE_ILS);
            break;
        case Change::kSegment: {
            tree->setCurrentIndex(tree->IndexOf(approach));
            for (int i = 0; i < 3; ++i) {
                Trigger(*frame, ID_TO_FORWARD);
                // The command is posted, so the event loop has to run once before the next step
                // checks whether the action is enabled.
                QTest::qWait(0);
            }
            // Speed and height change in one answer, and the count below still has to be one undo
            // step.
            dialogs_.answerSegment = [](SegmentForm& form) {
                form.changeSpeed = true;
                form.speedKnots = 150;
                form.changeHeight = true;
                form.heightFeet = 3000;
                return true;
            };
            Trigger(*frame, ID_EDIT_TRACK_SEGMENT);
            break;
        }
    }
    // Pane commands are posted: the change has happened once Undo offers it.
    QTRY_VERIFY(child->UndoStack()->canUndo());
    QCOMPARE(child->UndoStack()->count(), 1);  // one step per command
    QVERIFY(doc.IsModified());
    const std::vector<std::uint8_t> edited = Written(doc);
    // Guards the test itself: a command that changed nothing would make the undo comparison pass
    // without proving anything.
    QVERIFY(edited != original);
    const int editedNodes = tree->model()->rowCount(tree->Model().IndexOf({}));
    frame->UpdateCommandUI();
    QCOMPARE(frame->Action(ID_EDIT_UNDO)->text(), "&Undo " + name);

    Trigger(*frame, ID_EDIT_UNDO);
    QVERIFY(Written(doc) == original);
    QVERIFY(!doc.IsModified());
    QCOMPARE(tree->model()->rowCount(tree->Model().IndexOf({})), listNodes);
    // This comes before the next line on purpose: once the pointer is known to be in the list
    // again, it can be used to ask for the generated mark, which an edit had cleared or a delete
    // had taken away with the object.
    QCOMPARE(ObjectAt(doc, 0), approach);
    QVERIFY(doc.IsGenerated(*approach));
    // The map keeps its own object list, so its size shows whether it followed the document.
    QCOMPARE(child->MapView()->Core().Objects().size(), std::size_t(doc.TotalCount()));
    frame->UpdateCommandUI();
    QCOMPARE(frame->Action(ID_EDIT_REDO)->text(), "&Redo " + name);

    Trigger(*frame, ID_EDIT_REDO);
    QVERIFY(Written(doc) == edited);
    QVERIFY(doc.IsModified());
    QCOMPARE(tree->model()->rowCount(tree->Model().IndexOf({})), editedNodes);
    QCOMPARE(child->MapView()->Core().Objects().size(), std::size_t(doc.TotalCount()));
    // Each tree node names an object of the document at its number.
    for (int list = 0; list < tree->model()->rowCount(tree->Model().IndexOf({})); ++list) {
        const ObjectTree::ListGroup& group = tree->Model().Tree().List(list);
        for (std::size_t row = 0; row < group.objects.size(); ++row) {
            // Ordinal() counts from zero and the number in the tree from one: the first object has
            // ordinal 0 and number 1.
            QCOMPARE(group.objects[row].object->Ordinal() + 1, group.objects[row].number);
        }
    }
}

// The three statics in list 4 are the measure: 3 at the start, 2 when saved, 1 after the second
// delete. The document must count as unmodified at 2, whether that state is reached by undo or by
// redo.
void UndoTest::modifiedFollowsTheCleanState() {
    auto frame = MakeFrame();
    QVERIFY(frame);
    // The window deletes itself on closing. QPointer then becomes null, which is how the end of
    // the test sees that it has gone.
    QPointer<CChildFrame> child = Open(*frame, "LIPZ.st", {});
    QVERIFY(child);
    CTracksmithDoc& doc = child->Document();
    CSTEdView* tree = child->TreeView();
    const auto deleteStatic = [&]() {
        tree->setCurrentIndex(tree->IndexOf(ObjectAt(doc, 4)));
        Trigger(*frame, ID_EDIT_DELETE);
        QTRY_VERIFY(doc.IsModified());
    };
    deleteStatic();
    QVERIFY(child->Save());
    QVERIFY(!doc.IsModified());
    deleteStatic();
    // Saving marks a place in the stack and keeps its steps, so the delete made before the save
    // can still be undone.
    QCOMPARE(child->UndoStack()->count(), 2);

    // Ctrl+Z back to the saved state, Ctrl+Z before it, then both redo keys.
    QTest::keySequence(frame.get(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(!doc.IsModified());
    // A disabled action ignores its shortcut, so the enabled state is refreshed between key
    // presses.
    frame->UpdateCommandUI();
    QTest::keySequence(frame.get(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Going back past the saved state counts as a modification too: the file has two statics, the
    // document three again.
    QVERIFY(doc.IsModified());
    QCOMPARE(doc.Count(4), std::uint16_t{3});
    frame->UpdateCommandUI();
    QTest::keySequence(frame.get(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    QVERIFY(!doc.IsModified());
    frame->UpdateCommandUI();
    QTest::keySequence(frame.get(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QVERIFY(doc.IsModified());
    // Both steps are redone, leaving one static and nothing more to redo.
    QCOMPARE(doc.Count(4), std::uint16_t{1});
    frame->UpdateCommandUI();
    QVERIFY(!frame->Action(ID_EDIT_REDO)->isEnabled());

    // Back at the saved state the window closes without asking.
    QTest::keySequence(frame.get(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(!doc.IsModified());
    prompts_.asked.clear();  // the Delete questions
    child->close();
    // The window is deleted from the event loop, after close() has returned, so the test waits for
    // it.
    QTRY_VERIFY(child.isNull());
    QVERIFY(prompts_.asked.isEmpty());
}

// The Edit menu is shared by the windows, but each has its own stack: the menu must follow the
// active window and leave the other's steps alone.
void UndoTest::eachWindowUndoesItsOwnChanges() {
    auto frame = MakeFrame();
    QVERIFY(frame);
    CChildFrame* first = Open(*frame, "ONE.st", {});
    QVERIFY(first);
    first->TreeView()->setCurrentIndex(first->TreeView()->IndexOf(ObjectAt(first->Document(), 4)));
    Trigger(*frame, ID_EDIT_DELETE);
    QTRY_VERIFY(first->UndoStack()->canUndo());
    CChildFrame* second = Open(*frame, "TWO.st", {});
    QVERIFY(second);
    QCOMPARE(frame->ActiveChildFrame(), second);
    frame->UpdateCommandUI();
    // The second window has just been opened and has no steps, although the first one has.
    QVERIFY(!frame->Action(ID_EDIT_UNDO)->isEnabled());
    frame->MdiArea()->setActiveSubWindow(first);
    // With the first window active again the same action reaches its stack, and the deleted static
    // returns: 2 back to 3.
    Trigger(*frame, ID_EDIT_UNDO);
    QCOMPARE(first->Document().Count(4), std::uint16_t{3});
    QVERIFY(!first->UndoStack()->canUndo());
    QCOMPARE(first->UndoStack()->undoLimit(), DocumentUndoStack::kUndoLimit);
}

// The tree's object nodes, the map's object list, the lists' arrays and their
// links name the same objects in the same order after each undo and redo.
void UndoTest::viewsAgreeWithTheListsThroughUndo() {
    auto frame = MakeFrame();
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, "LIPZ.st", {0, 2});
    QVERIFY(child);
    CTracksmithDoc& doc = child->Document();
    CSTEdView* tree = child->TreeView();
    // The links from head to head are the reference; the other three sequences must hold the same
    // pointers in the same order. The text names the stage in the failure message.
    const auto check = [&](const char* when) {
        std::vector<TrafficObject*> links;
        std::vector<TrafficObject*> arrays;
        for (int list = 0; list < aerolane::kListCount; ++list) {
            for (TrafficObject* o = doc.ListHead(list); o != nullptr; o = o->Next()) {
                links.push_back(o);
            }
            const auto objects = doc.ListObjects(list);
            arrays.insert(arrays.end(), objects.begin(), objects.end());
        }
        std::vector<TrafficObject*> nodes;
        for (const ObjectTree::ListGroup& group : tree->Model().Tree().Lists()) {
            for (const auto& entry : group.objects) {
                nodes.push_back(entry.object);
            }
        }
        QVERIFY2(arrays == links, when);
        QVERIFY2(nodes == links, when);
        QVERIFY2(child->MapView()->Core().Objects() == links, when);
    };
    // The second runway's only approach (its slot goes), then the rest of
    // the generated tracks, then a static.
    tree->setCurrentIndex(tree->IndexOf(ObjectAt(doc, 2)));
    Trigger(*frame, ID_EDIT_DELETE);
    QTRY_COMPARE(child->UndoStack()->count(), 1);
    check("after delete");
    // List 2 has lost its approach already, so this removes the generated track that is left in
    // list 0.
    Trigger(*frame, ID_EDIT_DELETE_ILS);
    QTRY_COMPARE(child->UndoStack()->count(), 2);
    check("after delete ils");
    // Takes an object from list 2 when the deletes before have left list 0 empty.
    tree->setCurrentIndex(tree->IndexOf(ObjectAt(doc, doc.Count(0) > 0 ? 0 : 2)));
    Trigger(*frame, ID_EDIT_DELETE);
    QTRY_COMPARE(child->UndoStack()->count(), 3);
    check("after second delete");
    // The second round works on what the first redo rebuilt, so an object or link restored wrongly
    // in round one shows up here.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i) {
            Trigger(*frame, ID_EDIT_UNDO);
            check("undo");
        }
        for (int i = 0; i < 3; ++i) {
            Trigger(*frame, ID_EDIT_REDO);
            check("redo");
        }
    }
}

// Undo puts a node back by building the tree again: the lists the user had
// open stay open.
void UndoTest::openListsStayOpen() {
    auto frame = MakeFrame();
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, "LIPZ.st", {});
    QVERIFY(child);
    CTracksmithDoc& doc = child->Document();
    CSTEdView* tree = child->TreeView();
    // The ground list (the fifth node) open, a static deleted and undone.
    const QModelIndex ground = tree->Model().IndexOf({4, -1});
    tree->expand(ground);
    QVERIFY(tree->isExpanded(ground));
    // The second of three statics, so the list keeps its node when the object goes.
    tree->setCurrentIndex(tree->IndexOf(ObjectAt(doc, 4, 1)));
    Trigger(*frame, ID_EDIT_DELETE);
    QTRY_VERIFY(child->UndoStack()->canUndo());
    // The index is looked up again, since one taken before the tree was rebuilt no longer names a
    // node.
    QVERIFY(tree->isExpanded(tree->Model().IndexOf({4, -1})));
    Trigger(*frame, ID_EDIT_UNDO);
    QVERIFY2(tree->isExpanded(tree->Model().IndexOf({4, -1})), "the ground list closed by undo");
}

// Supplies main() with an application object. The class has Q_OBJECT inside a .cpp file, so the
// moc file has to be included after it.
QTEST_MAIN(UndoTest)
#include "undo_test.moc"
