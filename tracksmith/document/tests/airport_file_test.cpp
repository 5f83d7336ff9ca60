/*
 * Checks that airport files survive reading and writing: lists keep their order, damaged links cut
 * only the list they are in, and rewriting a written file gives the same bytes. Most tests lay out
 * a file with FileBuilder, load it into a CTracksmithDoc, then compare the tags, counts and damage
 * result, or pass the document through Write and load it again. Damaged and odd inputs are table
 * rows fed to parameterized tests, so a new case is usually a new row. The expected values rest on
 * two layouts: a record is a 20-byte head followed by its data, and slot s owns lists 2s and 2s +
 * 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>

#include "tracksmith/document/tests/document_test_support.h"

namespace aerolane::tracksmith {
namespace {

using testing::FileBuilder;
using testing::Load;
using testing::Slot;
using testing::Static;
using testing::Tags;
using testing::TestRecord;
using testing::Track;

// The write is checked with EXPECT because gtest's ASSERT macros need a function that returns
// void. A failed write therefore still returns whatever bytes reached the sink, and the caller's
// comparisons go on with them.
std::vector<std::uint8_t> Write(CTracksmithDoc& doc) {
    MemorySink sink;
    EXPECT_TRUE(WriteAirportFile(sink, doc));
    return sink.TakeBytes();
}

// Offsets count from the start of the file, and next is 0 on the last record of a list. The tag is
// read back from the record's data, so a test can tell records apart without knowing where they
// landed.
struct ParsedRecord {
    std::uint32_t offset;
    std::uint32_t next;
    std::int32_t tag;
};

// The records of a written file in file order (they follow one another).
std::vector<ParsedRecord> RecordsInFileOrder(const std::vector<std::uint8_t>& bytes) {
    // Steps from one record to the next by 20 plus the size stored at +4, not by the next links,
    // so it sees records even if nothing links to them. It checks neither the size nor the bytes
    // left, so pass it only what WriteAirportFile produced.
    std::vector<ParsedRecord> records;
    for (std::size_t at = kAirportHeaderSize; at < bytes.size();) {
        const auto size = LoadLEUnchecked<std::uint32_t>(bytes.data() + at + 4);
        records.push_back({static_cast<std::uint32_t>(at),
                           LoadLEUnchecked<std::uint32_t>(bytes.data() + at),
                           testing::TagOf(std::span(bytes).subspan(at + 20, size))});
        at += 20 + size;
    }
    return records;
}

// A record's next link can only be filled in once the record it points to has an offset, so the
// tail goes first. List 0 (1, 2, 3) lands as 3, 2, 1 and its head is the third record in the file,
// then list 2 follows as 5, 4. With 76 bytes of data a record takes 96 bytes, so tag 1 starts 192
// bytes after the header.
TEST(AirportFileWrite, ListsGoOutBackToFrontListZeroFirst) {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    file.Header().runwaySlots[1] = Slot(27);
    file.AddList(0, {Track(1), Track(2), Track(3)});
    file.AddList(2, {Track(4), Track(5)});
    CTracksmithDoc doc;
    ASSERT_TRUE(Load(doc, file.Bytes()).Opened());

    const std::vector<std::uint8_t> bytes = Write(doc);
    // Holds for all five records because the size of a default track does not depend on its tag.
    const std::size_t record = 20 + testing::TrackData(0).size();
    ASSERT_EQ(bytes.size(), kAirportHeaderSize + 5 * record);

    const std::vector<ParsedRecord> records = RecordsInFileOrder(bytes);
    ASSERT_EQ(records.size(), 5U);
    const std::int32_t order[] = {3, 2, 1, 5, 4};
    // Each link names the record just before it in the file; the two zeros are the tails, tag 3 of
    // list 0 and tag 5 of list 2.
    const std::uint32_t next[] = {0, records[0].offset, records[1].offset, 0, records[3].offset};
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].tag, order[i]) << i;
        EXPECT_EQ(records[i].next, next[i]) << i;
    }
    AirportHeader header;
    // The header struct is copied straight from the file's bytes, which works only while its
    // memory layout matches the file layout.
    std::memcpy(&header, bytes.data(), sizeof header);
    EXPECT_EQ(header.listHeads[0], records[2].offset);
    EXPECT_EQ(header.listHeads[1], 0U);
    EXPECT_EQ(header.listHeads[2], records[4].offset);
    EXPECT_EQ(header.counts[0], 3);
    EXPECT_EQ(header.counts[2], 2);
}

// A file without AF_EXTENDED_RECORDS has no area or angles in its record heads, so the reader must
// supply 0 and kIgnoreAngle, and sets the flag in the document. The flag and the head size have to
// change together, or the next load would take the data to start at the wrong place.
TEST(AirportFileRead, ShortHeadsReadWithoutAreaAndAnglesAndWriteBackExtended) {
    FileBuilder file(/*extended=*/false);
    // Slot 255 makes list 0 a list of statics, while its second list, list 1, still holds tracks.
    file.Header().runwaySlots[0] = Slot(255);
    file.AddList(0, {Static(1, 0x0010), Static(2, 0x0400)});
    file.AddList(1, {Track(3, 0x4000)});
    CTracksmithDoc doc;
    const ReadResult result = Load(doc, file.Bytes());
    ASSERT_TRUE(result.Opened());
    EXPECT_FALSE(result.damaged);
    EXPECT_TRUE(doc.Header().flags & AF_EXTENDED_RECORDS);
    const TrafficObject* first = doc.ListHead(0);
    EXPECT_EQ(first->ClassWord(), 0x0010);
    EXPECT_EQ(first->AreaCode(), 0);
    EXPECT_EQ(first->CogHeight(), kIgnoreAngle);
    EXPECT_EQ(first->Pitch(), kIgnoreAngle);

    const std::vector<std::uint8_t> bytes = Write(doc);
    // Two statics of 44 data bytes and one track of 76, each now behind a 20-byte head: 2 * 64 +
    // 96 = 224 bytes after the header.
    EXPECT_EQ(bytes.size(), kAirportHeaderSize + std::size_t{2} * (20 + 44) + (20 + 76));
    EXPECT_EQ(ReadHeaderU32(bytes.data(), kFlagsOffset) & AF_EXTENDED_RECORDS, AF_EXTENDED_RECORDS);
    CTracksmithDoc again;
    ASSERT_TRUE(Load(again, bytes).Opened());
    EXPECT_EQ(Tags(again, 0), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(again.ListHead(0)->Next()->ClassWord(), 0x0400);
    EXPECT_EQ(again.ListHead(1)->Pitch(), kIgnoreAngle);
    // The second load sees the extended form, so equal bytes show that the conversion happens once
    // and then stays put.
    EXPECT_EQ(Write(again), bytes);
}

TEST(AirportFileRead, ExtendedHeadsKeepEveryField) {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9, 2);
    // Bit 15 of 0x8003 is the generated mark, which is why the counters below expect one generated
    // object and no manual one.
    TestRecord record = Track(1, 0x8003);
    record.areaCode = 0x0302;
    record.cogHeight = 0x00018000;
    // A negative pitch shows that the field keeps its sign through the load.
    record.pitch = -5000;
    file.AddList(1, {record});
    CTracksmithDoc doc;
    ASSERT_TRUE(Load(doc, file.Bytes(), "_lipz_north.st").Opened());
    const TrafficObject* object = doc.ListHead(1);
    EXPECT_EQ(object->SlotEntry(), Slot(9, 2));
    EXPECT_EQ(object->ListIndex(), 1);
    EXPECT_EQ(object->ClassWord(), 0x8003);
    EXPECT_EQ(object->AreaCode(), 0x0302);
    EXPECT_EQ(object->CogHeight(), 0x00018000);
    EXPECT_EQ(object->Pitch(), -5000);
    EXPECT_EQ(object->Duration(), 0);
    EXPECT_EQ(doc.GeneratedCount(), 1);
    EXPECT_EQ(doc.ManualCount(), 0);
    EXPECT_EQ(doc.IcaoId(), "LIPZ");
}

struct DamageCase {
    const char* name;
    std::function<void(FileBuilder&)> build;  // fills list 0; list 1 is added after
    std::vector<std::int32_t> list0;
    bool damaged;
};

// Carries no state of its own; every row builds its own file and document.
class AirportFileDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(AirportFileDamage, CutsTheListAndReadsTheOthers) {
    const DamageCase& c = GetParam();
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    // Runs before the intact record is added, so a row may replace slot 0 or point past the
    // current end. The record added afterwards takes 20 + 76 = 96 bytes, so a head 500 bytes past
    // the end is still outside the finished file.
    c.build(file);
    // The second list, read normally whatever happened to the first.
    const std::uint32_t intact = file.AddRecord(Track(9));
    file.Header().listHeads[1] = intact;
    file.Header().counts[1] = 1;

    CTracksmithDoc doc;
    const ReadResult result = Load(doc, file.Bytes());
    EXPECT_TRUE(result.Opened());
    EXPECT_EQ(result.damaged, c.damaged);
    EXPECT_EQ(Tags(doc, 0), c.list0);
    EXPECT_EQ(Tags(doc, 1), std::vector<std::int32_t>{9});
    EXPECT_EQ(doc.Count(0), c.list0.size()) << "counts follow the records read";
    testing::ExpectConsistent(doc);
    // The extra one is Track(9) in list 1, which has to be read in every row, also when list 0
    // yields nothing.
    EXPECT_EQ(result.objectsRead, c.list0.size() + 1);
}

void Chain3(FileBuilder& f) {
    f.AddList(0, {Track(1), Track(2), Track(3)});
}

// The leading 1 is the class word. The data is taken as given, so it may be empty or begin with
// any block.
TestRecord WithData(std::vector<std::uint8_t> data) {
    return TestRecord{1, std::move(data)};
}

// Data followed by bytes that are no blocks (the part no walk visits).
std::vector<std::uint8_t> WithTail(std::vector<std::uint8_t> data, std::size_t tail) {
    data.resize(data.size() + tail, 0);
    return data;
}

std::vector<std::uint8_t> TrackWithSampleLength(std::int16_t length) {
    std::vector<std::uint8_t> data = testing::TrackData(2);
    // The position block takes the first 28 bytes, so 28 + 2 is the length word of the sample
    // block behind it. Only that word changes; the data keeps its size, which lets the length
    // disagree with the bytes present.
    StoreLEUnchecked<std::int16_t>(data.data() + 28 + 2, length);
    return data;
}

// The tags in a row are those read before the list was cut: a record that cannot be used ends the
// list, and those before it stay. In a cycle each record is kept once, so 1, 2, 3 leading back to
// 1 gives three objects. A wrong stored count cuts nothing but still marks the file as damaged.
const DamageCase kDamageCases[] = {
    {"intact", Chain3, {1, 2, 3}, false},
    {"self_reference",
     [](FileBuilder& f) {
         const auto at = f.AddList(0, {Track(1), Track(2), Track(3)});
         // The second record links to itself, so it is read once and the third becomes
         // unreachable, leaving 1 and 2.
         f.SetNext(at[1], at[1]);
     },
     {1, 2},
     true},
    {"longer_cycle",
     [](FileBuilder& f) {
         const auto at = f.AddList(0, {Track(1), Track(2), Track(3)});
         f.SetNext(at[2], at[0]);
     },
     {1, 2, 3},
     true},
    {"cycle_in_a_list_laid_back_to_front",
     [](FileBuilder& f) {
         // As the editor writes lists: each record before the one it follows.
         const std::uint32_t third = f.AddRecord(Track(3));
         const std::uint32_t second = f.AddRecord(Track(2));
         const std::uint32_t first = f.AddRecord(Track(1));
         f.SetNext(first, second);
         f.SetNext(second, third);
         // The other two links point to lower offsets, as in any list the editor writes, and only
         // this one points up. A cycle test that merely looked for links going backwards would
         // reject good files, and this row has to be caught at the record that closes the loop.
         f.SetNext(third, first);
         f.Header().listHeads[0] = first;
         f.Header().counts[0] = 3;
     },
     {1, 2, 3},
     true},
    {"head_below_header",
     [](FileBuilder& f) { Chain3(f), f.Header().listHeads[0] = 100; },
     {},
     true},
    {"head_beyond_end",
     [](FileBuilder& f) {
         Chain3(f);
         f.Header().listHeads[0] = static_cast<std::uint32_t>(f.Raw().size() + 500);
     },
     {},
     true},
    {"next_beyond_end",
     [](FileBuilder& f) {
         // Adding the 20-byte head to 0x7FFFFFF0 gives 0x80000004, which no longer fits a signed
         // 32-bit value, so the bounds check must hold for offsets this large too.
         f.SetNext(f.AddList(0, {Track(1), Track(2)})[0], 0x7FFFFFF0);
     },
     {1},
     true},
    {"track_starting_with_static_block",
     [](FileBuilder& f) {
         // List 0 belongs to slot 9 and takes tracks, so a record opening with a static block ends
         // it, and the good track behind it is not reached.
         f.AddList(0, {Track(1), Static(2), Track(3)});
     },
     {1},
     true},
    {"static_starting_with_position_block",
     [](FileBuilder& f) {
         // Overrides the Slot(9) the test body set. List 1 of the same slot still takes tracks, so
         // the intact Track(9) fits as before.
         f.Header().runwaySlots[0] = Slot(255);  // list 0 holds statics now
         f.AddList(0, {Static(1), Track(2)});
     },
     {1},
     true},
    {"data_past_end",
     [](FileBuilder& f) {
         const auto at = f.AddList(0, {Track(1), Track(2)});
         // Claims 1,048,576 bytes of data in a file of a few hundred, so the size must be checked
         // against the file's end before anything is allocated or copied for it.
         StoreLEUnchecked<std::uint32_t>(f.Raw().data() + at[1] + 4, 1 << 20);
     },
     {1},
     true},
    {"no_data",
     [](FileBuilder& f) {
         f.AddList(0, {Track(1), WithData({})});
     },
     {1},
     true},
    {"stored_count_disagrees",
     [](FileBuilder& f) { Chain3(f), f.Header().counts[0] = 5; },
     {1, 2, 3},
     true},
};

// gtest accepts only letters, digits and underscores in these names and wants them unique, so the
// name of every row has to keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, AirportFileDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(AirportFileRead, ARecordReachedFromTwoListsIsReadIntoEach) {
    // Not a cycle: each list is walked on its own.
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    const auto at = file.AddList(0, {Track(1), Track(2), Track(3)});
    // List 1 enters the chain at its second record, so two records become five objects' worth of
    // reading together with list 0. Cycle detection has to start afresh for each list, or records
    // 2 and 3 would look like repeats.
    file.Header().listHeads[1] = at[1];
    file.Header().counts[1] = 2;
    CTracksmithDoc doc;
    const ReadResult result = Load(doc, file.Bytes());
    EXPECT_FALSE(result.damaged) << result.firstDamage;
    EXPECT_EQ(Tags(doc, 0), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(Tags(doc, 1), (std::vector<std::int32_t>{2, 3}));
    testing::ExpectConsistent(doc);
}

// Records laid inside each other's bytes: record k at 300 + 24k, its data
// (first block a position block) running to the end of the file, its next
// link the record 24 bytes on. Each record is distinct, so no cycle.
std::vector<std::uint8_t> NestedRecords(std::uint32_t count) {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    std::vector<std::uint8_t> bytes = file.Bytes();
    const std::uint32_t first = 300;
    // The step of 24 is the 20-byte head plus 4 bytes, just enough for the block type at +20 not
    // to run into the next record. With 5000 records the file has 300 + 120,000 + 64 = 120,364
    // bytes.
    bytes.resize(first + std::size_t{24} * count + 64, 0);
    const auto end = static_cast<std::uint32_t>(bytes.size());
    for (std::uint32_t k = 0; k < count; ++k) {
        std::uint8_t* record = bytes.data() + first + std::size_t{24} * k;
        const std::uint32_t at = first + 24 * k;
        StoreLEUnchecked<std::uint32_t>(record, k + 1 < count ? at + 24 : 0);
        // The size reaches exactly to the file's end, so every record passes the bounds check: the
        // first claims 120,044 bytes and the last 68. Copying all 5000 would take about 300 MB
        // from a file of 120 KB.
        StoreLEUnchecked<std::uint32_t>(record + 4, end - at - 20);
        StoreLEUnchecked<std::uint16_t>(record + 20, kPositionBlock);
    }
    // Offset 136 is the first list head. It is patched in the finished bytes because the records
    // were laid out by hand, not through FileBuilder.
    StoreLEUnchecked<std::uint32_t>(bytes.data() + 136, first);
    return bytes;
}

// One big track that all 32 lists lead to.
std::vector<std::uint8_t> OneRecordForEveryList() {
    FileBuilder file;
    // Every slot must take tracks, or some lists would refuse the shared record for its first
    // block and never reach the cost limit.
    for (auto& slot : file.Header().runwaySlots) {
        slot = Slot(9);
    }
    // 76 + 60,000 bytes of data and a 20-byte head make 60,096 bytes, so reading it for 32 lists
    // would take about 1.9 MB from a file hardly larger than one record.
    const std::uint32_t at = file.AddRecord(WithData(WithTail(testing::TrackData(1), 60000)));
    for (auto& head : file.Header().listHeads) {
        head = at;
    }
    for (auto& count : file.Header().counts) {
        count = 1;
    }
    return file.Bytes();
}

// Bounds and cycle checks pass on both files, since no list visits a record twice, so only a limit
// on the total can stop them. The reader may spend kReadCostFactor times the file's size and then
// reports damage, keeping what it has read.
TEST(AirportFileRead, WhatAFileCostsIsBoundByItsSize) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // Guards the other side of the limit: a reader that gave up at once would satisfy the
        // upper bound as well.
        std::size_t minimumKept;  // objects read before the bound
    } cases[] = {
        {"records nested in each other's bytes", NestedRecords(5000), 4},
        {"every list leads to one big record", OneRecordForEveryList(), 3},
    };
    for (const auto& c : cases) {
        CTracksmithDoc doc;
        const ReadResult result = Load(doc, c.bytes);
        EXPECT_TRUE(result.Opened()) << c.name;
        EXPECT_TRUE(result.damaged) << c.name;
        EXPECT_NE(result.firstDamage.find("times the file's size"), std::string::npos)
            << c.name << ": " << result.firstDamage;
        // The cost is added up again from the objects in the document, head included, so the check
        // does not depend on the reader's own count.
        std::uint64_t cost = 0;
        for (int list = 0; list < kListCount; ++list) {
            for (const TrafficObject* o = doc.ListHead(list); o != nullptr; o = o->Next()) {
                cost += TrafficObject::kDataOffset + o->DataSize();
            }
        }
        EXPECT_LE(cost, kReadCostFactor * c.bytes.size()) << c.name;
        EXPECT_GE(result.objectsRead, c.minimumKept) << c.name;
        testing::ExpectConsistent(doc);
    }
}

TEST(AirportFileRead, AListEndsAtTheLargestCountTheHeaderCanHold) {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    // 65,536 records are one more than the 16-bit count can store. The last is left out and
    // reported as damage; kept, it would make the count wrap to 0.
    const std::vector<TestRecord> records(0x10000, Track(1));
    file.AddList(0, records);
    CTracksmithDoc doc;
    const ReadResult result = Load(doc, file.Bytes());
    EXPECT_TRUE(result.damaged);
    EXPECT_EQ(doc.Count(0), 0xFFFF);
    EXPECT_EQ(result.objectsRead, 0xFFFFU);
}

TEST(AirportFileRead, NothingReadableMeansNotOpened) {
    FileBuilder headerOnly;
    FileBuilder badHead;
    // Offset 4 lies inside the header, so the list yields nothing. The file is then empty and
    // damaged at once, which the other rows are not.
    badHead.Header().listHeads[3] = 4;
    badHead.Header().counts[3] = 1;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool damaged;
    } cases[] = {
        {"zero bytes", {}, false},
        {"part of a header", std::vector<std::uint8_t>(100, 0), false},
        {"header only", headerOnly.Bytes(), false},
        {"only a bad list head", badHead.Bytes(), true},
    };
    for (const auto& c : cases) {
        CTracksmithDoc doc;
        const ReadResult result = Load(doc, c.bytes);
        EXPECT_TRUE(result.Empty()) << c.name;
        EXPECT_FALSE(result.Opened()) << c.name;
        EXPECT_EQ(result.damaged, c.damaged) << c.name;
    }
}

// An incomplete document must not stay open, because saving it would drop the unread records from
// the user's file. The reader therefore discards what it had read, and the result says out of
// memory, neither empty nor damaged.
TEST(AirportFileRead, RunningOutOfMemoryLeavesNothingToSaveOverTheFile) {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    file.Header().runwaySlots[1] = Slot(27);
    file.AddList(0, {Track(1), Track(2)});
    file.AddList(1, {Track(3), Track(4)});
    file.AddList(2, {Track(5)});
    const std::vector<std::uint8_t> bytes = file.Bytes();
    // A null object and a thrown std::bad_alloc both mean memory ran out.
    const struct {
        const char* name;
        bool throws;
    } cases[] = {{"null object", false}, {"bad_alloc", true}};
    for (const auto& c : cases) {
        // Three of the five records get their object and the fourth fails, so the reader has to
        // give back objects already linked into the document. The count is set anew for each case.
        int allowed = 3;
        const ObjectAllocator allocate = [&allowed, &c](std::uint32_t size) {
            if (allowed-- > 0) {
                return TrafficObject::Create(size);
            }
            if (c.throws) {
                throw std::bad_alloc();
            }
            return TrafficObjectPtr{};
        };
        CTracksmithDoc doc;
        MemorySource source(bytes);
        const ReadResult result = ReadAirportFile(source, "x.st", doc, allocate);
        EXPECT_TRUE(result.outOfMemory) << c.name;
        EXPECT_FALSE(result.Opened()) << c.name;
        EXPECT_FALSE(result.Empty()) << c.name << ": not the empty-file message";
        EXPECT_FALSE(result.ShowDamagedNote()) << c.name;
        // objectsRead still tells how far the reading came, although the document itself is empty
        // again.
        EXPECT_EQ(result.objectsRead, 3U) << c.name;
        EXPECT_EQ(doc.TotalCount(), 0) << c.name << ": nothing that a save could write";
        EXPECT_EQ(doc.ListHead(0), nullptr) << c.name;
    }
}

// The first load is not compared with the built file, whose records may lie in another order. The
// test compares the first written file with the second, after which order and offsets must be
// stable.
TEST(AirportFileRoundTrip, RewritingAWrittenFileGivesTheSameBytes) {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9, 1);
    file.Header().runwaySlots[1] = Slot(255);
    // The 0x100 bit is one the test expects to pass through untouched, like the reserved bytes
    // below: what the editor has no use for must not be lost on saving.
    file.Header().flags |= AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS | 0x100;
    std::memcpy(file.Header().reserved, "kept\1\2\3\4", 8);
    file.AddList(0, {Track(1, 0x8001), Track(2)});
    file.AddList(1, {Track(3)});
    file.AddList(2, {Static(4), Static(5), Static(6)});
    file.AddList(3, {TestRecord{0x4000, testing::TrackData(7, 40), 0x0101, 65536, 1 << 30}});

    CTracksmithDoc first;
    ASSERT_TRUE(Load(first, file.Bytes()).Opened());
    const std::vector<std::uint8_t> written = Write(first);
    CTracksmithDoc second;
    const ReadResult result = Load(second, written);
    ASSERT_TRUE(result.Opened());
    EXPECT_FALSE(result.damaged);
    EXPECT_EQ(Write(second), written);
    EXPECT_EQ(std::memcmp(second.Header().reserved, "kept\1\2\3\4", 8), 0);
    EXPECT_EQ(second.Header().flags & 0x100, 0x100U);
    EXPECT_EQ(second.Header().channelDelay, 30U);
}

// One leading underscore is skipped, then the id runs to the next underscore or dot. So
// "_lipz_north.st" gives LIPZ, while "__x.st" gives nothing because the second underscore ends the
// id at once.
TEST(AirportFileRead, IcaoIdComesFromTheFileTitle) {
    const std::pair<const char*, const char*> cases[] = {
        {"_lipz_north.st", "LIPZ"}, {"LIPZ.st", "LIPZ"},
        {"lipz", "LIPZ"},           {"__x.st", ""},
        {"eddf.backup.st", "EDDF"}, {"", ""},
    };
    for (const auto& [title, id] : cases) {
        EXPECT_EQ(IcaoIdFromTitle(title), id) << title;
    }
}

// The title is judged as a whole: one stray byte makes all of it Windows-1252. In the last row C3
// A0 alone would be a UTF-8 letter, but the E0 behind it is not valid, so C3 and A0 stay and E0
// becomes C0. The Cyrillic literal is split because a hex escape would otherwise swallow the
// letters a and b.
TEST(AirportFileRead, IcaoIdUpperCasesLettersAsTheAnsiCodePageDoes) {
    // Left: the title; right: its id. UTF-8 titles stay UTF-8; other bytes
    // are Windows-1252.
    const std::pair<const char*, const char*> cases[] = {
        {"_\xC3\xA0\xC3\xA9\xC3\xBE_x.st", "\xC3\x80\xC3\x89\xC3\x9E"},  // àéþ: ÀÉÞ
        {"\xC3\xB7\xC3\xBF.st", "\xC3\xB7\xC5\xB8"},                     // ÷ stays, ÿ: Ÿ
        {"\xC5\xA1\xC5\x93\xC5\xBE.st", "\xC5\xA0\xC5\x92\xC5\xBD"},     // šœž: ŠŒŽ
        {"\xC2\xB5\xC3\x9F\xC2\xAA.st", "\xC2\xB5\xC3\x9F\xC2\xAA"},     // µßª stay
        {"\xD0\xB6"
         "ab.st",
         "\xD0\xB6"
         "AB"},                                  // other scripts are left alone
        {"_\xE0\xE9\xFE_x.st", "\xC0\xC9\xDE"},  // Windows-1252 bytes
        {"\xF7\xFF\x9A\x9C\x9E.st", "\xF7\x9F\x8A\x8C\x8E"},
        {"\xB5\xDF\xAA\xE0.st", "\xB5\xDF\xAA\xC0"},
        {"\xC3\xA0\xE0.st", "\xC3\xA0\xC0"},  // not UTF-8 as a whole: bytes
    };
    for (const auto& [title, id] : cases) {
        EXPECT_EQ(IcaoIdFromTitle(title), id) << title;
    }
}

// Data that is odd only inside its blocks: the first block suits the list,
// and what follows is kept as it is, whatever the walks make of it.
struct OddBlocksCase {
    const char* name;
    bool statics;                    // list 0 holds statics (slot 255)
    std::vector<std::uint8_t> data;  // the middle record of three
};

class AirportFileOddBlocks : public ::testing::TestWithParam<OddBlocksCase> {};

// The reader checks only that the first block suits the list; it must not repair, cut or refuse
// data for what comes later. The odd record sits between two good ones, so a wrongly computed size
// would also show in the third.
TEST_P(AirportFileOddBlocks, OpenIntactAndSaveByteForByte) {
    const OddBlocksCase& c = GetParam();
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(c.statics ? 255 : 9);
    const auto intact = [&c](std::int32_t tag) { return c.statics ? Static(tag) : Track(tag); };
    const std::vector<TestRecord> records = {intact(1), WithData(c.data), intact(3)};
    file.AddList(0, records);

    CTracksmithDoc doc;
    const ReadResult result = Load(doc, file.Bytes());
    ASSERT_TRUE(result.Opened());
    EXPECT_FALSE(result.damaged) << result.firstDamage;
    ASSERT_EQ(doc.Count(0), 3);
    const TrafficObject* object = doc.ListHead(0);
    for (const TestRecord& record : records) {
        // Compares with the data the record was built from, so a change made on loading is caught
        // here and not hidden by a write that repeats it.
        EXPECT_TRUE(std::ranges::equal(object->Data(), record.data)) << "kept byte for byte";
        object = object->Next();
    }
    // What the editor writes reads back intact and writes to the same bytes.
    const std::vector<std::uint8_t> written = Write(doc);
    CTracksmithDoc again;
    const ReadResult reread = Load(again, written);
    EXPECT_TRUE(reread.Opened() && !reread.damaged);
    EXPECT_EQ(Write(again), written);
}

std::vector<std::uint8_t> Concat(const std::vector<std::vector<std::uint8_t>>& parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Size and length word are independent, so a block can claim more than it has: Block(kStaticBlock,
// 44, 20) is 20 bytes long and says 44. The two stores take their width from the parameter types,
// 2 bytes each, so size must be at least 4.
std::vector<std::uint8_t> Block(std::uint16_t type, std::int16_t length, std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0);
    StoreLEUnchecked(bytes.data(), type);
    StoreLEUnchecked(bytes.data() + 2, length);
    return bytes;
}

// A header block: 16-bit length word `length16`, 32-bit length at +4.
std::vector<std::uint8_t> HeaderBlock(std::uint32_t length, std::int16_t length16 = 12) {
    std::vector<std::uint8_t> bytes = Block(kHeaderBlock, length16, 12);
    StoreLEUnchecked<std::uint32_t>(bytes.data() + 4, length);
    return bytes;
}

std::vector<std::uint8_t> StaticWithLengthWord(std::int16_t length) {
    std::vector<std::uint8_t> data = testing::StaticData(2);
    StoreLEUnchecked<std::int16_t>(data.data() + 2, length);
    return data;
}

// Each row would mislead a walk from block to block: a length of 2 does not get past the block's
// own 4-byte head, -8 leads backwards, and 60 from offset 28 reaches 88 in data of 76 bytes. A
// track may open with a position block or a header block, a static with a static block, so all
// rows pass the first-block check.
const OddBlocksCase kOddBlocksCases[] = {
    {"header_block_after_the_first_sample", false,
     Concat({testing::TrackData(2), HeaderBlock(0x10000), testing::TrackData(4)})},
    {"static_length_word_below_44", true, StaticWithLengthWord(8)},
    {"static_length_word_negative", true, StaticWithLengthWord(-1)},
    {"static_shorter_than_its_fields", true, Block(kStaticBlock, 44, 20)},
    {"trailing_zero_bytes_in_a_track", false, WithTail(testing::TrackData(2), 100)},
    {"block_length_below_4", false, WithTail(TrackWithSampleLength(2), 40)},
    {"negative_block_length", false, WithTail(TrackWithSampleLength(-8), 40)},
    {"block_past_data", false, TrackWithSampleLength(60)},
    {"first_header_length_past_data", false,
     Concat({HeaderBlock(0x10000), testing::TrackData(2), std::vector<std::uint8_t>(32, 0)})},
    {"position_block_without_its_triple", false,
     Concat({Block(kPositionBlock, 20, 20), std::vector<std::uint8_t>(40, 0)})},
    {"three_bytes_left_over", false,
     Concat({testing::TrackData(2), Block(kMarkerBlock, 4, 4), {1, 2, 3}})},
    {"a_header_block_alone", false, HeaderBlock(12)},
};

INSTANTIATE_TEST_SUITE_P(Cases, AirportFileOddBlocks, ::testing::ValuesIn(kOddBlocksCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace aerolane::tracksmith
