/*
 * Drives the document's commands (activate, edit properties, delete, remove generated tracks,
 * export raw data) against a recording host and two recording observers. The host plays the user:
 * its fields supply answers, menu choices and paths, and its journal keeps the order of the calls
 * made on it. The observers stand for the tree, which is the sender of most commands, and the map,
 * so the tests can tell who is notified. Files are built in memory with small numeric tags, which
 * identify objects after lists and slots have moved. Only the raw export tests touch the disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "common/tests/test_run_id.h"
#include "tracksmith/document/tests/document_test_support.h"
#include "tracksmith/document/tests/recording_host.h"

namespace aerolane::tracksmith {
namespace {

namespace fs = std::filesystem;
using testing::ExpectConsistent;
using testing::FileBuilder;
using testing::Load;
using testing::RecordingHost;
using testing::RecordingObserver;
using testing::Slot;
using testing::Static;
using testing::TagOf;
using testing::Tags;
using testing::Track;
using Journal = std::vector<std::string>;

// The generated mark sits on top of an ordinary class word, here 2, so one word carries both.
constexpr std::uint16_t kGenerated = OBJ_GENERATED | 0x0002;

// Runway 9 (lists 0, 1) and the ground slot (statics list 2, ground list 3).
std::vector<std::uint8_t> SmallFile() {
    // Five manual objects with tags 1 to 5, at least one in each list, so each kind of target can
    // be reached through a list head.
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    file.Header().runwaySlots[1] = Slot(255);
    file.AddList(0, {Track(1), Track(2)});
    file.AddList(1, {Track(3)});
    file.AddList(2, {Static(4)});
    file.AddList(3, {Track(5)});
    file.Header().flags |= AF_MANUAL_OBJECTS;
    return file.Bytes();
}

// Generated tracks 2, 5 and 7 in three slots; 5 is alone in its slot.
std::vector<std::uint8_t> GeneratedFile() {
    // Slot n owns lists 2n and 2n + 1, so the slots cover lists 0 to 7, and list 3 stays empty.
    // Three of the ten objects are generated, which leaves seven manual ones.
    FileBuilder file;
    AirportHeader& h = file.Header();
    h.runwaySlots[0] = Slot(9);
    h.runwaySlots[1] = Slot(27);
    h.runwaySlots[2] = Slot(18, 1);
    h.runwaySlots[3] = Slot(255);
    file.AddList(0, {Track(1), Track(2, kGenerated), Track(3)});
    file.AddList(1, {Track(4)});
    file.AddList(2, {Track(5, kGenerated)});
    file.AddList(4, {Track(6)});
    file.AddList(5, {Track(7, kGenerated), Track(8)});
    file.AddList(6, {Static(9)});
    file.AddList(7, {Track(10)});
    h.flags |= AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS;
    return file.Bytes();
}

// Starts each test with SmallFile loaded and both observers attached. Tests that need another file
// call DeleteContents and then Open.
class CommandTest : public ::testing::Test {
protected:
    void Open(const std::vector<std::uint8_t>& bytes) {
        // A failed assertion returns from this helper alone, before the observers and the tree
        // sender are set.
        ASSERT_TRUE(Load(doc_, bytes).Opened());
        doc_.AddObserver(&tree_);
        doc_.AddObserver(&map_);
        // The host needs to know which observer acts as the tree, so that removals made through
        // RunTreeDelete carry it as their sender.
        host_.treeSender = &tree_;
    }
    void SetUp() override { Open(SmallFile()); }

    // The hints the map saw, with the tag each named object had (looked up
    // by address: the object may be freed by now).
    std::vector<std::pair<int, std::int32_t>> MapHints() const {
        std::vector<std::pair<int, std::int32_t>> hints;
        for (const auto& [hint, object] : map_.seen) {
            // A removal carries a RemovedObject, whose former address replaces whatever this
            // lookup gave. The address serves as a map key and is not dereferenced. A hint without
            // a noted object gets -1.
            const void* address = HintTrafficObject(object);
            if (const auto* removed = std::get_if<RemovedObject>(&object)) {
                address = removed->formerAddress;
            }
            const auto tag = tags_.find(address);
            hints.emplace_back(hint, tag != tags_.end() ? tag->second : -1);
        }
        return hints;
    }
    // Has to run after the file is loaded and before the command under test: once an object is
    // freed, its tag can no longer be read from it.
    void NoteTags() {
        for (int list = 0; list < kListCount; ++list) {
            for (const TrafficObject* o = doc_.ListHead(list); o != nullptr; o = o->Next()) {
                tags_[o] = TagOf(o->Data());
            }
        }
    }

    CTracksmithDoc doc_;
    RecordingObserver tree_;
    RecordingObserver map_;
    // Built from doc_, so it has to be declared after it: members are initialized in declaration
    // order.
    RecordingHost host_{doc_};
    std::map<const void*, std::int32_t> tags_;
};

TEST_F(CommandTest, ActivateDependsOnTargetAndMode) {
    TrafficObject* approach = doc_.ListHead(0);
    TrafficObject* takeoff = doc_.ListHead(1);
    TrafficObject* statik = doc_.ListHead(2);
    TrafficObject* ground = doc_.ListHead(3);
    // The rows expect menu 0 for approach tracks, 1 for take-off, 2 for ground tracks and 3 for
    // statics.
    const std::string trackMenu = "ChooseFromObjectMenu 0";
    // Mode 0 leads straight to the dialog; mode 1 puts the menu first for objects, while the
    // airport still gets its dialog and a list node does nothing. Choice 0 stands for a menu
    // closed without choosing. The null row casts nullptr so that the target holds an object
    // pointer, not another alternative.
    const struct {
        const char* what;
        SelectionTarget target;
        int mode;
        int choice;
        Journal journal;
    } cases[] = {
        {"root", AirportNode{}, 0, 0, {"RunAirportDialog"}},
        {"root, internal", AirportNode{}, 1, 0, {"RunAirportDialog"}},
        {"list", ListNode{0}, 0, 0, {}},
        {"list, internal", ListNode{3}, 1, 0, {}},
        {"null object", static_cast<TrafficObject*>(nullptr), 1, 0, {}},
        {"track", approach, 0, 0, {"RunObjectDialog track"}},
        {"ground track", ground, 0, 0, {"RunObjectDialog track"}},
        {"static", statik, 0, 0, {"RunObjectDialog static"}},
        {"track menu, nothing chosen", approach, 1, 0, {trackMenu}},
        {"track menu, properties",
         approach,
         1,
         ID_OBJECT_TRACK_PROPERTIES,
         {trackMenu, "RunObjectDialog track"}},
        {"take-off menu, raw data",
         takeoff,
         1,
         ID_OBJECT_SAVE_RAW,
         {"ChooseFromObjectMenu 1", "AskRawDataPath"}},
        {"ground menu", ground, 1, 0, {"ChooseFromObjectMenu 2"}},
        {"static menu, properties",
         statik,
         1,
         ID_OBJECT_STATIC_PROPERTIES,
         {"ChooseFromObjectMenu 3", "RunObjectDialog static"}},
    };
    for (const auto& c : cases) {
        host_.journal.clear();
        host_.internalMode = c.mode;
        host_.menuChoice = c.choice;
        doc_.ActivateTrafficObject(c.target, &tree_, {40, 50});
        EXPECT_EQ(host_.journal, c.journal) << c.what;
    }
    // View and position are those of the last menu shown, which shows that the caller's values
    // reach the host unchanged.
    EXPECT_EQ(host_.menuView, &tree_);
    EXPECT_EQ(host_.menuAt.x, 40);
    EXPECT_EQ(host_.menuAt.y, 50);
}

TEST_F(CommandTest, PropertiesCommandNeverShowsTheMenu) {
    // With this mode ActivateTrafficObject would open the menu, so a journal without a menu entry
    // shows that the mode is ignored here.
    host_.internalMode = 1;
    const struct {
        SelectionTarget target;
        Journal journal;
    } cases[] = {
        {AirportNode{}, {"RunAirportDialog"}},
        {ListNode{2}, {}},
        {doc_.ListHead(2), {"RunObjectDialog static"}},
        {doc_.ListHead(1), {"RunObjectDialog track"}},
    };
    for (const auto& c : cases) {
        host_.journal.clear();
        doc_.EditTrafficObjectProperties(c.target);
        EXPECT_EQ(host_.journal, c.journal);
    }
}

TEST_F(CommandTest, DeleteAsksThenRemoves) {
    // One queued answer for two questions: the first delete is declined, and the second falls back
    // to the host's default, which is yes.
    host_.deleteAnswers = {false};
    TrafficObject* object = doc_.ListHead(0);
    EXPECT_EQ(doc_.DeleteTrafficObject(object, &tree_), DeleteOutcome::kDeclined);
    EXPECT_EQ(Tags(doc_, 0), (std::vector<std::int32_t>{1, 2}));
    // Declining must leave no trace: the list is intact and no view has been told.
    EXPECT_TRUE(map_.seen.empty());

    EXPECT_EQ(doc_.DeleteTrafficObject(object, &tree_), DeleteOutcome::kRemoved);
    EXPECT_EQ(Tags(doc_, 0), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(host_.journal, (Journal{"ConfirmDeleteObject", "ConfirmDeleteObject"}));
    ASSERT_EQ(map_.seen.size(), 1U);
    EXPECT_EQ(map_.seen[0].first, HINT_OBJECT_REMOVED);
    EXPECT_TRUE(tree_.seen.empty());  // the sender updates itself
    ExpectConsistent(doc_);
}

TEST_F(CommandTest, DeleteRefusedByTheDocumentFails) {
    // The second object lies beyond the lowered count. The document refuses it, and the command
    // reports kFailed, which callers can tell from a user's No.
    doc_.Header().counts[0] = 1;  // the list holds two
    EXPECT_EQ(doc_.DeleteTrafficObject(doc_.ListHead(0)->Next(), &tree_), DeleteOutcome::kFailed);
    EXPECT_EQ(doc_.DeleteTrafficObject(nullptr, &tree_), DeleteOutcome::kFailed);
}

// Deleting the last object takes two questions. Yes to both gives kEmptied and closes the window;
// No to the second gives kDeclined, the same as a No to the first.
TEST(DeleteLastObject, EmptiesOnlyWithBothYes) {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    file.AddList(0, {Track(1)});
    for (const bool emptyAnswer : {false, true}) {
        CTracksmithDoc doc;
        ASSERT_TRUE(Load(doc, file.Bytes()).Opened());
        RecordingHost host(doc);
        host.emptyAnswer = emptyAnswer;
        EXPECT_EQ(doc.DeleteTrafficObject(doc.ListHead(0), nullptr),
                  emptyAnswer ? DeleteOutcome::kEmptied : DeleteOutcome::kDeclined);
        Journal expected = {"ConfirmDeleteObject", "ConfirmEmptyingFile"};
        if (emptyAnswer) {
            expected.emplace_back("DeleteFileAndCloseWindow");
        }
        EXPECT_EQ(host.journal, expected);
        EXPECT_NE(doc.ListHead(0), nullptr);  // stays until the document goes
    }
}

TEST_F(CommandTest, DeleteIlsTracksRemovesEveryGeneratedTrackAcrossSlotMoves) {
    // SetUp has already loaded SmallFile, which has to go before the other file is opened.
    doc_.DeleteContents();
    Open(GeneratedFile());
    NoteTags();
    doc_.RemoveGeneratedTracks();

    // Each removal goes through the tree's own delete, and the question is asked inside it, hence
    // the pairs.
    EXPECT_EQ(host_.journal,
              (Journal{"RunTreeDelete", "ConfirmDeleteObject", "RunTreeDelete",
                       "ConfirmDeleteObject", "RunTreeDelete", "ConfirmDeleteObject"}));
    // Each selected in the views before its question.
    const std::vector<std::pair<int, std::int32_t>> expected = {
        {HINT_SELECT_OBJECT, 2},  {HINT_OBJECT_REMOVED, 2}, {HINT_SELECT_OBJECT, 5},
        {HINT_OBJECT_REMOVED, 5}, {HINT_SELECT_OBJECT, 7},  {HINT_OBJECT_REMOVED, 7}};
    EXPECT_EQ(MapHints(), expected);
    EXPECT_EQ(tree_.seen.size(), 3U);  // the selections; removals are its own

    // Removing 5 empties slot 1, so runway 18 moves from lists 4 and 5 to 2 and 3, and the ground
    // slot from 6 and 7 to 4 and 5. Track 7 is then found in list 3, where 8 remains. The vacated
    // last slot reads 0.
    const AirportHeader& h = doc_.Header();
    EXPECT_EQ(h.runwaySlots[0], Slot(9));
    EXPECT_EQ(h.runwaySlots[1], Slot(18, 1));
    EXPECT_EQ(h.runwaySlots[2], Slot(255));
    EXPECT_EQ(h.runwaySlots[3], 0);
    EXPECT_EQ(Tags(doc_, 0), (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(Tags(doc_, 1), (std::vector<std::int32_t>{4}));
    EXPECT_EQ(Tags(doc_, 2), (std::vector<std::int32_t>{6}));
    EXPECT_EQ(Tags(doc_, 3), (std::vector<std::int32_t>{8}));
    EXPECT_EQ(Tags(doc_, 4), (std::vector<std::int32_t>{9}));
    EXPECT_EQ(Tags(doc_, 5), (std::vector<std::int32_t>{10}));
    ExpectConsistent(doc_);
    EXPECT_EQ(doc_.GeneratedCount(), 0);
    EXPECT_EQ(doc_.ManualCount(), 7);
    EXPECT_EQ(h.flags & (AF_GENERATED_OBJECTS | AF_MANUAL_OBJECTS), AF_MANUAL_OBJECTS);
}

TEST_F(CommandTest, DeleteIlsTracksAsksAboutAKeptTrackOnce) {
    // Answers are used in the order 2, 5, 7. With {true, false, true}, 2 and 7 go and 5 stays.
    // With {false, true, false}, removing 5 shifts the slots while 2 is already kept, and 2 must
    // not come up again.
    const struct {
        std::deque<bool> answers;
        std::vector<std::int32_t> left;
    } cases[] = {
        {{true, false, true}, {5}},
        {{false, false, false}, {2, 5, 7}},
        {{false, true, false}, {2, 7}},
    };
    for (const auto& c : cases) {
        doc_.DeleteContents();
        // The recorders belong to the fixture and would otherwise carry entries from one row to
        // the next.
        map_.seen.clear();
        host_.journal.clear();
        Open(GeneratedFile());
        host_.deleteAnswers = c.answers;
        doc_.RemoveGeneratedTracks();
        // Exactly three questions, one for each generated track, whether it was kept or removed.
        EXPECT_EQ(std::count(host_.journal.begin(), host_.journal.end(), "ConfirmDeleteObject"), 3);
        std::vector<std::int32_t> left;
        for (int list = 0; list < kListCount; ++list) {
            for (const TrafficObject* o = doc_.ListHead(list); o != nullptr; o = o->Next()) {
                if (doc_.IsGenerated(*o)) {
                    left.push_back(TagOf(o->Data()));
                }
            }
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(doc_.GeneratedCount(), static_cast<int>(c.left.size()));
        ExpectConsistent(doc_);
    }
}

TEST_F(CommandTest, DeleteIlsTracksWalksAgainWhenASlotMovesBehindTheWalk) {
    // Removing 2 empties runway 27's slot while the walk is in list 2; runway
    // 18's lists move down to 2 and 3, so the generated 3 now lies in the
    // list the walk has just left.
    FileBuilder file;
    AirportHeader& h = file.Header();
    h.runwaySlots[0] = Slot(9);
    h.runwaySlots[1] = Slot(27);
    h.runwaySlots[2] = Slot(18);
    file.AddList(0, {Track(1)});
    file.AddList(2, {Track(2, kGenerated)});
    file.AddList(4, {Track(3, kGenerated)});
    file.AddList(5, {Track(4)});
    h.flags |= AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS;
    doc_.DeleteContents();
    Open(file.Bytes());

    doc_.RemoveGeneratedTracks();

    // Track 3 is reached by a further pass. Two questions for two tracks show that this pass does
    // not ask about anything twice.
    EXPECT_EQ(std::count(host_.journal.begin(), host_.journal.end(), "ConfirmDeleteObject"), 2);
    EXPECT_EQ(doc_.GeneratedCount(), 0);
    EXPECT_EQ(Tags(doc_, 0), (std::vector<std::int32_t>{1}));
    // Runway 18 now owns lists 2 and 3. List 2 is empty, but track 4 in list 3 keeps the slot in
    // use.
    EXPECT_EQ(Tags(doc_, 2), std::vector<std::int32_t>{});
    EXPECT_EQ(Tags(doc_, 3), (std::vector<std::int32_t>{4}));
    ExpectConsistent(doc_);
}

// Here the generated track is also the last object. It stays in its list whatever the answer, so
// the command has to stop on the outcome: waiting for the generated count to reach zero would
// never end.
TEST(DeleteIlsTracks, TheLastObjectEndsTheCommand) {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    file.AddList(0, {Track(1, kGenerated)});
    for (const bool emptyAnswer : {true, false}) {
        CTracksmithDoc doc;
        ASSERT_TRUE(Load(doc, file.Bytes()).Opened());
        RecordingHost host(doc);
        host.emptyAnswer = emptyAnswer;
        doc.RemoveGeneratedTracks();
        Journal expected = {"RunTreeDelete", "ConfirmDeleteObject", "ConfirmEmptyingFile"};
        if (emptyAnswer) {
            expected.emplace_back("DeleteFileAndCloseWindow");
        }
        EXPECT_EQ(host.journal, expected);
        EXPECT_NE(doc.ListHead(0), nullptr);
    }
}

TEST(DeleteIlsTracks, EndsEvenWhenTheHostClaimsARemovalItDidNotMake) {
    // Reports success without touching the document or asking, so the generated tracks stay where
    // they are.
    struct LyingHost : RecordingHost {
        using RecordingHost::RecordingHost;
        DeleteOutcome RunTreeDelete(TrafficObject* object) override {
            treeDeleted.push_back(object);
            return DeleteOutcome::kRemoved;
        }
    };
    CTracksmithDoc doc;
    ASSERT_TRUE(Load(doc, GeneratedFile()).Opened());
    LyingHost host(doc);
    doc.RemoveGeneratedTracks();
    // One attempt for each of the three tracks: a track that is still there after a reported
    // removal is not tried again.
    EXPECT_EQ(host.treeDeleted.size(), 3U);
}

TEST(DeleteIlsTracks, NothingCountsAsGeneratedWithSpecialIds) {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    file.Header().flags |= AF_SPECIAL_IDS;
    // Both words have their top bit set, which in the special form belongs to the class code:
    // 0x9004 is code 9 with 4 below it. The empty journal shows that the host is not even asked.
    file.AddList(0, {Track(1, 0x9004), Track(2, 0xF000)});
    CTracksmithDoc doc;
    ASSERT_TRUE(Load(doc, file.Bytes()).Opened());
    RecordingHost host(doc);
    doc.RemoveGeneratedTracks();
    EXPECT_TRUE(host.journal.empty());
    EXPECT_EQ(Tags(doc, 0), (std::vector<std::int32_t>{1, 2}));
}

// Adds a temporary folder to the loaded SmallFile. The base SetUp has to be called explicitly,
// because this override replaces it.
class RawExportTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        folder_ = fs::temp_directory_path() /
                  ("tracksmith_raw_" + aerolane::testing::TestRunId() + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::vector<std::uint8_t> Slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder_;
};

TEST_F(RawExportTest, WritesTheHeadAndTheData) {
    const fs::path path = folder_ / "track.RTR";
    {
        // The block closes the old file before the export starts. Its 4096 bytes would show in the
        // size check if a tail survived.
        std::ofstream old(path, std::ios::binary);
        old << std::string(4096, 'x');  // replaced, not overwritten in place
    }
    host_.rawPath = path;
    TrafficObject* track = doc_.ListHead(0)->Next();
    ASSERT_TRUE(doc_.SaveRawData(*track));
    const std::vector<std::uint8_t> bytes = Slurp(path);
    // The head takes 32 bytes and is little-endian: slot entry at 0, position in the list at 4 (1
    // for the second track), duration at 8, data size at 16.
    ASSERT_EQ(bytes.size(), 32 + track->DataSize());
    EXPECT_EQ(LoadLEUnchecked<std::uint16_t>(bytes.data()), Slot(9));
    EXPECT_EQ(LoadLEUnchecked<std::uint32_t>(bytes.data() + 4), 1U);
    EXPECT_EQ(LoadLEUnchecked<std::int32_t>(bytes.data() + 8), 0);  // never drawn
    EXPECT_EQ(LoadLEUnchecked<std::uint32_t>(bytes.data() + 16), track->DataSize());
    EXPECT_TRUE(std::equal(track->Data().begin(), track->Data().end(), bytes.begin() + 32));
    EXPECT_EQ(host_.journal, (Journal{"AskRawDataPath"}));
    // Exporting reads the object and does not count as an edit.
    EXPECT_FALSE(doc_.IsModified());

    // 98304 is 0x18000, which needs more than 16 bits: a field cut to 16 bits would read back as
    // 32768. The second export also replaces the first at the same path.
    track->SetDuration(98304);
    ASSERT_TRUE(doc_.SaveRawData(*track));
    EXPECT_EQ(LoadLEUnchecked<std::int32_t>(Slurp(path).data() + 8), 98304);
}

TEST_F(RawExportTest, StaticMenuFirstItemExports) {
    // Reaches the export through the menu, not through SaveRawData, and with a static, to show
    // that the item works for this kind too.
    host_.internalMode = 1;
    host_.menuChoice = ID_OBJECT_SAVE_RAW;
    host_.rawPath = folder_ / "static.RTR";
    const TrafficObject* statik = doc_.ListHead(2);
    doc_.ActivateTrafficObject(doc_.ListHead(2), &tree_, {});
    EXPECT_EQ(Slurp(folder_ / "static.RTR").size(), 32 + statik->DataSize());
}

TEST_F(RawExportTest, AFileThatCannotBeWrittenIsReported) {
    // The export does not create the parent folder. The report names the file without its path,
    // and the reason is passed on separately.
    host_.rawPath = folder_ / "missing" / "track.RTR";
    EXPECT_FALSE(doc_.SaveRawData(*doc_.ListHead(0)));
    EXPECT_EQ(host_.journal, (Journal{"AskRawDataPath", "ReportRawDataFailed track.RTR"}));
    EXPECT_FALSE(host_.failureReason.empty());
    EXPECT_FALSE(fs::exists(*host_.rawPath));
}

TEST_F(RawExportTest, CancelWritesNothing) {
    // No path has been set, which the host returns as a cancelled dialog. The result is false as
    // for a failure, but nothing is reported.
    EXPECT_FALSE(doc_.SaveRawData(*doc_.ListHead(0)));
    EXPECT_EQ(host_.journal, (Journal{"AskRawDataPath"}));
    EXPECT_TRUE(fs::is_empty(folder_));
}

// No host is attached, so there is nobody to ask. Commands with a result report failure, and
// RemoveGeneratedTracks sends no selection hint either.
TEST(CommandsWithoutHost, DoNothing) {
    CTracksmithDoc doc;
    ASSERT_TRUE(Load(doc, GeneratedFile()).Opened());
    RecordingObserver view;
    doc.AddObserver(&view);
    doc.ActivateTrafficObject(doc.ListHead(0), nullptr, {});
    doc.ActivateTrafficObject(AirportNode{}, nullptr, {});
    doc.EditTrafficObjectProperties(doc.ListHead(0));
    EXPECT_EQ(doc.DeleteTrafficObject(doc.ListHead(0), nullptr), DeleteOutcome::kFailed);
    doc.RemoveGeneratedTracks();
    EXPECT_FALSE(doc.SaveRawData(*doc.ListHead(0)));
    EXPECT_TRUE(view.seen.empty());
    EXPECT_EQ(doc.GeneratedCount(), 3);
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
}  // namespace aerolane::tracksmith
