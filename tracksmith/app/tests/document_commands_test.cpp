// The document's commands as the user reaches them in a document window on
// the offscreen platform: the tree's selection, Properties, right
// clicks, the object menu and the raw data export, Delete and Delete ILS
// Tracks, the map's Track Segment; the Target FS and About dialogs of the
// main frame; and the Qt side of the dialog seam (menu 110, the Track Segment
// dialog and the raw data file dialog).
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "samples/generator/airport_generator.h"
#include "tracksmith/app/core/app_strings.h"
#include "tracksmith/app/core/internal_mode.h"
#include "tracksmith/app/core/wine_simulator_registry.h"
#include "tracksmith/app/tests/recording_dialogs.h"
#include "tracksmith/app/tests/recording_prompts.h"
#include "tracksmith/app/tests/simulator_prefix.h"
#include "tracksmith/app/ui/child_frame.h"
#include "tracksmith/app/ui/document_dialogs.h"
#include "tracksmith/app/ui/main_frame.h"
#include "tracksmith/app/ui/tracksmith_app.h"
#include "tracksmith/commands/command_ids.h"
#include "tracksmith/document/document_strings.h"
#include "tracksmith/views/segment_edits.h"
#include "tracksmith/views/st_ed_view.h"
#include "tracksmith/views/st_graph_view.h"

using namespace aerolane::tracksmith;
using aerolane::AreaCode;
using aerolane::AreaRegion;
namespace fs = std::filesystem;
namespace samples = aerolane::samples;

// Drives the document commands through a real main frame: a test selects a tree node or a map
// point, refreshes the command state, triggers an action, then checks the document, both views and
// the recorded questions. MakeFrame and Open build the window over a generated airport written to
// a temporary folder, which init and cleanup renew for each test. RecordingDialogs and
// RecordingPrompts give the answers that a user would give in modal windows. Pane commands run
// after trigger has returned, so their results are awaited with the QTRY macros. The last tests
// open the real Qt dialogs and answer them from a timer.
Q_DECLARE_METATYPE(PromptAnswer)
Q_DECLARE_METATYPE(ObjectKind)
Q_DECLARE_METATYPE(SegmentForm)
Q_DECLARE_METATYPE(SegmentEditError)

namespace {

// Converts a document string to the QString form in which the prompts record their texts. Just the
// pointer is passed on, so the string has to end in a zero byte.
QString DocText(int id) {
    return QString::fromUtf8(DocumentString(id).data());
}

// Every hint the document sends, as a view receives it.
class HintLog final : public DocumentObserver {
public:
    void OnUpdate(DocumentObserver* sender, int hint, const HintObject& object) override {
        // Entries are kept in the order of arrival. They may refer to traffic objects that belong
        // to the document, so an entry is of use only while its object exists. A test that adds a
        // log to a document removes it again before the log goes out of scope.
        hints.append({hint, object, sender});
    }
    struct Entry {
        int hint;
        HintObject object;
        DocumentObserver* sender;
    };
    QList<Entry> hints;
};

// Questions answered in order, with a look at the window at each one.
class WatchingPrompts final : public UserPrompts {
public:
    // The callback runs before the answer is taken, while the question is still open, so it sees
    // the selection as it stands at the moment of asking. Once the queue is empty the answer is
    // Yes, which lets a series of confirmations run to its end.
    PromptAnswer Ask(QWidget* /*parent*/, const QString& text, PromptButtons /*buttons*/,
                     PromptIcon /*icon*/) override {
        texts.append(text);
        if (onAsk) {
            onAsk();
        }
        return answers.isEmpty() ? PromptAnswer::kYes : answers.takeFirst();
    }
    QStringList texts;
    QList<PromptAnswer> answers;
    std::function<void()> onAsk;
};

}  // namespace

// Qt Test runs init before and cleanup after each test function, once for each data row. A slot
// with the suffix _data supplies the rows for the slot without it, so a new test has to be
// declared among the private slots to be run.
class DocumentCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selectionGoesBothWays();
    void propertiesOnAnObject_data();
    void propertiesOnAnObject();
    void propertiesOnTheAirport();
    void editSaveAndReopen();
    void trackSegmentRefusedThroughThePrompts_data();
    void trackSegmentRefusedThroughThePrompts();
    void trackSegmentSaveAndReopen();
    void propertiesFollowTheSelection();
    void rightClick_data();
    void rightClick();
    void rawExportFromTheMenu();
    void rawExportThatCannotBeWritten();
    void deleteAsks_data();
    void deleteAsks();
    void deleteRenumbersTheFollowingObjects();
    void deleteWithTheMapFocused();
    void deleteForgetsTheRemovedCurrentNode();
    void deletingTheLastOfAListRemovesItsNode();
    void deletingTheLastObjectOfTheFile_data();
    void deletingTheLastObjectOfTheFile();
    void deleteIlsTracks();
    void deleteIlsEnabled_data();
    void deleteIlsEnabled();
    void readAreasOfTheCurrentDirectory();
    void targetFsIsTheRealDialog();
    void aboutShowsItsDialog();
    void objectMenuOfTheQtSeam_data();
    void objectMenuOfTheQtSeam();
    void rawDataFileDialog();
    void trackSegmentDialogOfTheQtSeam();

private:
    std::unique_ptr<CMainFrame> MakeFrame(UserPrompts& prompts);
    // Writes and opens `airport`; `generated` lists the objects (by index in
    // the generator's order) to mark as generated tracks.
    CChildFrame* Open(CMainFrame& frame, const samples::GeneratedAirport& airport,
                      const QString& name = "LIPZ.st",
                      const std::vector<std::size_t>& generated = {});
    QString Path(const QString& relative) const { return dir_->filePath(relative); }
    static TrafficObject* ObjectAt(CTracksmithDoc& doc, int list, int ordinal);
    // Selects the approach of Small() in the tree and moves the map's To
    // point `steps` steps forward through the frame's commands.
    static void SelectApproachSegment(CMainFrame& frame, CChildFrame& child, int steps);
    // Runs `act` and handles the modal dialog it opens with `handle`.
    static void WithModal(const std::function<void()>& act,
                          const std::function<void(QWidget*)>& handle);

    // Declared ahead of the settings and the registry, which work on paths inside this folder:
    // members are destroyed in reverse order, so the folder goes last. cleanup resets them in the
    // same order by hand.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<WineSimulatorRegistry> registry_;
    // The frame is given these two objects and not copies that a test could not see, so they must
    // outlive it. Each test keeps its frame in a local variable, which is destroyed before cleanup
    // runs.
    testing::RecordingPrompts prompts_;
    testing::RecordingDialogs dialogs_;
    // Creating a frame or changing the target simulator changes the current directory of the whole
    // process, so the one found at the start is kept here.
    fs::path savedCwd_;
};

void DocumentCommandsTest::init() {
    savedCwd_ = fs::current_path();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    const fs::path root = dir_->path().toStdString();
    testing::MakeSimulatorPrefix(root, true, true);
    registry_ = std::make_unique<WineSimulatorRegistry>((root / "prefix").string());
    settings_ = std::make_unique<QSettings>(Path("settings.ini"), QSettings::IniFormat);
    // One object runs the whole set of tests. Without this reset the forms, questions and prepared
    // answers of one data row would be counted in the next.
    prompts_ = {};
    dialogs_ = {};
}

// Undoes what a test changed beyond its own locals. The saved directory is restored before the
// temporary folder is deleted, because the current directory may lie inside that folder. The
// internal mode is shared by the whole process, and the right click and raw export tests change
// it.
void DocumentCommandsTest::cleanup() {
    registry_.reset();
    settings_.reset();
    fs::current_path(savedCwd_);
    dir_.reset();
    SetInternalMode(0);
}

// Gives null when Create fails, so callers check the pointer before they use it. The frame works
// on the fixture's settings, registry and dialogs, and on the prompts passed in, so it must be
// destroyed before them.
std::unique_ptr<CMainFrame> DocumentCommandsTest::MakeFrame(UserPrompts& prompts) {
    auto frame = std::make_unique<CMainFrame>(*settings_, *registry_, prompts, &dialogs_);
    if (!frame->Create()) {
        return nullptr;
    }
    frame->show();
    return frame;
}

CChildFrame* DocumentCommandsTest::Open(CMainFrame& frame, const samples::GeneratedAirport& airport,
                                        const QString& name,
                                        const std::vector<std::size_t>& generated) {
    // The marks go into a copy, so the caller's airport keeps its bytes and can be written again
    // with other marks.
    std::vector<std::uint8_t> bytes = airport.bytes;
    for (const std::size_t index : generated) {
        // The mark is the top bit of the byte at offset 9 of the object. For an object at file
        // offset 100 that is byte 109, and a value of 0x01 there becomes 0x81 with its other bits
        // kept. An index past the last object makes at() throw.
        const std::size_t classWord = airport.objects.at(index).fileOffset + 8;
        bytes[classWord + 1] = static_cast<std::uint8_t>(bytes[classWord + 1] | 0x80);
    }
    const QString path = Path(name);
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing writes out the stream's buffer; the frame opens the file by its path next and must
    // find it complete.
    out.close();
    return frame.OpenDocumentFile(path);
}

// Ordinal 0 is the head of the list, and the result is null when the list ends before the ordinal
// is reached. The object belongs to the document, so the pointer is no longer valid once the
// object is deleted.
TrafficObject* DocumentCommandsTest::ObjectAt(CTracksmithDoc& doc, int list, int ordinal) {
    TrafficObject* object = doc.ListHead(list);
    for (int i = 0; object != nullptr && i < ordinal; ++i) {
        object = object->Next();
    }
    return object;
}

// act does not return while the dialog is open, so the handler is called from a timer that fires
// inside the dialog's own event loop. The handler has to close the dialog by accept or reject,
// otherwise act goes on waiting.
void DocumentCommandsTest::WithModal(const std::function<void()>& act,
                                     const std::function<void(QWidget*)>& handle) {
    bool handled = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && !handled) {
            // Set before the call, because the timer keeps ticking every 20 ms and could otherwise
            // enter the handler a second time while it is at work or the dialog is closing.
            handled = true;
            handle(modal);
        }
    });
    timer.start(20);
    act();
    timer.stop();
    // If act opens no modal window it simply returns, and the test fails here.
    QVERIFY(handled);
}

namespace {

// SmallAirport: list 0 one approach, list 1 one take-off, list 2 three
// statics, list 3 one ground track.
samples::AirportDescription SmallDescription() {
    samples::AirportDescription description = samples::SmallAirport(7);
    description.generatedShare = 0.0;  // the tests choose their generated tracks
    return description;
}

samples::GeneratedAirport Small() {
    return samples::GenerateAirport(SmallDescription());
}

// The tree's node at a position: the root, a list node, or an object node.
QModelIndex Node(const CSTEdView& tree, int list = -1, int object = -1) {
    // The numbers are rows of the tree, not list numbers of the document. They agree in Small(),
    // where lists 0 to 3 all hold objects, but the tree has no row for an empty list: without the
    // take-off, document list 2 is row 1. Use IndexOf with an object or a ListNode where the two
    // may differ.
    return tree.Model().IndexOf({list, object});
}

QString NodeText(const QModelIndex& index) {
    return index.data().toString();
}

// Where the user clicks a node; the node's list is expanded first.
QPoint NodePoint(CSTEdView& tree, const QModelIndex& index) {
    // A node under a closed parent has no visible rectangle. scrollTo opens the parents and brings
    // the node into view, so it must come before visualRect. The point is in viewport coordinates.
    tree.scrollTo(index);
    return tree.visualRect(index).center();
}

}  // namespace

void DocumentCommandsTest::selectionGoesBothWays() {
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, Small());
    QVERIFY(child);
    CSTEdView* tree = child->TreeView();
    QVERIFY(tree);
    CTracksmithDoc& doc = child->Document();
    const MapViewCore& map = child->MapView()->Core();
    // A negative index means that the map has no selection. State and objects are read again at
    // each call, so the lambda can be used before and after a change.
    auto mapSelection = [&map]() -> TrafficObject* {
        const int index = map.State().selectionIndex;
        return index >= 0 ? map.Objects().at(static_cast<std::size_t>(index)) : nullptr;
    };
    // The airport, each list by name and its objects by number.
    QCOMPARE(tree->model()->rowCount(Node(*tree)), 4);
    QCOMPARE(tree->model()->rowCount(Node(*tree, 2)), 3);
    QCOMPARE(NodeText(Node(*tree, 2)), QString("Statics"));
    QCOMPARE(NodeText(Node(*tree, 2, 1)), QString("2"));
    TrafficObject* second = ObjectAt(doc, 2, 1);
    // IndexOf goes the other way, from an object or a list to its node, and must agree with the
    // position used to build the index.
    QCOMPARE(tree->IndexOf(second), Node(*tree, 2, 1));
    QCOMPARE(tree->IndexOf(ListNode{2}), Node(*tree, 2));
    // Opening a document selects nothing, so the tree has no node to report until one is chosen.
    QVERIFY(!tree->CurrentNodeData());
    // The root is open, the lists closed.
    QVERIFY(tree->isExpanded(Node(*tree)));
    QVERIFY(!tree->isExpanded(Node(*tree, 2)));

    // A node selected in the tree selects the object on the map...
    tree->setCurrentIndex(Node(*tree, 2, 1));
    QCOMPARE(mapSelection(), second);
    // ...the airport or a list drops the map's selection...
    tree->setCurrentIndex(Node(*tree, 2));
    QCOMPARE(mapSelection(), nullptr);
    QCOMPARE(*tree->CurrentNodeData(), SelectionTarget(ListNode{2}));
    // ...and a selection announced by the map selects and reveals the node,
    // which the tree announces again, so the map follows its own click.
    TrafficObject* ground = ObjectAt(doc, 3, 0);
    // Passing the map view as the sender makes the call look like a click on the map, so that the
    // tree has to react to it.
    doc.SelectTrafficObject(ground, child->MapView());
    QCOMPARE(tree->currentIndex(), Node(*tree, 3, 0));
    QVERIFY(tree->isExpanded(Node(*tree, 3)));
    QCOMPARE(mapSelection(), ground);
    // A current node that is not selected (as focus leaves it) is selected too.
    tree->clearSelection();
    // NoUpdate moves the current index and leaves the selection empty. A tree that compared just
    // the current index would see nothing to do in the call below.
    tree->selectionModel()->setCurrentIndex(Node(*tree), QItemSelectionModel::NoUpdate);
    QVERIFY(!tree->selectionModel()->isSelected(Node(*tree)));
    doc.SelectTrafficObject(AirportNode{}, child->MapView());
    QVERIFY(tree->selectionModel()->isSelected(Node(*tree)));
    QCOMPARE(*tree->CurrentNodeData(), SelectionTarget(AirportNode{}));
    // Selecting is not an edit: after all these changes of selection the document must still count
    // as unmodified.
    QVERIFY(!doc.IsModified());
}

void DocumentCommandsTest::propertiesOnAnObject_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<bool>("isStatic");
    QTest::newRow("approach") << 0 << 0 << false;
    QTest::newRow("static 2") << 2 << 1 << true;
}

void DocumentCommandsTest::propertiesOnAnObject() {
    QFETCH(int, list);
    QFETCH(int, ordinal);
    QFETCH(bool, isStatic);
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, Small());
    QVERIFY(child);
    CTracksmithDoc& doc = child->Document();
    TrafficObject* object = ObjectAt(doc, list, ordinal);
    // Taken before the command runs, since the answer below replaces the height from which the
    // dialog was filled.
    const float cogShown = CogMetresShown(object->CogHeight());
    HintLog log;
    doc.AddObserver(&log);

    child->TreeView()->setCurrentIndex(child->TreeView()->IndexOf(object));
    // Selecting the node has itself sent a hint. Emptying the log here leaves just the hints of
    // the edit to be counted below.
    log.hints.clear();
    // Brings the enabled state of the actions up to the new selection. It has to come before
    // trigger, because a disabled action ignores being triggered.
    frame->UpdateCommandUI();
    QAction* properties = frame->Action(ID_EDIT_PROPERTIES);
    QVERIFY(properties->isEnabled());
    dialogs_.answerObject = [](ObjectForm& form) {
        form.cogMetres = 12.5F;
        return true;
    };
    properties->trigger();  // posted to the pane
    // The form is recorded once the event loop has delivered the command, so a plain comparison
    // straight after trigger would come too early.
    QTRY_COMPARE(dialogs_.objectForms.size(), 1);
    const ObjectForm& shown = dialogs_.objectForms.first();
    QCOMPARE(shown.kind, isStatic ? ObjectFormKind::kStatic : ObjectFormKind::kTrack);
    // Captions count from 1, so the static with ordinal 1 reads "STATIC OBJECT: 2". A track is
    // named by its list first and then by its number within that list.
    const QString caption = isStatic ? QString("STATIC OBJECT: %1").arg(ordinal + 1)
                                     : QString("TRACK: %1 / %2")
                                           .arg(QString::fromStdString(FormatListName(
                                               object->SlotEntry(), object->ListIndex())))
                                           .arg(ordinal + 1);
    QCOMPARE(QString::fromStdString(shown.caption), caption);
    QCOMPARE(shown.cogMetres, cogShown);

    // The height is stored in 1/65536 of a metre: 12.5 becomes 12 * 65536 + 32768 = 819200.
    QCOMPARE(object->CogHeight(), 12 * 65536 + 32768);
    QVERIFY(doc.IsModified());
    // One accepted dialog has to give one hint, which names the changed object, however many of
    // its fields were altered.
    QCOMPARE(log.hints.size(), 1);
    QCOMPARE(log.hints[0].hint, static_cast<int>(HINT_OBJECT_CHANGED));
    QCOMPARE(HintTrafficObject(log.hints[0].object), object);
    QVERIFY(dialogs_.airportForms.isEmpty());
    doc.RemoveObserver(&log);
}

void DocumentCommandsTest::propertiesOnTheAirport() {
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, Small());
    QVERIFY(child);
    CTracksmithDoc& doc = child->Document();
    CSTEdView* tree = child->TreeView();
    tree->setCurrentIndex(Node(*tree));
    dialogs_.answerAirport = [](AirportForm& form) {
        form.name = "Caf\u00E9 \u20AC";  // stored in the system's code page
        return true;
    };
    frame->UpdateCommandUI();
    QVERIFY(frame->Action(ID_EDIT_PROPERTIES)->isEnabled());
    // The airport node has properties but cannot be deleted, so the two commands differ here.
    QVERIFY(!frame->Action(ID_EDIT_DELETE)->isEnabled());
    frame->Action(ID_EDIT_PROPERTIES)->trigger();
    QTRY_COMPARE(dialogs_.airportForms.size(), 1);
    QCOMPARE(dialogs_.airportForms[0].icaoId, std::string("LIPZ"));
    // In Windows-1252 the accented letter is the byte E9 and the euro sign the byte 80, so the
    // nine UTF-8 bytes of the form's name become six in the header.
    QCOMPARE(QByteArray(doc.Header().name), QByteArray("Caf\xE9 \x80"));
    QVERIFY(doc.IsModified());
    // The tree shows the new name at once and keeps its selection.
    QCOMPARE(NodeText(Node(*tree)), QString::fromUtf8("Caf\u00E9 \u20AC"));
    QCOMPARE(tree->currentIndex(), Node(*tree));

    // Cancel changes nothing.
    doc.SetModifiedFlag(false);
    // Without an answer function the dialog counts as cancelled. Its form is recorded all the
    // same, which is why two forms are expected. The flag was cleared first so that it can show
    // whether this second run changed anything.
    dialogs_.answerAirport = nullptr;
    frame->Action(ID_EDIT_PROPERTIES)->trigger();
    QTRY_COMPARE(dialogs_.airportForms.size(), 2);
    QVERIFY(!doc.IsModified());
}

void DocumentCommandsTest::editSaveAndReopen() {
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    // QPointer becomes null when the window is destroyed. The test can thus wait for the end of
    // the close without touching a deleted object.
    QPointer<CChildFrame> child = Open(*frame, Small());
    QVERIFY(child);
    TrafficObject* object = ObjectAt(child->Document(), 2, 1);
    child->TreeView()->setCurrentIndex(child->TreeView()->IndexOf(object));
    dialogs_.answerObject = [](ObjectForm& form) {
        form.pitchDegrees = 10.0F;
        form.density = 2;
        return true;
    };
    frame->UpdateCommandUI();
    frame->Action(ID_EDIT_PROPERTIES)->trigger();
    QTRY_COMPARE(dialogs_.objectForms.size(), 1);
    QVERIFY(child->Document().IsModified());
    // Saving must also clear the modified flag, as the next line checks; the close that follows
    // starts from an unmodified document.
    QVERIFY(child->Save());
    QVERIFY(!child->Document().IsModified());
    const QString path = child->PathName();
    child->close();
    // The window is destroyed by the event loop some time after close returns. The file is opened
    // again once the first document is really gone, so what follows comes from the disk.
    QTRY_VERIFY(child.isNull());

    CChildFrame* reopened = frame->OpenDocumentFile(path);
    QVERIFY(reopened);
    TrafficObject* again = ObjectAt(reopened->Document(), 2, 1);
    QVERIFY(again);
    // Degrees are converted to a stored unit, so the test compares in that unit instead of
    // expecting exactly 10 degrees back.
    QCOMPARE(again->Pitch(), PitchStored(10.0F));
    reopened->TreeView()->setCurrentIndex(reopened->TreeView()->IndexOf(again));
    frame->UpdateCommandUI();
    // Returning false cancels the dialog; this second run is just for looking at how the form is
    // filled from the reopened file.
    dialogs_.answerObject = [](ObjectForm&) { return false; };
    frame->Action(ID_EDIT_PROPERTIES)->trigger();
    QTRY_COMPARE(dialogs_.objectForms.size(), 2);
    QCOMPARE(dialogs_.objectForms[1].density, 2);
    // The expected value makes the same trip through the stored unit as the dialog's, so rounding
    // affects both sides alike.
    QCOMPARE(dialogs_.objectForms[1].pitchDegrees, PitchDegreesShown(PitchStored(10.0F)));
}

void DocumentCommandsTest::SelectApproachSegment(CMainFrame& frame, CChildFrame& child, int steps) {
    TrafficObject* approach = ObjectAt(child.Document(), 0, 0);
    QVERIFY(approach);
    child.TreeView()->setCurrentIndex(child.TreeView()->IndexOf(approach));
    // A reference to the live state: toPoint read through it after a command is the new one.
    const MapViewState& state = child.MapView()->Core().State();
    QCOMPARE(state.selectionIndex, 0);
    for (int i = 0; i < steps; ++i) {
        // The old block address is kept so that the wait below can tell when the posted command
        // has moved the To point. Without that wait the next step could be triggered before this
        // one was carried out.
        const std::uint8_t* block = state.toPoint.block;
        frame.UpdateCommandUI();
        QVERIFY(frame.Action(ID_TO_FORWARD)->isEnabled());
        frame.Action(ID_TO_FORWARD)->trigger();
        QTRY_VERIFY(state.toPoint.block != block);
    }
    frame.UpdateCommandUI();
    QVERIFY(frame.Action(ID_EDIT_TRACK_SEGMENT)->isEnabled());
}

void DocumentCommandsTest::trackSegmentRefusedThroughThePrompts_data() {
    QTest::addColumn<SegmentForm>("answer");
    QTest::addColumn<SegmentEditError>("refusal");
    // The values are the speed's box, mode and knots, then the same three for the height. A value
    // counts when its box is set: the third row has a speed of 0 with the box clear, and is
    // refused for its height alone.
    QTest::newRow("constant speed 0")
        << SegmentForm{true, kSegmentConstant, 0, false, kSegmentConstant, 0}
        << SegmentEditError::kSpeedNotPositive;
    QTest::newRow("target speed below 0")
        << SegmentForm{true, kSegmentTarget, -5, false, kSegmentConstant, 0}
        << SegmentEditError::kSpeedNotPositive;
    QTest::newRow("height past the altitude")
        << SegmentForm{false, kSegmentConstant, 0, true, kSegmentConstant, 1e10}
        << SegmentEditError::kHeightUnstorable;
    // The speed alone would pass: the refused height stops it too.
    QTest::newRow("a good speed and a refused height")
        << SegmentForm{true, kSegmentConstant, 150, true, kSegmentTarget, -1e10}
        << SegmentEditError::kHeightUnstorable;
}

void DocumentCommandsTest::trackSegmentRefusedThroughThePrompts() {
    QFETCH(SegmentForm, answer);
    QFETCH(SegmentEditError, refusal);
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, Small());
    QVERIFY(child);
    SelectApproachSegment(*frame, *child, 3);
    const TrafficObject* approach = ObjectAt(child->Document(), 0, 0);
    // A copy of the track's bytes, compared after the refusal. It shows that nothing was written,
    // not even the speed of 150 that is good by itself in the last row.
    const std::vector<std::uint8_t> before(approach->Data().begin(), approach->Data().end());
    const QString to = child->MapView()->StatusText(ID_INDICATOR_TO);
    dialogs_.answerSegment = [&answer](SegmentForm& form) {
        // The whole form is replaced and the dialog accepted, so the values are refused after the
        // dialog has closed, by a message with just an OK button.
        form = answer;
        return true;
    };
    frame->Action(ID_EDIT_TRACK_SEGMENT)->trigger();
    QTRY_COMPARE(dialogs_.segmentForms.size(), 1);
    QTRY_COMPARE(prompts_.asked.size(), 1);
    QCOMPARE(prompts_.asked[0].text, QString::fromUtf8(SegmentEditMessage(refusal).data()));
    QCOMPARE(prompts_.asked[0].buttons, PromptButtons::kOk);
    QCOMPARE(prompts_.asked[0].icon, PromptIcon::kExclamation);
    QVERIFY(std::vector<std::uint8_t>(approach->Data().begin(), approach->Data().end()) == before);
    QCOMPARE(child->MapView()->StatusText(ID_INDICATOR_TO), to);
    QVERIFY(!child->Document().IsModified());
}

void DocumentCommandsTest::trackSegmentSaveAndReopen() {
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    QPointer<CChildFrame> child = Open(*frame, Small());
    QVERIFY(child);
    SelectApproachSegment(*frame, *child, 3);
    // The form is recorded before this function changes it. That is why changeSpeed is set here
    // and still reads false in the recorded form below.
    dialogs_.answerSegment = [](SegmentForm& form) {
        form.changeSpeed = true;
        form.speedKnots = 150;
        return true;
    };
    frame->Action(ID_EDIT_TRACK_SEGMENT)->trigger();
    QTRY_COMPARE(dialogs_.segmentForms.size(), 1);
    // Filled from the To point, both modes constant, both boxes clear.
    const SegmentForm shown = dialogs_.segmentForms[0];
    QVERIFY(!shown.changeSpeed && !shown.changeHeight);
    QCOMPARE(shown.speedMode, kSegmentConstant);
    QCOMPARE(shown.heightMode, kSegmentConstant);
    QVERIFY(prompts_.asked.isEmpty());
    QVERIFY(child->Document().IsModified());
    const QString to = child->MapView()->StatusText(ID_INDICATOR_TO);
    // The To indicator has to show the new speed at once. The whole text is kept and must come out
    // the same from the reopened file.
    QVERIFY2(to.contains(", 150.0kts, "), qPrintable(to));
    QVERIFY(child->Save());
    const QString path = child->PathName();
    child->close();
    QTRY_VERIFY(child.isNull());

    // The same points on the reopened file show the new speed.
    CChildFrame* reopened = frame->OpenDocumentFile(path);
    QVERIFY(reopened);
    // The same three steps from the same track lead to the same To point, so the two status texts
    // can be compared directly.
    SelectApproachSegment(*frame, *reopened, 3);
    QCOMPARE(reopened->MapView()->StatusText(ID_INDICATOR_TO), to);
    QVERIFY(!reopened->Document().IsModified());
}

void DocumentCommandsTest::propertiesFollowTheSelection() {
    // Before a node is selected neither command is enabled; on a list only
    // Delete ILS Tracks' own rule holds.
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, Small());
    QVERIFY(child);
    frame->UpdateCommandUI();
    QVERIFY(!frame->Action(ID_EDIT_PROPERTIES)->isEnabled());
    QVERIFY(!frame->Action(ID_EDIT_DELETE)->isEnabled());
    CSTEdView* tree = child->TreeView();
    tree->setCurrentIndex(Node(*tree, 0));  // 04R - Approach
    frame->UpdateCommandUI();
    QVERIFY(!frame->Action(ID_EDIT_PROPERTIES)->isEnabled());
    QVERIFY(!frame->Action(ID_EDIT_DELETE)->isEnabled());
    tree->setCurrentIndex(Node(*tree, 0, 0));
    // Delete goes to the tree even while the map is the active pane.
    child->SetActivePane(true);
    frame->UpdateCommandUI();
    QVERIFY(frame->Action(ID_EDIT_PROPERTIES)->isEnabled());
    QVERIFY(frame->Action(ID_EDIT_DELETE)->isEnabled());
}

void DocumentCommandsTest::rightClick_data() {
    // List and object go straight to Node: -1 for both is the airport, and -1 for the object alone
    // is the list's node. menuKind is compared just where a menu is expected, so its value has no
    // effect in the other rows.
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("object");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("airportDialogs");
    QTest::addColumn<int>("objectDialogs");
    QTest::addColumn<int>("menus");
    QTest::addColumn<ObjectKind>("menuKind");
    // Small(): list 0 its approach, list 2 the statics.
    QTest::newRow("airport") << -1 << -1 << 1 << 1 << 0 << 0 << ObjectKind::kApproach;
    QTest::newRow("list") << 2 << -1 << 1 << 0 << 0 << 0 << ObjectKind::kApproach;
    // On an object the mode decides what a right click opens: its properties in mode 0, the object
    // menu in mode 1. The airport shows its properties in mode 1 too, and a list shows nothing.
    QTest::newRow("static, mode 0") << 2 << 0 << 0 << 0 << 1 << 0 << ObjectKind::kStatic;
    QTest::newRow("static, mode 1") << 2 << 0 << 1 << 0 << 0 << 1 << ObjectKind::kStatic;
    QTest::newRow("approach, mode 1") << 0 << 0 << 1 << 0 << 0 << 1 << ObjectKind::kApproach;
}

void DocumentCommandsTest::rightClick() {
    QFETCH(int, list);
    QFETCH(int, object);
    QFETCH(int, mode);
    QFETCH(int, airportDialogs);
    QFETCH(int, objectDialogs);
    QFETCH(int, menus);
    QFETCH(ObjectKind, menuKind);
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, Small());
    QVERIFY(child);
    SetInternalMode(mode);
    CSTEdView* tree = child->TreeView();
    // The click point is computed from the tree's layout, so the window has to be on the screen
    // before the point is asked for.
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    const QModelIndex node = Node(*tree, list, object);
    const QPoint at = NodePoint(*tree, node);
    // An item view receives its mouse events in the viewport, and NodePoint gives its point in
    // viewport coordinates as well.
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, at);

    QCOMPARE(tree->currentIndex(), node);  // the node is selected first
    // Unlike a triggered pane command, the click has been dealt with when mouseClick returns, so
    // plain comparisons are enough.
    QCOMPARE(dialogs_.airportForms.size(), airportDialogs);
    QCOMPARE(dialogs_.objectForms.size(), objectDialogs);
    QCOMPARE(dialogs_.menus.size(), menus);
    if (objectDialogs > 0) {
        QCOMPARE(dialogs_.objectForms[0].kind, ObjectFormKind::kStatic);
    }
    if (menus > 0) {
        QCOMPARE(dialogs_.menus[0].kind, menuKind);
        QCOMPARE(dialogs_.menus[0].owner, static_cast<QWidget*>(tree));
        // The menu is opened in screen coordinates at the clicked point itself, not at a corner of
        // the node.
        QCOMPARE(dialogs_.menus[0].at, tree->viewport()->mapToGlobal(at));
    }
    QVERIFY(prompts_.asked.isEmpty());
    QVERIFY(!child->Document().IsModified());
}

void DocumentCommandsTest::rawExportFromTheMenu() {
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, Small());
    QVERIFY(child);
    SetInternalMode(1);
    const TrafficObject* object = ObjectAt(child->Document(), 2, 0);
    // Both answers are set before the click, because the menu and the file dialog are answered
    // while the click is still being handled.
    dialogs_.menuChoice = ID_OBJECT_SAVE_RAW;
    dialogs_.rawDataPath = Path("export.RTR");
    CSTEdView* tree = child->TreeView();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {},
                      NodePoint(*tree, tree->IndexOf(ObjectAt(child->Document(), 2, 0))));
    QCOMPARE(dialogs_.rawDataAsks, 1);
    QFile file(dialogs_.rawDataPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The file holds 32 bytes followed by the object's data, so an object with 100 data bytes
    // gives a file of 132. The content must match RawImage byte for byte.
    QCOMPARE(written.size(), static_cast<qsizetype>(32 + object->DataSize()));
    const auto image = object->RawImage();
    QCOMPARE(written, QByteArray(reinterpret_cast<const char*>(image.data()),
                                 static_cast<qsizetype>(image.size())));
    QVERIFY(prompts_.asked.isEmpty());
    QVERIFY(!child->Document().IsModified());
}

void DocumentCommandsTest::rawExportThatCannotBeWritten() {
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, Small());
    QVERIFY(child);
    SetInternalMode(1);
    dialogs_.menuChoice = ID_OBJECT_SAVE_RAW;
    // The parent folder does not exist, and that is what makes the writing fail. It must not be
    // created along the way, so the path is checked to be still absent.
    dialogs_.rawDataPath = Path("no such folder/export.RTR");
    CSTEdView* tree = child->TreeView();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, NodePoint(*tree, Node(*tree, 0, 0)));
    QCOMPARE(dialogs_.rawDataAsks, 1);
    QVERIFY(!QFile::exists(dialogs_.rawDataPath));
    QCOMPARE(prompts_.asked.size(), 1);
    // The message names the file without its folder. Just its beginning is compared, so the text
    // after it may vary.
    QVERIFY2(prompts_.asked[0].text.startsWith("Unable to write the raw data to export.RTR."),
             qPrintable(prompts_.asked[0].text));
    QCOMPARE(prompts_.asked[0].buttons, PromptButtons::kOk);
    QCOMPARE(prompts_.asked[0].icon, PromptIcon::kExclamation);
}

void DocumentCommandsTest::deleteAsks_data() {
    QTest::addColumn<PromptAnswer>("answer");
    QTest::newRow("No keeps the object") << PromptAnswer::kNo;
    QTest::newRow("Yes removes it") << PromptAnswer::kYes;
}

void DocumentCommandsTest::deleteAsks() {
    QFETCH(PromptAnswer, answer);
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, Small());
    QVERIFY(child);
    CTracksmithDoc& doc = child->Document();
    CSTEdView* tree = child->TreeView();
    TrafficObject* first = ObjectAt(doc, 2, 0);
    // Kept to show that the same object survives the deletion under a new number: it was the third
    // static and ends up as the second.
    TrafficObject* third = ObjectAt(doc, 2, 2);
    tree->setCurrentIndex(tree->IndexOf(first));
    prompts_.answers = {answer};
    frame->UpdateCommandUI();
    frame->Action(ID_EDIT_DELETE)->trigger();
    // The prompt answers at once from the queue and the deletion follows within the same command.
    // When the question is recorded and control is back here, the outcome can be read without
    // further waiting.
    QTRY_COMPARE(prompts_.asked.size(), 1);
    QCOMPARE(prompts_.asked[0].text, DocText(IDS_CONFIRM_DELETE_OBJECT));
    QCOMPARE(prompts_.asked[0].buttons, PromptButtons::kYesNo);
    QCOMPARE(prompts_.asked[0].icon, PromptIcon::kQuestion);
    const MapViewCore& map = child->MapView()->Core();
    if (answer == PromptAnswer::kNo) {
        QCOMPARE(doc.Count(2), std::uint16_t{3});
        QCOMPARE(ObjectAt(doc, 2, 0), first);
        QCOMPARE(tree->model()->rowCount(Node(*tree, 2)), 3);
        QCOMPARE(tree->currentIndex(), Node(*tree, 2, 0));
        QVERIFY(!doc.IsModified());
        return;
    }
    QCOMPARE(doc.Count(2), std::uint16_t{2});
    QVERIFY(doc.IsModified());
    QCOMPARE(tree->model()->rowCount(Node(*tree, 2)), 2);
    // The others move up: 1 and 2; the one that took the node's place is
    // selected and announced.
    QCOMPARE(NodeText(Node(*tree, 2, 0)), QString("1"));
    QCOMPARE(NodeText(Node(*tree, 2, 1)), QString("2"));
    QCOMPARE(tree->IndexOf(third), Node(*tree, 2, 1));
    QCOMPARE(tree->currentIndex(), Node(*tree, 2, 0));
    QCOMPARE(map.Objects().at(static_cast<std::size_t>(map.State().selectionIndex)),
             ObjectAt(doc, 2, 0));
}

void DocumentCommandsTest::deleteRenumbersTheFollowingObjects() {
    samples::AirportDescription description = SmallDescription();
    description.statics = 4;
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, samples::GenerateAirport(description));
    QVERIFY(child);
    CTracksmithDoc& doc = child->Document();
    CSTEdView* tree = child->TreeView();
    QCOMPARE(tree->model()->rowCount(Node(*tree, 2)), 4);
    TrafficObject* third = ObjectAt(doc, 2, 2);
    TrafficObject* fourth = ObjectAt(doc, 2, 3);
    tree->setCurrentIndex(Node(*tree, 2, 1));
    // Calls the tree directly instead of going through the action, so the outcome is returned at
    // once and there is nothing to wait for.
    QCOMPARE(tree->DeleteObject(ObjectAt(doc, 2, 1)), DeleteOutcome::kRemoved);
    QStringList numbers;
    for (int row = 0; row < tree->model()->rowCount(Node(*tree, 2)); ++row) {
        numbers.append(NodeText(Node(*tree, 2, row)));
    }
    // Four statics less the second leave three, numbered without a gap: the old 3 and 4 become 2
    // and 3, each still leading to its own object.
    QCOMPARE(numbers, QStringList({"1", "2", "3"}));
    QCOMPARE(tree->IndexOf(third), Node(*tree, 2, 1));
    QCOMPARE(tree->IndexOf(fourth), Node(*tree, 2, 2));
    // The tree's numbers are the document's ordinals + 1.
    QCOMPARE(fourth->Ordinal(), 2U);
}

void DocumentCommandsTest::deleteWithTheMapFocused() {
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, Small());
    QVERIFY(child);
    frame->activateWindow();
    // A widget gets the keyboard focus when its window is active, so the window has to be active
    // before the map can take the focus and receive the key.
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    CTracksmithDoc& doc = child->Document();
    CSTEdView* tree = child->TreeView();
    TrafficObject* takeoff = ObjectAt(doc, 1, 0);
    tree->setCurrentIndex(tree->IndexOf(takeoff));
    child->MapView()->setFocus(Qt::MouseFocusReason);
    QVERIFY(child->MapIsActivePane());
    frame->UpdateCommandUI();
    QVERIFY(frame->Action(ID_EDIT_DELETE)->isEnabled());
    // The key goes to the map, yet the take-off chosen in the tree is what must be removed.
    QTest::keyClick(child->MapView(), Qt::Key_Delete);
    QTRY_COMPARE(prompts_.asked.size(), 1);
    QCOMPARE(prompts_.asked[0].text, DocText(IDS_CONFIRM_DELETE_OBJECT));
    QCOMPARE(doc.Count(1), std::uint16_t{0});
    // The object has been deleted by now. The test uses its old address as a search key and must
    // not read through it.
    QVERIFY(!tree->IndexOf(takeoff).isValid());
}

void DocumentCommandsTest::deleteForgetsTheRemovedCurrentNode() {
    // The view moves its current node elsewhere without selecting it, so it
    // selects nothing in the removed node's place: the tree's commands must
    // not act on the freed object.
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, Small());
    QVERIFY(child);
    CSTEdView* tree = child->TreeView();
    TrafficObject* object = ObjectAt(child->Document(), 2, 1);
    tree->setCurrentIndex(tree->IndexOf(object));
    tree->clearSelection();
    // Moves the view's current index to a list without a selection change. The tree's own record
    // still names the object, as the next line checks, so the two disagree when the deletion
    // begins.
    tree->selectionModel()->setCurrentIndex(Node(*tree, 0), QItemSelectionModel::NoUpdate);
    QCOMPARE(*tree->CurrentNodeData(), SelectionTarget(object));
    QCOMPARE(tree->DeleteObject(object), DeleteOutcome::kRemoved);
    // The record has to be emptied by the deletion. Otherwise both commands would stay enabled and
    // would work with a pointer to an object that no longer exists.
    QVERIFY(!tree->CurrentNodeData());
    QVERIFY(!child->IsCommandEnabled(ID_EDIT_DELETE));
    QVERIFY(!child->IsCommandEnabled(ID_EDIT_PROPERTIES));
}

void DocumentCommandsTest::deletingTheLastOfAListRemovesItsNode() {
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, Small());
    QVERIFY(child);
    CTracksmithDoc& doc = child->Document();
    CSTEdView* tree = child->TreeView();
    const MapViewCore& map = child->MapView()->Core();
    // The take-off (list 1) is its list's only object; the approach of the
    // same slot keeps the slot.
    TrafficObject* takeoff = ObjectAt(doc, 1, 0);
    tree->setCurrentIndex(tree->IndexOf(takeoff));
    QCOMPARE(map.Objects().at(static_cast<std::size_t>(map.State().selectionIndex)), takeoff);
    HintLog log;
    doc.AddObserver(&log);
    QCOMPARE(tree->DeleteObject(takeoff), DeleteOutcome::kRemoved);
    doc.RemoveObserver(&log);
    QCOMPARE(tree->model()->rowCount(Node(*tree)), 3);
    QVERIFY(!tree->IndexOf(ListNode{1}).isValid());
    // The tree closes the gap: row 1 was the take-off's list and now holds the statics.
    QCOMPARE(NodeText(Node(*tree, 1)), QString("Statics"));
    // The node the view selected in its place was announced by the tree, and
    // the map followed it.
    QVERIFY(tree->currentIndex().isValid());
    QVERIFY(tree->selectionModel()->isSelected(tree->currentIndex()));
    QVERIFY(!log.hints.isEmpty());
    const HintLog::Entry& last = log.hints.last();
    QCOMPARE(last.hint, static_cast<int>(HINT_SELECT_OBJECT));
    QCOMPARE(last.sender, static_cast<DocumentObserver*>(tree));
    // The last hint must name the node that the tree reports as current, so that views following
    // the hints end up where the tree is.
    QCOMPARE(last.object, ToHintObject(*tree->CurrentNodeData()));
    QCOMPARE(tree->IndexOf(last.object), tree->currentIndex());
    TrafficObject* selected = HintTrafficObject(last.object);
    const int index = map.State().selectionIndex;
    // Covers both kinds of node that may have taken the removed one's place: for an object the map
    // has to select the same one, and for a list or the airport both sides are null.
    QCOMPARE(index >= 0 ? map.Objects().at(static_cast<std::size_t>(index)) : nullptr, selected);
}

void DocumentCommandsTest::deletingTheLastObjectOfTheFile_data() {
    QTest::addColumn<PromptAnswer>("answer");
    QTest::newRow("Yes deletes the file") << PromptAnswer::kYes;
    QTest::newRow("No keeps it") << PromptAnswer::kNo;
}

void DocumentCommandsTest::deletingTheLastObjectOfTheFile() {
    QFETCH(PromptAnswer, answer);
    samples::AirportDescription description = SmallDescription();
    // Without runways and ground tracks a single static is left. Its list is row 0 of the tree,
    // and deleting it would leave the file empty.
    description.runways.clear();
    description.groundTracks = 0;
    description.statics = 1;
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    QPointer<CChildFrame> child = Open(*frame, samples::GenerateAirport(description), "ONE.st");
    QVERIFY(child);
    CSTEdView* tree = child->TreeView();
    tree->setCurrentIndex(Node(*tree, 0, 0));
    // The first answer confirms the deletion of the object, the second decides about the file. The
    // second question is asked because no object would remain.
    prompts_.answers = {PromptAnswer::kYes, answer};
    frame->UpdateCommandUI();
    frame->Action(ID_EDIT_DELETE)->trigger();
    QTRY_COMPARE(prompts_.asked.size(), 2);
    QCOMPARE(prompts_.Texts(),
             QStringList({DocText(IDS_CONFIRM_DELETE_OBJECT), DocText(IDS_CONFIRM_EMPTY_FILE)}));
    QCOMPARE(prompts_.asked[1].buttons, PromptButtons::kYesNo);
    QCOMPARE(prompts_.asked[1].icon, PromptIcon::kQuestion);
    if (answer == PromptAnswer::kNo) {
        QVERIFY(QFile::exists(Path("ONE.st")));
        // Gives a close that was posted by mistake the time to run, so that the check for the
        // window means something.
        QTest::qWait(20);
        QVERIFY(child);
        // A No to the second question also keeps the object, although its own deletion was
        // confirmed with Yes.
        QCOMPARE(child->Document().TotalCount(), 1);
        QCOMPARE(tree->model()->rowCount(Node(*tree, 0)), 1);
        return;
    }
    // Closed without a save prompt, and the file is gone.
    QTRY_VERIFY(child.isNull());
    QCOMPARE(prompts_.asked.size(), 2);
    QVERIFY(!QFile::exists(Path("ONE.st")));
    QVERIFY(frame->ChildFrames().isEmpty());
}

void DocumentCommandsTest::deleteIlsTracks() {
    // Two runways and the ground slot: the second runway's only approach, the
    // first runway's approach and the ground track are generated. Removing
    // the second runway's approach removes its slot, moving the ground slot
    // down, and every generated track is still visited.
    samples::AirportDescription description = SmallDescription();
    // Each slot takes two lists: 0 and 1 for the first runway, 2 and 3 for the second, 4 and 5 for
    // the ground slot with the statics in 4. Once the second runway's slot is removed, the statics
    // are in list 2.
    description.runways = {{4, 3, 1, 1}, {22, 1, 1, 0}};
    const samples::GeneratedAirport airport = samples::GenerateAirport(description);
    std::vector<std::size_t> generated;
    for (std::size_t i = 0; i < airport.objects.size(); ++i) {
        const samples::GeneratedObject& o = airport.objects[i];
        if ((o.list == 0 || o.list == 2 || o.kind == samples::GeneratedKind::kGround)) {
            generated.push_back(i);
        }
    }
    // Makes sure that the generator gave the three tracks the test is built on before their marks
    // are written.
    QCOMPARE(generated.size(), std::size_t{3});

    WatchingPrompts prompts;
    auto frame = MakeFrame(prompts);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, airport, "LIPZ.st", generated);
    QVERIFY(child);
    CTracksmithDoc& doc = child->Document();
    QCOMPARE(doc.GeneratedCount(), 3);
    CSTEdView* tree = child->TreeView();
    const MapViewCore& map = child->MapView()->Core();
    // Each question comes with the track selected in both views.
    QList<bool> selectedInBoth;
    prompts.onAsk = [&]() {
        const std::optional<SelectionTarget>& node = tree->CurrentNodeData();
        const int index = map.State().selectionIndex;
        // get_if gives null when the current node is the airport or a list. Such a question is
        // then recorded as false, and the comparison after the run fails.
        TrafficObject* const* selected = node ? std::get_if<TrafficObject*>(&*node) : nullptr;
        TrafficObject* object = selected != nullptr ? *selected : nullptr;
        selectedInBoth.append(object != nullptr && doc.IsGenerated(*object) && index >= 0 &&
                              map.Objects().at(static_cast<std::size_t>(index)) == object);
    };
    frame->UpdateCommandUI();
    QAction* deleteIls = frame->Action(ID_EDIT_DELETE_ILS);
    QVERIFY(deleteIls->isEnabled());
    deleteIls->trigger();

    // The whole run is over when trigger returns, so nothing is awaited here. Each of the three
    // tracks has had its own question, and WatchingPrompts, with no answers queued, said Yes to
    // each.
    QCOMPARE(prompts.texts, QStringList(3, DocText(IDS_CONFIRM_DELETE_OBJECT)));
    QCOMPARE(selectedInBoth, QList<bool>(3, true));
    QCOMPARE(doc.GeneratedCount(), 0);
    // Seven objects less the three generated ones: two approaches and the ground track are gone.
    QCOMPARE(doc.TotalCount(), 4);  // the take-off and the three statics
    QCOMPARE(doc.Count(1), std::uint16_t{1});
    QCOMPARE(doc.Count(2), std::uint16_t{3});  // the statics moved down a slot
    QCOMPARE(doc.Count(4), std::uint16_t{0});
    // The tree: the take-off's list and the statics.
    QCOMPARE(tree->model()->rowCount(Node(*tree)), 2);
    QCOMPARE(tree->model()->rowCount(Node(*tree, 1)), 3);
    frame->UpdateCommandUI();
    QVERIFY(!deleteIls->isEnabled());
}

void DocumentCommandsTest::deleteIlsEnabled_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("enabled");
    // The command needs a mixture: it is enabled while some objects of the file are generated and
    // others are not.
    QTest::newRow("none generated") << "none" << false;
    QTest::newRow("some generated") << "some" << true;
    QTest::newRow("all generated") << "all" << false;
}

void DocumentCommandsTest::deleteIlsEnabled() {
    QFETCH(QString, which);
    QFETCH(bool, enabled);
    const samples::GeneratedAirport airport = Small();
    std::vector<std::size_t> generated;
    for (std::size_t i = 0; i < airport.objects.size(); ++i) {
        // For "some" the first object alone is marked, and "none" leaves the list empty.
        if (which == "all" || (which == "some" && i == 0)) {
            generated.push_back(i);
        }
    }
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, airport, "LIPZ.st", generated);
    QVERIFY(child);
    frame->UpdateCommandUI();
    QCOMPARE(frame->Action(ID_EDIT_DELETE_ILS)->isEnabled(), enabled);
}

void DocumentCommandsTest::readAreasOfTheCurrentDirectory() {
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, Small());
    QVERIFY(child);
    // The frame made FS98's ORB\Common current; its file name's case does not
    // matter, and it is read again at each call.
    QVERIFY(child->ReadAreas().empty());
    // The stream is a temporary, destroyed at the end of the statement, so the file is complete
    // and closed before ReadAreas looks for it.
    std::ofstream(fs::current_path() / "AREAS.cfg") << "[Region1]\nName=Europe\nArea1=Alpha\n";
    const std::vector<AreaRegion> regions = child->ReadAreas();
    QCOMPARE(regions.size(), std::size_t{1});
    QCOMPARE(regions[0].areas.at(0).name, std::string("Alpha"));
    // The first area of region 1 has the code 257; a second one would have 258.
    QCOMPARE(regions[0].areas.at(0).code, AreaCode{257});
    QCOMPARE(child->InternalMode(), InternalMode());
}

void DocumentCommandsTest::targetFsIsTheRealDialog() {
    // The application object makes its own frame here instead of MakeFrame. It is not given the
    // recording dialogs, so the command opens a real modal window.
    CTracksmithApp app(settings_.get(), registry_.get(), &prompts_);
    QVERIFY(app.InitInstance({}));
    CMainFrame* frame = app.MainFrame();
    QCOMPARE(frame->Simulators().targetSimulator, 1);
    frame->UpdateCommandUI();
    QAction* target = frame->Action(ID_OPTIONS_TARGET_FS);
    QVERIFY(target->isEnabled());
    WithModal([target]() { target->trigger(); },
              [](QWidget* modal) {
                  QCOMPARE(modal->windowTitle(), QString("Aerolane Editor - Target FS Version"));
                  // The radio button is looked up by its object name, which is the control's
                  // number written as text.
                  auto* fs2000 = modal->findChild<QRadioButton*>(QString::number(1037));
                  QVERIFY(fs2000);
                  fs2000->setChecked(true);
                  qobject_cast<QDialog*>(modal)->accept();
              });
    // Applied at once: stored, and the other simulator's folder is current.
    QCOMPARE(frame->Simulators().targetSimulator, 2);
    // The choice has to reach the frame, the stored settings and the process's current directory,
    // so all three are compared.
    QCOMPARE(settings_->value("Preferences/TargetFS").toInt(), 2);
    QVERIFY(QDir::currentPath().endsWith("FS2000/Orb/common"));
}

void DocumentCommandsTest::aboutShowsItsDialog() {
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    QString title;
    WithModal([&frame]() { frame->Action(ID_APP_ABOUT)->trigger(); },
              [&title](QWidget* modal) {
                  // The title is copied while the dialog is open, because the window must not be
                  // used after the command has returned.
                  title = modal->windowTitle();
                  qobject_cast<QDialog*>(modal)->accept();
              });
    QCOMPARE(title, QString("Aerolane Editor"));
}

void DocumentCommandsTest::objectMenuOfTheQtSeam_data() {
    QTest::addColumn<ObjectKind>("kind");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<int>("chosen");
    // Properties has the id 32794 for tracks and 32795 for statics, while saving raw data is 32793
    // for both. An empty pick closes the menu with Escape, and the answer is then 0.
    QTest::newRow("static, properties") << ObjectKind::kStatic << "&Properties..." << 32795;
    QTest::newRow("ground, raw data") << ObjectKind::kGround << "&Save raw track data..." << 32793;
    QTest::newRow("approach, properties") << ObjectKind::kApproach << "&Properties..." << 32794;
    QTest::newRow("take-off, nothing") << ObjectKind::kTakeoff << "" << 0;
}

void DocumentCommandsTest::objectMenuOfTheQtSeam() {
    QFETCH(ObjectKind, kind);
    QFETCH(QString, pick);
    QFETCH(int, chosen);
    // Menu 110 as a whole.
    const std::unique_ptr<QMenu> menu = CreateObjectMenu();
    // Each submenu gives a line with its title and then indented lines with text and id, so one
    // comparison covers the wording, order, separators and ids.
    QStringList layout;
    for (const QAction* sub : menu->actions()) {
        layout.append(sub->text() + " >");
        for (const QAction* item : sub->menu()->actions()) {
            layout.append(item->isSeparator()
                              ? QString("  -")
                              : QString("  %1 %2").arg(item->text()).arg(item->data().toInt()));
        }
    }
    QCOMPARE(layout, QStringList({"Track >", "  &Save raw track data... 32793", "  -",
                                  "  &Properties... 32794", "Static >", "  &Save raw data... 32793",
                                  "  -", "  &Properties... 32795"}));

    // Shown and answered as the user would.
    QWidget owner;
    owner.show();
    QString title;
    QTimer timer;
    // ChooseFromObjectMenu does not return while the popup is open, so the answer comes from a
    // timer. Ticks that find no popup yet do nothing and leave the timer running.
    connect(&timer, &QTimer::timeout, [&]() {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) {
            return;
        }
        // Stopped before any key is sent, so that a later tick cannot answer a second time.
        timer.stop();
        title = popup->title();
        for (QAction* item : popup->actions()) {
            if (!pick.isEmpty() && item->text() == pick) {
                popup->setActiveAction(item);
                QTest::keyClick(popup, Qt::Key_Return);
                return;
            }
        }
        // Reached for an empty pick, and also when no item has the wanted text: the popup is
        // closed either way, and the test fails on the id instead of waiting without end.
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    timer.start(20);
    QtDocumentDialogs dialogs;
    QCOMPARE(dialogs.ChooseFromObjectMenu(&owner, kind, QPoint(20, 20)), chosen);
    // Approaches, take-offs and ground tracks share the Track submenu; statics have their own.
    QCOMPARE(title, QString(kind == ObjectKind::kStatic ? "Static" : "Track"));
}

void DocumentCommandsTest::rawDataFileDialog() {
    const QString current = QDir::currentPath();
    // A file dialog may change the current directory. Starting from a known folder lets the test
    // show below that asking for a path leaves it alone.
    QDir::setCurrent(dir_->path());
    QtDocumentDialogs dialogs;
    // Starts with a text, so that an empty result can come only from the cancelled dialog.
    QString answer = "not asked";
    WithModal([&]() { answer = dialogs.AskRawDataPath(nullptr); },
              [](QWidget* modal) {
                  auto* dialog = qobject_cast<QFileDialog*>(modal);
                  QVERIFY(dialog);
                  QCOMPARE(dialog->nameFilters(), QStringList{"Raw data files (*.RTR)"});
                  QCOMPARE(dialog->defaultSuffix(), QString("RTR"));
                  QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
                  // With this option the dialog itself does not ask before an existing file is
                  // chosen.
                  QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
                  dialog->reject();
              });
    QVERIFY(answer.isEmpty());
    QCOMPARE(QDir::currentPath(), dir_->path());
    QDir::setCurrent(current);
}

void DocumentCommandsTest::trackSegmentDialogOfTheQtSeam() {
    QtDocumentDialogs dialogs;
    SegmentForm form{false, kSegmentConstant, 120, false, kSegmentConstant, 900};
    // Starts as true, so that false shows the dialog's own answer to reject.
    bool accepted = true;
    WithModal([&]() { accepted = dialogs.RunSegmentDialog(nullptr, form); },
              [](QWidget* modal) {
                  auto* dialog = qobject_cast<QDialog*>(modal);
                  QVERIFY(dialog);
                  QCOMPARE(dialog->windowTitle(), QString("Aerolane Editor - Track Segment"));
                  dialog->reject();
              });
    QVERIFY(!accepted);
}

// Provides a main function that creates the QApplication and runs the slots. The moc output is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(DocumentCommandsTest)
#include "document_commands_test.moc"
