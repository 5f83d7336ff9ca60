/*
 * Checks the document's own bookkeeping when objects are removed, edited or recounted, and how it
 * tells its views. Removal has to keep lists, ordinals, slots, counters and header flags in step,
 * so many tests end with ExpectConsistent after comparing tags. Two observers show that a sender
 * is left out of its own notification. Others cover the special class word form, the flags written
 * on saving, the raw export image and the names of lists. Several tables run their rows on one
 * document, so each row builds on the state left by the one before.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tracksmith/document/document_strings.h"
#include "tracksmith/document/tests/document_test_support.h"

namespace aerolane::tracksmith {
namespace {

using testing::ExpectConsistent;
using testing::FileBuilder;
using testing::Load;
using testing::RecordingObserver;
using testing::Slot;
using testing::Static;
using testing::Tags;
using testing::Track;

// With the mark cleared the word reads 0x0002, which the editing test expects.
constexpr std::uint16_t kGenerated = OBJ_GENERATED | 0x0002;

// Slots: 0 = runway 9 (lists 0, 1), 1 = runway 27 (list 2 only), 2 = ground
// (statics list 4, ground list 5).
std::vector<std::uint8_t> ThreeSlotFile() {
    // Objects 2 and 6 are generated and the other six are manual. Track 6 is alone in its slot, so
    // removing it empties the slot.
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    file.Header().runwaySlots[1] = Slot(27, 1);
    file.Header().runwaySlots[2] = Slot(255);
    file.AddList(0, {Track(1), Track(2, kGenerated), Track(3), Track(4)});
    file.AddList(1, {Track(5)});
    file.AddList(2, {Track(6, kGenerated)});
    file.AddList(4, {Static(7)});
    file.AddList(5, {Track(8)});
    file.Header().flags |= AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS;
    return file.Bytes();
}

// The observers are told apart by role: tests pass tree_ as the sender and read what reached map_.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Load(doc_, ThreeSlotFile()).Opened());
        doc_.AddObserver(&tree_);
        doc_.AddObserver(&map_);
    }
    CTracksmithDoc doc_;
    RecordingObserver tree_;
    RecordingObserver map_;
};

TEST_F(DocumentTest, RemovingTheOnlyObjectOfASlotMovesLaterSlotsDown) {
    // Track 6 is the single object of slot 1. The ground slot moves down from 2 to 1, taking its
    // statics from list 4 to 2 and its track from list 5 to 3.
    TrafficObject* lone = doc_.ListHead(2);
    ASSERT_TRUE(doc_.RemoveTrafficObject(lone, &tree_));

    const AirportHeader& h = doc_.Header();
    EXPECT_EQ(h.runwaySlots[0], Slot(9));
    EXPECT_EQ(h.runwaySlots[1], Slot(255));
    EXPECT_EQ(h.runwaySlots[2], 0);
    EXPECT_EQ(h.runwaySlots[15], 0);
    EXPECT_EQ(Tags(doc_, 2), std::vector<std::int32_t>{7});
    EXPECT_EQ(Tags(doc_, 3), std::vector<std::int32_t>{8});
    EXPECT_EQ(doc_.ListHead(4), nullptr);
    EXPECT_EQ(doc_.ListHead(5), nullptr);
    // The objects carry their own slot entry and list index, and their kind is derived from both.
    // They have to move along with the lists.
    EXPECT_EQ(ObjectKindOf(doc_.ListHead(2)->SlotEntry(), doc_.ListHead(2)->ListIndex()),
              ObjectKind::kStatic);
    ExpectConsistent(doc_);
    // Track 2 is the generated object that remains, so the flag must stay set.
    EXPECT_EQ(doc_.GeneratedCount(), 1);
    EXPECT_TRUE(h.flags & AF_GENERATED_OBJECTS);
}

TEST(DocumentSlots, RemovingTheOnlyObjectOfTheLastSlotClearsIt) {
    FileBuilder file;
    // Fills all the slots, so the last one has no successor to take its place and has to be
    // cleared.
    for (int slot = 0; slot < kRunwaySlotCount; ++slot) {
        file.Header().runwaySlots[slot] = Slot(slot + 1);
    }
    file.AddList(0, {Track(1)});
    file.AddList(31, {Track(2)});
    CTracksmithDoc doc;
    ASSERT_TRUE(Load(doc, file.Bytes()).Opened());
    ASSERT_TRUE(doc.RemoveTrafficObject(doc.ListHead(31), nullptr));
    // Slots 1 to 14 were loaded without objects and still keep their entries: only the slot that
    // the removal emptied is given up.
    EXPECT_EQ(doc.Header().runwaySlots[14], Slot(15));
    EXPECT_EQ(doc.Header().runwaySlots[15], 0);
    EXPECT_EQ(doc.TotalCount(), 1);
    ExpectConsistent(doc);
}

TEST_F(DocumentTest, RemovingFromTheMiddleRenumbersTheOrdinalsBehind) {
    TrafficObject* second = doc_.ListHead(0)->Next();
    ASSERT_TRUE(doc_.RemoveTrafficObject(second, &tree_));
    EXPECT_EQ(Tags(doc_, 0), (std::vector<std::int32_t>{1, 3, 4}));
    ExpectConsistent(doc_);
    EXPECT_TRUE(doc_.IsModified());
    ASSERT_EQ(map_.seen.size(), 1U);
    EXPECT_EQ(map_.seen[0].first, HINT_OBJECT_REMOVED);
    // The object is gone by now. The hint carries its former address, which a view can compare but
    // must not follow.
    EXPECT_TRUE(std::get<RemovedObject>(map_.seen[0].second).Is(second));
    EXPECT_TRUE(tree_.seen.empty()) << "the sender is not told";
}

TEST_F(DocumentTest, RemovalKeepsTheCountersAndFlags) {
    struct Case {
        int list;
        int position;
        int generated;
        int manual;
        std::uint32_t flags;
    };
    // One after the other on the same document.
    const Case cases[] = {
        {0, 1, 1, 6, AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS},  // a generated one
        {2, 0, 0, 6, AF_MANUAL_OBJECTS},                         // the last generated one
        {0, 0, 0, 5, AF_MANUAL_OBJECTS},
    };
    for (const Case& c : cases) {
        TrafficObject* object = doc_.ListHead(c.list);
        for (int i = 0; i < c.position; ++i) {
            object = object->Next();
        }
        ASSERT_TRUE(doc_.RemoveTrafficObject(object, nullptr));
        EXPECT_EQ(doc_.GeneratedCount(), c.generated);
        EXPECT_EQ(doc_.ManualCount(), c.manual);
        EXPECT_EQ(doc_.Header().flags & (AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS), c.flags);
        ExpectConsistent(doc_);
    }
}

TEST_F(DocumentTest, RemovalRefusesWhenTheCountsDisagreeWithTheList) {
    // The third object lies beyond the lowered count of 2. Removal has to refuse before it changes
    // anything: the list stays whole, the document unmodified and the views untold.
    doc_.Header().counts[0] = 2;  // the list holds 4
    TrafficObject* third = doc_.ListHead(0)->Next()->Next();
    EXPECT_FALSE(doc_.RemoveTrafficObject(third, nullptr));
    EXPECT_EQ(Tags(doc_, 0).size(), 4U);
    EXPECT_FALSE(doc_.IsModified());
    EXPECT_TRUE(map_.seen.empty());
}

TEST(DocumentLastObject, AsksAndOnlyYesHasTheFileDeletedAndTheWindowClosed) {
    for (const bool yes : {false, true}) {
        FileBuilder file;
        file.Header().runwaySlots[0] = Slot(9);
        file.AddList(1, {Track(1)});
        CTracksmithDoc doc;
        ASSERT_TRUE(Load(doc, file.Bytes()).Opened());
        testing::FakeHost host(yes);
        RecordingObserver view;
        doc.SetHost(&host);
        doc.AddObserver(&view);
        // Set beforehand, so that the check below can show Yes clearing it and No leaving it.
        doc.SetModifiedFlag(true);

        TrafficObject* only = doc.ListHead(1);
        // True here means that the user agreed to close, not that the object was freed: the list
        // and the count still hold it, and no hint goes out.
        EXPECT_EQ(doc.RemoveTrafficObject(only, nullptr), yes);
        EXPECT_EQ(host.asked, 1);
        EXPECT_EQ(host.closed, yes ? 1 : 0);
        EXPECT_EQ(doc.IsModified(), !yes) << "Yes closes without a save prompt";
        EXPECT_EQ(doc.ListHead(1), only) << "the object goes with the document";
        EXPECT_EQ(doc.TotalCount(), 1);
        EXPECT_TRUE(view.seen.empty());
    }
}

TEST(DocumentLastObject, WithoutAHostNothingIsRemoved) {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    file.AddList(0, {Track(1)});
    CTracksmithDoc doc;
    ASSERT_TRUE(Load(doc, file.Bytes()).Opened());
    // The last object needs a confirmation, and without a host nobody can give it, so the answer
    // counts as No.
    EXPECT_FALSE(doc.RemoveTrafficObject(doc.ListHead(0), nullptr));
}

TEST_F(DocumentTest, EditingGeneratedObjectsMakesThemManual) {
    TrafficObject* firstGenerated = doc_.ListHead(0)->Next();
    TrafficObject* lastGenerated = doc_.ListHead(2);
    // A manual object as control: editing it must change neither its class word nor the counters.
    TrafficObject* manual = doc_.ListHead(1);
    struct Case {
        TrafficObject* object;
        std::uint16_t classWord;
        int generated;
        int manual;
        std::uint32_t flags;
    };
    // Rows build on each other. The eight objects move from 2 + 6 to 1 + 7 and then to 0 + 8, and
    // the generated flag goes with the last generated object.
    const Case cases[] = {
        {manual, 0x0001, 2, 6, AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS},
        {firstGenerated, 0x0002, 1, 7, AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS},
        {lastGenerated, 0x0002, 0, 8, AF_MANUAL_OBJECTS},
    };
    for (const Case& c : cases) {
        // The change hint itself does the conversion: callers edit an object and notify, without
        // clearing the mark themselves.
        doc_.NotifyChange(&tree_, HINT_OBJECT_CHANGED, c.object);
        EXPECT_EQ(c.object->ClassWord(), c.classWord);
        EXPECT_EQ(doc_.GeneratedCount(), c.generated);
        EXPECT_EQ(doc_.ManualCount(), c.manual);
        EXPECT_EQ(doc_.Header().flags & (AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS), c.flags);
    }
}

TEST(DocumentSpecialIds, ClassCodesAboveSevenAreNeverTakenForTheGeneratedMark) {
    FileBuilder file;
    file.Header().flags |= AF_SPECIAL_IDS;
    file.Header().runwaySlots[0] = Slot(9);
    // Works out to 0x9004: code 9 in the top four bits, and the id stored less 4096, so 4100
    // becomes 4.
    const std::uint16_t code9Id4100 = (9 << 12) | (4100 - 4096);
    file.AddList(0, {Track(1, code9Id4100), Track(2, 0x1004)});
    CTracksmithDoc doc;
    ASSERT_TRUE(Load(doc, file.Bytes()).Opened());
    EXPECT_EQ(doc.GeneratedCount(), 0);
    EXPECT_EQ(doc.ManualCount(), 2);
    TrafficObject* object = doc.ListHead(0);
    EXPECT_FALSE(doc.IsGenerated(*object));
    doc.NotifyChange(nullptr, HINT_OBJECT_CHANGED, object);
    // Clearing the top bit, as for a generated mark, would turn 0x9004 into 0x1004 and so code 9
    // into code 1.
    EXPECT_EQ(object->ClassWord(), code9Id4100);
    EXPECT_EQ(doc.ManualCount(), 2);
    ASSERT_TRUE(doc.RemoveTrafficObject(object, nullptr));
    EXPECT_EQ(doc.ManualCount(), 1);
}

TEST(DocumentSpecialIds, SwitchingTheFormRecountsSoRemovalsHitTheRightCounter) {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    // Code 9 in the special form, generated in the normal one.
    const std::uint16_t code9 = (9 << 12) | 0x0004;
    file.AddList(0, {Track(1, code9), Track(2, 0x0002), Track(3, 0x1004)});
    file.Header().flags |= AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS;
    CTracksmithDoc doc;
    ASSERT_TRUE(Load(doc, file.Bytes()).Opened());
    ASSERT_EQ(doc.GeneratedCount(), 1);

    // The same three objects count as 1 + 2 in the normal form and 0 + 3 in the special one. Flags
    // follow the recount, and setting the form already in use must not mark the document modified.
    const struct {
        bool special;
        int generated;
        int manual;
        std::uint32_t flags;
    } steps[] = {
        {true, 0, 3, AF_MANUAL_OBJECTS},
        {true, 0, 3, AF_MANUAL_OBJECTS},  // no change
        {false, 1, 2, AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS},
    };
    for (const auto& step : steps) {
        doc.SetModifiedFlag(false);
        // Has to be worked out before the call, which changes the value it compares.
        const bool changes = doc.UsesSpecialIds() != step.special;
        doc.SetUsesSpecialIds(step.special);
        EXPECT_EQ(doc.UsesSpecialIds(), step.special);
        EXPECT_EQ(doc.IsModified(), changes);
        EXPECT_EQ(doc.GeneratedCount(), step.generated);
        EXPECT_EQ(doc.ManualCount(), step.manual);
        EXPECT_EQ(doc.Header().flags & (AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS), step.flags);
    }

    // In the special form the code-9 object is manual: removing it must not
    // take the generated counter below what the normal form then finds.
    doc.SetUsesSpecialIds(true);
    // The manual count goes from 3 to 2 and the generated count stays 0. Taking it from the
    // generated counter would leave -1 there.
    ASSERT_TRUE(doc.RemoveTrafficObject(doc.ListHead(0), nullptr));
    EXPECT_EQ(doc.ManualCount(), 2);
    doc.SetUsesSpecialIds(false);
    EXPECT_EQ(doc.GeneratedCount(), 0);
    EXPECT_EQ(doc.ManualCount(), 2);
    EXPECT_EQ(doc.Header().flags & (AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS), AF_MANUAL_OBJECTS);
}

TEST(DocumentSave, TheFlagsSayWhatKindsOfObjectTheFileHolds) {
    // The uninstaller deletes files whose manual flag is clear.
    const std::uint16_t generated = OBJ_GENERATED | 0x0002;
    // Saving adds the flags that the objects call for and keeps those already stored: a file with
    // one manual object and both flags set keeps both. In the special row 0x9001 counts as manual
    // despite its top bit.
    const struct {
        const char* name;
        std::uint32_t stored;
        std::vector<std::uint16_t> classWords;
        std::uint32_t written;
    } cases[] = {
        {"manual object, flag clear", 0, {0x0001}, AF_MANUAL_OBJECTS},
        {"generated object, flag clear", 0, {generated}, AF_GENERATED_OBJECTS},
        {"both, both clear", 0, {generated, 0x0001}, AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS},
        {"flags beyond the objects stay",
         AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS,
         {0x0001},
         AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS},
        {"special form: all manual", AF_SPECIAL_IDS, {(9 << 12) | 1}, AF_MANUAL_OBJECTS},
    };
    for (const auto& c : cases) {
        FileBuilder file;
        file.Header().runwaySlots[0] = Slot(9);
        file.Header().flags |= c.stored;
        std::vector<testing::TestRecord> records;
        for (const std::uint16_t word : c.classWords) {
            // Tags follow the position in the row: 0 for the first object, 1 for the second.
            records.push_back(Track(static_cast<std::int32_t>(records.size()), word));
        }
        file.AddList(0, records);
        CTracksmithDoc doc;
        ASSERT_TRUE(Load(doc, file.Bytes()).Opened()) << c.name;
        MemorySink sink;
        ASSERT_TRUE(WriteAirportFile(sink, doc)) << c.name;
        CTracksmithDoc back;
        // Reads the written bytes into a second document, so the flags are checked as a later
        // reader would find them.
        MemorySource source(sink.Bytes());
        ASSERT_TRUE(ReadAirportFile(source, "_test.st", back).Opened()) << c.name;
        EXPECT_EQ(back.Header().flags & (AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS), c.written)
            << c.name;
        EXPECT_EQ(doc.Header().flags & (AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS), c.written)
            << c.name << ": the document agrees with its file";
    }
}

TEST_F(DocumentTest, OnlyTheSelectHintLeavesTheDocumentUnmodified) {
    // Pairs each hint with the kind of value it travels with. The edited object is a manual track,
    // so the change hint has no mark to clear.
    const std::pair<int, HintObject> hints[] = {
        {HINT_SELECT_OBJECT, doc_.ListHead(0)},  {HINT_SELECT_OBJECT, AirportNode{}},
        {HINT_SELECT_OBJECT, ListNode{4}},       {HINT_AIRPORT_NAME, &doc_.Header()},
        {HINT_AIRPORT_POSITION, &doc_.Header()}, {HINT_CHANNEL_DELAY, ChannelDelayValue{45}},
        {HINT_OBJECT_CHANGED, doc_.ListHead(1)},
    };
    for (const auto& [hint, object] : hints) {
        // Reset for each row, or one modifying hint would hide the result of the rows after it.
        doc_.SetModifiedFlag(false);
        map_.seen.clear();
        doc_.NotifyChange(&tree_, hint, object);
        EXPECT_EQ(doc_.IsModified(), hint != HINT_SELECT_OBJECT) << "hint " << hint;
        ASSERT_EQ(map_.seen.size(), 1U);
        EXPECT_EQ(map_.seen[0].first, hint);
        // The value must arrive as it was sent, together with its sender, and the sender itself
        // stays untold.
        EXPECT_EQ(map_.seen[0].second, object);
        EXPECT_EQ(map_.senders[0], &tree_);
    }
    EXPECT_TRUE(tree_.seen.empty());
}

TEST_F(DocumentTest, SelectionPassesTheAirportAndListsThroughDistinctly) {
    // The first two calls name map_ as the sender, so only the third, sent by nobody, reaches it.
    // The tree receives all three.
    doc_.SelectTrafficObject(AirportNode{}, &map_);
    doc_.SelectTrafficObject(ListNode{3}, &map_);
    doc_.SelectTrafficObject(doc_.ListHead(4), nullptr);
    ASSERT_EQ(tree_.seen.size(), 3U);
    EXPECT_TRUE(std::holds_alternative<AirportNode>(tree_.seen[0].second));
    EXPECT_EQ(std::get<ListNode>(tree_.seen[1].second).listIndex, 3);
    EXPECT_EQ(HintTrafficObject(tree_.seen[2].second), doc_.ListHead(4));
    EXPECT_EQ(map_.seen.size(), 1U);
    EXPECT_FALSE(doc_.IsModified());
}

TEST_F(DocumentTest, RawImageIsTheExportHeadFollowedByTheData) {
    TrafficObject* object = doc_.ListHead(0)->Next();
    // 123456 needs more than 16 bits, so the check at offset 8 covers the full width of the field.
    object->SetDuration(123456);
    const auto raw = object->RawImage();
    // The head is 32 bytes, the offset at which the data is compared below. Besides the fields at
    // 0, 4, 8 and 16 it holds the class word at 20, with its generated mark, and the pitch at 28.
    ASSERT_EQ(raw.size(), TrafficObject::kRawHeadSize + object->DataSize());
    EXPECT_EQ(LoadLEUnchecked<std::uint16_t>(raw.data()), Slot(9));
    EXPECT_EQ(LoadLEUnchecked<std::uint16_t>(raw.data() + 2), 0);
    EXPECT_EQ(LoadLEUnchecked<std::uint32_t>(raw.data() + 4), 1U);
    EXPECT_EQ(LoadLEUnchecked<std::int32_t>(raw.data() + 8), 123456);
    EXPECT_EQ(LoadLEUnchecked<std::uint32_t>(raw.data() + 16), object->DataSize());
    EXPECT_EQ(LoadLEUnchecked<std::uint16_t>(raw.data() + 20), kGenerated);
    EXPECT_EQ(LoadLEUnchecked<std::int32_t>(raw.data() + 28), object->Pitch());
    EXPECT_TRUE(std::equal(object->Data().begin(), object->Data().end(), raw.begin() + 32));
}

TEST(ObjectKinds, FollowFromSlotAndList) {
    struct Case {
        std::uint16_t slotEntry;
        std::uint16_t list;
        ObjectKind kind;
        const char* name;
    };
    // On a runway an even list holds approaches and an odd one take-offs, so lists 0 and 30 are
    // both approaches. Entry 255 turns the pair into statics and ground tracks. The second Slot
    // value adds the letter: 1 gives L, 3 gives R, 4 gives H, and 9 adds none.
    const Case cases[] = {
        {Slot(36, 1), 0, ObjectKind::kApproach, "36L - Approach"},
        {Slot(9), 3, ObjectKind::kTakeoff, "9 - Takeoff"},
        {Slot(18, 4), 30, ObjectKind::kApproach, "18H - Approach"},
        {Slot(27, 3), 1, ObjectKind::kTakeoff, "27R - Takeoff"},
        {Slot(255), 5, ObjectKind::kGround, "Ground"},
        {Slot(255), 4, ObjectKind::kStatic, "Statics"},
        {Slot(254, 9), 0, ObjectKind::kApproach, "254 - Approach"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ObjectKindOf(c.slotEntry, c.list), c.kind) << c.name;
        // The caller supplies the buffer, and kListNameSize is the size that the formatter
        // expects.
        char buffer[kListNameSize];
        FormatListName(c.slotEntry, c.list, buffer);
        EXPECT_STREQ(buffer, c.name);
    }
}

TEST(DocumentStrings, ListNamesComeFromTheStringTable) {
    EXPECT_EQ(DocumentString(IDS_APPROACH), "Approach");
    EXPECT_EQ(DocumentString(IDS_STATICS), "Statics");
    // An id that the table does not hold gives an empty string, not an error.
    EXPECT_EQ(DocumentString(999), "");
}

}  // namespace
}  // namespace aerolane::tracksmith
