#include <gtest/gtest.h>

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

std::vector<std::uint8_t> Write(CTracksmithDoc& doc) {
    MemorySink sink;
    EXPECT_TRUE(WriteAirportFile(sink, doc));
    return sink.TakeBytes();
}

struct ParsedRecord {
    std::uint32_t offset;
    std::uint32_t next;
    std::int32_t tag;
};

// The records of a written file in file order (they follow one another).
std::vector<ParsedRecord> RecordsInFileOrder(const std::vector<std::uint8_t>& bytes) {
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

TEST(AirportFileWrite, ListsGoOutBackToFrontListZeroFirst) {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    file.Header().runwaySlots[1] = Slot(27);
    file.AddList(0, {Track(1), Track(2), Track(3)});
    file.AddList(2, {Track(4), Track(5)});
    CTracksmithDoc doc;
    ASSERT_TRUE(Load(doc, file.Bytes()).Opened());

    const std::vector<std::uint8_t> bytes = Write(doc);
    const std::size_t record = 20 + testing::TrackData(0).size();
    ASSERT_EQ(bytes.size(), kAirportHeaderSize + 5 * record);

    const std::vector<ParsedRecord> records = RecordsInFileOrder(bytes);
    ASSERT_EQ(records.size(), 5U);
    const std::int32_t order[] = {3, 2, 1, 5, 4};
    const std::uint32_t next[] = {0, records[0].offset, records[1].offset, 0, records[3].offset};
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].tag, order[i]) << i;
        EXPECT_EQ(records[i].next, next[i]) << i;
    }
    AirportHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    EXPECT_EQ(header.listHeads[0], records[2].offset);
    EXPECT_EQ(header.listHeads[1], 0U);
    EXPECT_EQ(header.listHeads[2], records[4].offset);
    EXPECT_EQ(header.counts[0], 3);
    EXPECT_EQ(header.counts[2], 2);
}

TEST(AirportFileRead, ShortHeadsReadWithoutAreaAndAnglesAndWriteBackExtended) {
    FileBuilder file(/*extended=*/false);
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
    EXPECT_EQ(bytes.size(), kAirportHeaderSize + std::size_t{2} * (20 + 44) + (20 + 76));
    EXPECT_EQ(ReadHeaderU32(bytes.data(), kFlagsOffset) & AF_EXTENDED_RECORDS, AF_EXTENDED_RECORDS);
    CTracksmithDoc again;
    ASSERT_TRUE(Load(again, bytes).Opened());
    EXPECT_EQ(Tags(again, 0), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(again.ListHead(0)->Next()->ClassWord(), 0x0400);
    EXPECT_EQ(again.ListHead(1)->Pitch(), kIgnoreAngle);
    EXPECT_EQ(Write(again), bytes);
}

TEST(AirportFileRead, ExtendedHeadsKeepEveryField) {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9, 2);
    TestRecord record = Track(1, 0x8003);
    record.areaCode = 0x0302;
    record.cogHeight = 0x00018000;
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

class AirportFileDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(AirportFileDamage, CutsTheListAndReadsTheOthers) {
    const DamageCase& c = GetParam();
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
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
    EXPECT_EQ(result.objectsRead, c.list0.size() + 1);
}

void Chain3(FileBuilder& f) {
    f.AddList(0, {Track(1), Track(2), Track(3)});
}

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
    StoreLEUnchecked<std::int16_t>(data.data() + 28 + 2, length);
    return data;
}

const DamageCase kDamageCases[] = {
    {"intact", Chain3, {1, 2, 3}, false},
    {"self_reference",
     [](FileBuilder& f) {
         const auto at = f.AddList(0, {Track(1), Track(2), Track(3)});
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
         f.SetNext(f.AddList(0, {Track(1), Track(2)})[0], 0x7FFFFFF0);
     },
     {1},
     true},
    {"track_starting_with_static_block",
     [](FileBuilder& f) {
         f.AddList(0, {Track(1), Static(2), Track(3)});
     },
     {1},
     true},
    {"static_starting_with_position_block",
     [](FileBuilder& f) {
         f.Header().runwaySlots[0] = Slot(255);  // list 0 holds statics now
         f.AddList(0, {Static(1), Track(2)});
     },
     {1},
     true},
    {"data_past_end",
     [](FileBuilder& f) {
         const auto at = f.AddList(0, {Track(1), Track(2)});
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
    {"block_length_below_4",
     [](FileBuilder& f) {
         f.AddList(0, {Track(1), WithData(TrackWithSampleLength(2))});
     },
     {1},
     true},
    {"block_past_data",
     [](FileBuilder& f) {
         f.AddList(0, {Track(1), WithData(TrackWithSampleLength(60))});
     },
     {1},
     true},
    {"zero_tail_of_a_track_is_not_walked",
     [](FileBuilder& f) {
         f.AddList(0, {Track(1), WithData(WithTail(testing::TrackData(2), 32)), Track(3)});
     },
     {1, 2, 3},
     false},
    {"bytes_after_a_static_block",
     [](FileBuilder& f) {
         f.Header().runwaySlots[0] = Slot(255);
         f.AddList(0, {WithData(WithTail(testing::StaticData(1), 5)), Static(2)});
     },
     {1, 2},
     false},
    {"stored_count_disagrees",
     [](FileBuilder& f) { Chain3(f), f.Header().counts[0] = 5; },
     {1, 2, 3},
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, AirportFileDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(AirportFileRead, ARecordReachedFromTwoListsIsReadIntoEach) {
    // Not a cycle: each list is walked on its own.
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    const auto at = file.AddList(0, {Track(1), Track(2), Track(3)});
    file.Header().listHeads[1] = at[1];
    file.Header().counts[1] = 2;
    CTracksmithDoc doc;
    const ReadResult result = Load(doc, file.Bytes());
    EXPECT_FALSE(result.damaged) << result.firstDamage;
    EXPECT_EQ(Tags(doc, 0), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(Tags(doc, 1), (std::vector<std::int32_t>{2, 3}));
    testing::ExpectConsistent(doc);
}

TEST(AirportFileRead, AListEndsAtTheLargestCountTheHeaderCanHold) {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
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
        EXPECT_EQ(result.objectsRead, 3U) << c.name;
        EXPECT_EQ(doc.TotalCount(), 0) << c.name << ": nothing that a save could write";
        EXPECT_EQ(doc.ListHead(0), nullptr) << c.name;
    }
}

TEST(AirportFileRoundTrip, RewritingAWrittenFileGivesTheSameBytes) {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9, 1);
    file.Header().runwaySlots[1] = Slot(255);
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

TEST(TrackBlocks, WalkerStepsByLengthAndStopsAtMalformedBlocks) {
    const auto block = [](std::uint16_t type, std::int16_t length, std::size_t size) {
        std::vector<std::uint8_t> bytes(size, 0);
        StoreLEUnchecked(bytes.data(), type);
        StoreLEUnchecked(bytes.data() + 2, length);
        return bytes;
    };
    const auto concat = [](const std::vector<std::vector<std::uint8_t>>& parts) {
        std::vector<std::uint8_t> out;
        for (const auto& p : parts) {
            out.insert(out.end(), p.begin(), p.end());
        }
        return out;
    };
    const auto headerBlock = [](std::uint32_t length) {
        std::vector<std::uint8_t> bytes(12, 0);
        StoreLE<std::uint16_t>(bytes, 0, kHeaderBlock);
        StoreLE<std::uint32_t>(bytes, 4, length);
        return bytes;
    };
    const std::vector<std::uint8_t> header = headerBlock(12);
    const std::vector<std::uint8_t> longHeader = headerBlock(0x10000);
    const struct {
        const char* name;
        std::vector<std::uint8_t> data;
        BlockError error;
    } cases[] = {
        {"header then position", concat({header, block(kPositionBlock, 28, 28)}),
         BlockError::kNone},
        {"unknown type of 4 bytes", block(0x7777, 4, 4), BlockError::kNone},
        {"header length past data", concat({longHeader, block(kPositionBlock, 28, 28)}),
         BlockError::kPastEnd},
        {"negative length", block(0x7777, -8, 8), BlockError::kTooShort},
        {"position block without its triple", block(kPositionBlock, 20, 20), BlockError::kTooShort},
        {"static block without heading", block(kStaticBlock, 40, 40), BlockError::kTooShort},
        {"three bytes left over", concat({block(kMarkerBlock, 4, 4), {1, 2, 3}}),
         BlockError::kTruncated},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckBlocks(c.data), c.error) << c.name;
    }
}

}  // namespace
}  // namespace aerolane::tracksmith
