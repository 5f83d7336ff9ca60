/*
 * Pins the binary layout of the registry's records, header and station files, along with the
 * labels and the conversion from an aircraft. Most tests encode a value, look at single bytes or
 * sizes, and decode it again. Truncated input is covered throughout: missing bytes read as zero
 * instead of failing. The offsets are written as plain numbers, so a change of layout shows up
 * here even if encoder and decoder change together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planewright/registry/converted_record.h"

namespace aerolane::planewright {
namespace {

std::vector<std::uint8_t> Bytes(ByteSpan span) {
    return {span.begin(), span.end()};
}

// The fields hold different values, so two swapped offsets cannot cancel out. The read-back at the
// end would miss such a swap by itself, as encoder and decoder could share it.
TEST(RegistryRecord, FieldsSitAtTheirOffsetsAndReadBack) {
    ConvertedRecord record;
    record.classNumber = 3;
    record.slot = 2;
    record.serial = 7;
    record.airA = 0x11223344;
    record.airB = 0x00050000;
    record.areaCode = 513;
    record.flagsLow = 256;
    record.title = "Sample Jet 320 Laguna Air";

    const ConvertedRecordBytes bytes = EncodeConvertedRecord(record);
    EXPECT_EQ(LoadLE<std::uint32_t>(bytes, 0), 3U);
    EXPECT_EQ(LoadLE<std::uint32_t>(bytes, 4), 2U);
    EXPECT_EQ(LoadLE<std::uint32_t>(bytes, 8), 7U);
    EXPECT_EQ(LoadLE<std::uint32_t>(bytes, 12), 0x11223344U);
    EXPECT_EQ(LoadLE<std::uint32_t>(bytes, 16), 0x00050000U);
    EXPECT_EQ(LoadLE<std::uint16_t>(bytes, 20), 513U);
    EXPECT_EQ(LoadLE<std::uint16_t>(bytes, 22), 256U);
    // No field is set for these four bytes, and they must be written as zero.
    EXPECT_EQ(LoadLE<std::uint32_t>(bytes, 24), 0U);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 28)), record.title);
    EXPECT_EQ(DecodeConvertedRecord(bytes), record);
}

TEST(RegistryRecord, TitlesAreCutToTheirField) {
    struct Case {
        std::size_t stored;    // title bytes in the record, no terminator when 128
        std::size_t expected;  // characters read back
    };
    // The title field is 128 bytes, of which at most 127 are read as text. With 128 bytes of 'T'
    // and no terminator the reader still stops at 127 and does not run past the record.
    for (const Case c : {Case{0, 0}, Case{127, 127}, Case{128, 127}}) {
        ConvertedRecordBytes bytes{};
        std::fill_n(bytes.begin() + 28, c.stored, static_cast<std::uint8_t>('T'));
        EXPECT_EQ(DecodeConvertedRecord(bytes).title, std::string(c.expected, 'T')) << c.stored;
    }
    ConvertedRecord longTitle;
    longTitle.title = std::string(200, 'L');
    const ConvertedRecordBytes bytes = EncodeConvertedRecord(longTitle);
    // A 200-character title is cut to 127 characters, at indexes 0 to 126, which leaves index 127
    // for the terminator.
    EXPECT_EQ(bytes[28 + 126], 'L');
    EXPECT_EQ(bytes[28 + 127], 0);  // the terminator always fits
}

TEST(RegistryRecord, ShortRecordAndHeaderReadTheirMissingBytesAsZero) {
    ConvertedRecord full;
    full.classNumber = 4;
    full.slot = 9;
    full.serial = 9;
    full.airA = 0x11223344;
    full.title = "Cut";
    const ConvertedRecordBytes bytes = EncodeConvertedRecord(full);

    // Fourteen bytes hold the three leading fields and half of airA. The stored bytes are 44 33 22
    // 11, so the two that remain give 0x3344.
    const ConvertedRecord cut = DecodeConvertedRecord(ByteSpan(bytes).first(14));
    EXPECT_EQ(cut.classNumber, 4U);
    EXPECT_EQ(cut.serial, 9U);
    EXPECT_EQ(cut.airA, 0x3344U);  // two of its four bytes
    EXPECT_TRUE(cut.title.empty());
    // Thirty bytes reach two characters into the title, which starts at 28.
    EXPECT_EQ(DecodeConvertedRecord(ByteSpan(bytes).first(30)).title, "Cu");

    RegistryHeader header;
    header.count[0] = 0x01020304;
    header.highestSlot[14] = 5;
    const RegistryHeaderBytes headerBytes = EncodeRegistryHeader(header);
    // The header is two tables of 15 four-byte counters. highestSlot starts at 60, and its entry
    // 14 lies 14 * 4 = 56 bytes further.
    EXPECT_EQ(LoadLE<std::uint32_t>(headerBytes, 60 + 56), 5U);
    EXPECT_EQ(DecodeRegistryHeader(headerBytes), header);
    const RegistryHeader shortHeader = DecodeRegistryHeader(ByteSpan(headerBytes).first(2));
    EXPECT_EQ(shortHeader.count[0], 0x0304U);
    EXPECT_EQ(shortHeader.highestSlot[14], 0U);
}

TEST(RegistryRecord, RegistryFileHoldsHeaderThenRecordsAndAShortTailCounts) {
    ConvertedRecord a;
    a.title = "A";
    a.serial = 1;
    ConvertedRecord b;
    b.title = "B";
    b.serial = 2;
    RegistryHeader header;
    header.count[0] = 2;
    const std::vector<std::uint8_t> file = EncodeRegistryFile(header, {a, b});
    ASSERT_EQ(file.size(), 120U + 2 * 156U);

    struct Case {
        std::size_t size;
        std::size_t records;
    };
    // The header takes 120 bytes and each record 156. One byte past a boundary already counts as a
    // record, so 121 gives one and 277 gives two, while 276 is exactly one whole record.
    for (const Case c : {Case{0, 0}, Case{119, 0}, Case{120, 0}, Case{121, 1}, Case{276, 1},
                         Case{277, 2}, Case{432, 2}}) {
        const auto records = DecodeConvertedRecords(ByteSpan(file).first(c.size));
        EXPECT_EQ(records.size(), c.records) << c.size;
    }
    const auto records = DecodeConvertedRecords(file);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0], a);
    EXPECT_EQ(records[1], b);
}

TEST(RegistryRecord, StationFileNameAndContent) {
    struct Case {
        std::uint32_t classNumber;
        std::uint32_t slot;
        const char* path;
    };
    // The class is padded to two digits and the slot to four; class 14 with slot 255 is the case
    // where both need more than one digit.
    for (const Case c :
         {Case{3, 2, "ORB\\Common\\030002.STA"}, Case{0, 1, "ORB\\Common\\000001.STA"},
          Case{14, 255, "ORB\\Common\\140255.STA"}}) {
        EXPECT_EQ(StationFilePath(c.classNumber, c.slot), c.path);
    }

    ConvertedRecord record;
    record.airA = 0x80000000;
    record.airB = 0x00120000;
    record.flagsLow = 256;
    const StationFileBytes bytes = EncodeStationFile(record);
    // The first word is the file's own length, 24. airA follows at 4, airB at 8 and the flags at
    // 12, where 256 appears as 0, 1; the rest is zero.
    const std::vector<std::uint8_t> expected = {24, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0x12, 0,
                                                0,  1, 0, 0, 0, 0, 0, 0,    0, 0, 0,    0};
    EXPECT_EQ(Bytes(bytes), expected);
}

TEST(RegistryRecord, LabelsCarryTheClassAbbreviationBeforeTheTitle) {
    struct Case {
        std::uint32_t classNumber;
        const char* label;
    };
    // Known classes run from 0 to 14, and 15 is the first to get question marks. 0x10002 has the
    // low half of class 2, so it would be labelled ML if the number were cut to 16 bits before the
    // lookup.
    for (const Case c : {Case{2, "ML - Jet"}, Case{0, "EX - Jet"}, Case{12, "13 - Jet"},
                         Case{14, "GR - Jet"}, Case{15, "?? - Jet"}, Case{0x10002, "?? - Jet"}}) {
        ConvertedRecord record;
        record.classNumber = c.classNumber;
        record.title = "Jet";
        const std::string label = ConvertedLabel(record);
        EXPECT_EQ(label, c.label) << c.classNumber;
        EXPECT_EQ(LabelTitle(label), "Jet");
    }
    // A label too short to hold the whole " - " separator yields an empty title instead of reading
    // past its end.
    EXPECT_EQ(LabelTitle("ML -"), "");
}

TEST(RegistryRecord, ConversionFillsTheRecordFromTheAircraft) {
    AircraftRecord aircraft;
    aircraft.title = "Sample Prop 42";
    aircraft.airA = 0x80000000;
    aircraft.airB = 0x00070000;
    aircraft.flags = kModelMarkerFound;
    // The one number 4 becomes both slot and serial; they drift apart only later, when other
    // aircraft are inserted or removed.
    const ConvertedRecord record = MakeConvertedRecord(aircraft, 9, 4, 257);
    EXPECT_EQ(record.classNumber, 9U);
    EXPECT_EQ(record.slot, 4U);
    EXPECT_EQ(record.serial, 4U);
    EXPECT_EQ(record.airA, 0x80000000U);
    EXPECT_EQ(record.airB, 0x00070000U);
    EXPECT_EQ(record.areaCode, 257);
    // The marker flag of the aircraft arrives in the record as 256.
    EXPECT_EQ(record.flagsLow, 256);
    EXPECT_EQ(record.title, "Sample Prop 42");
}

}  // namespace
}  // namespace aerolane::planewright
