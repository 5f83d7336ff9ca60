/*
 * Writes objects into class libraries held in memory and checks the resulting file byte by byte,
 * then the renumbering of the index and the handling of failures. A write puts the new object at
 * the end of the file and its entry at the end of the index, after raising the slots that are
 * equal or higher. Old objects are carried over, so a library grows by one object with each
 * successful write. A refused or failed write must leave the previous library as it was, remove
 * the temporary file and show one message with error 3.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planewright/tests/classlib_fixture.h"

namespace aerolane::planewright::testing {
namespace {

const std::string kClass3 = "ORB\\Aerlan\\Scenery\\VEXOTr03.BGL";
const std::string kTemporary = "ORB\\Aerlan\\Scenery\\Temp.MCv";

std::uint32_t U32(const Bytes& bytes, std::size_t at) {
    return LoadLEUnchecked<std::uint32_t>(bytes.data() + at);
}
std::uint16_t U16(const Bytes& bytes, std::size_t at) {
    return LoadLEUnchecked<std::uint16_t>(bytes.data() + at);
}

using ClasslibWriteTest = ClasslibTest;

TEST_F(ClasslibWriteTest, FirstWriteMakesHeaderZeroIndexAndObjectAt5120) {
    ASSERT_TRUE(libraries_.WriteObject(Object(3, 7, "B737", 10, 0x5A), aircraft_));
    const Bytes& file = File(kClass3);
    // 128 bytes of header, 5120 of index, then an object of 45 + 4 + 56 + 10 = 115 bytes: 5363 in
    // all.
    ASSERT_EQ(file.size(), 5248U + 45 + 4 + 56 + 10);

    const Bytes opening{0x01, 0x00, 0x00, 0x00, 0xA0, 0x00, 0x00, 0x00,
                        0x60, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 16), opening);
    EXPECT_EQ(U16(file, 62), 128);
    EXPECT_EQ(std::string(file.begin() + 86, file.begin() + 92), "VEXOTr");
    EXPECT_EQ(U16(file, 92), 3);
    EXPECT_EQ(std::string(file.begin() + 94, file.begin() + 100), "VEXOTr");
    EXPECT_EQ(U16(file, 100), 3);
    // Leaves out the fields checked above: the word at 62 and, from 86 to 101, two six-letter
    // names each followed by a two-byte class number.
    for (std::size_t i = 16; i < 128; ++i) {
        if (i != 62 && i != 63 && (i < 86 || i >= 102)) {
            EXPECT_EQ(file[i], 0) << "header byte " << i;
        }
    }

    // Class 3 follows the six letters, and slot 7 stands at byte 12, both low byte first. The same
    // 16 bytes appear in the index entry and at the start of the object.
    const Bytes id{'V', 'E', 'X', 'O', 'T', 'r', 3, 0, 0, 0, 0, 0, 7, 0, 0, 0};
    // Counted from the index at byte 128, so the object begins at 128 + 5120 = 5248.
    EXPECT_EQ(U32(file, 128), 5120U);
    EXPECT_EQ(Bytes(file.begin() + 132, file.begin() + 148), id);
    // The first entry takes 20 bytes, from 128 to 147; the unused rest of the index must be zero.
    for (std::size_t i = 148; i < 5248; ++i) {
        ASSERT_EQ(file[i], 0) << "index byte " << i;
    }

    const std::size_t object = 5248;
    EXPECT_EQ(Bytes(file.begin() + object, file.begin() + object + 16), id);
    EXPECT_EQ(file[object + 16], 0x64);
    // Where the code begins, counted from the object's start: 45 bytes of fields and the 4 letters
    // of the title, with no terminator. The next word is the code's length, prologue and body
    // together.
    EXPECT_EQ(U32(file, object + 17), 45U + 4);
    EXPECT_EQ(U32(file, object + 21), 56U + 10);
    EXPECT_EQ(U32(file, object + 25), 0U);
    EXPECT_EQ(U32(file, object + 29), 64U);
    EXPECT_EQ(U32(file, object + 33), 2U);
    EXPECT_EQ(U32(file, object + 37), 0U);
    EXPECT_EQ(U32(file, object + 41), 0x11223344U);
    EXPECT_EQ(std::string(file.begin() + object + 45, file.begin() + object + 49), "B737");
    EXPECT_EQ(file[object + 49], 0xA0);       // prologue
    // The prologue counts up from 0xA0, so its last byte, number 55, is 0xA0 + 55 = 0xD7.
    EXPECT_EQ(file[object + 49 + 55], 0xD7);  // its last byte
    // The body begins at 45 + 4 + 56 = 105 and runs to the end of the file, with no padding after
    // it.
    EXPECT_EQ(Bytes(file.begin() + object + 105, file.end()), Bytes(10, 0x5A));
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(files_.files.count(kTemporary), 0U);
}

TEST_F(ClasslibWriteTest, EmptyTitleGivesCodeOffset45) {
    ASSERT_TRUE(libraries_.WriteObject(Object(3, 1, "", 4, 1), aircraft_));
    EXPECT_EQ(U32(File(kClass3), 5248 + 17), 45U);
    EXPECT_EQ(File(kClass3).size(), 5248U + 45 + 56 + 4);
}

TEST_F(ClasslibWriteTest, NewSlotRenumbersEntriesFromItUpAndAppendsLast) {
    struct Case {
        std::vector<int> before;
        int slot;
        std::vector<int> after;
    };
    // Writing slot 2 into 1, 2, 3 turns 2 and 3 into 3 and 4 and adds the new 2 last: 1, 3, 4, 2.
    // Slot 4 is above them all, so nothing moves.
    const Case cases[] = {
        {{1, 2, 3}, 1, {2, 3, 4, 1}},
        {{1, 2, 3}, 2, {1, 3, 4, 2}},
        {{1, 2, 3}, 4, {1, 2, 3, 4}},
        {{1, 2, 3}, 3, {1, 2, 4, 3}},
    };
    for (const Case& c : cases) {
        files_.files.clear();
        WriteSlots(3, c.before);
        const std::size_t oldSize = File(kClass3).size();
        ASSERT_TRUE(libraries_.WriteObject(Object(3, c.slot, "New", 30, 0xEE), aircraft_));
        EXPECT_EQ(Slots(kClass3), c.after) << "slot " << c.slot;
        const auto entries = Entries(kClass3);
        ASSERT_EQ(entries.size(), c.before.size() + 1);
        // The new object starts where the old file ended. Three objects of 45 + 2 + 56 + 20 = 123
        // bytes make a file of 5617, so the offset is 5617 - 128 = 5489.
        EXPECT_EQ(entries.back().offset, oldSize - 128);
        // The old objects' bytes are untouched: only the index changed.
        EXPECT_EQ(Fills(kClass3).back(), 0xEE);
        EXPECT_EQ(CheckClassLibrary(File(kClass3)).verdict, LibraryVerdict::kIntact)
            << "slot " << c.slot;
    }
}

TEST_F(ClasslibWriteTest, RenumbersEntriesOfEveryClassInACustomLibrary) {
    const std::string custom = "ORB\\Aerlan\\Scenery\\Mine.BGL";
    // Slots rise whatever their class: writing class 3 slot 1 moves the class 2 entry from 2 to 3,
    // and slot 2 then moves it to 4.
    for (const auto& [classNumber, slot] : {std::pair{2, 2}, std::pair{3, 1}, std::pair{3, 2}}) {
        LibraryObject object = Object(classNumber, slot, "X", 8, 1);
        object.libraryName = "Mine.BGL";
        ASSERT_TRUE(libraries_.WriteObject(object, aircraft_));
    }
    // This second class 3 slot 2 raises 4 to 5 and the old 2 to 3, while 1 stays.
    LibraryObject object = Object(3, 2, "Y", 8, 2);
    object.libraryName = "Mine.BGL";
    ASSERT_TRUE(libraries_.WriteObject(object, aircraft_));
    // Written: [2], [3 1], [4 1 2]; the class 2 entry moves with the rest.
    EXPECT_EQ(Slots(custom), (std::vector<int>{5, 1, 3, 2}));
    EXPECT_EQ(U16(File(custom), 92), 2);  // the class of the write that made it
    EXPECT_EQ(files_.files.count(kClass3), 0U);
}

TEST_F(ClasslibWriteTest, FailureReportsError3WithFileAndTitleAndKeepsTheLibrary) {
    struct Case {
        const char* what;
        bool existing;
        bool locked;
    };
    const Case cases[] = {
        {"cannot create a new library", false, false},
        {"existing library cannot be opened", true, true},
    };
    for (const Case& c : cases) {
        // Assigns into the same object that libraries_ was built on, which clears the files, the
        // locks, the failing step and the operation count together.
        files_ = {};
        messages_.shown.clear();
        if (c.existing) {
            WriteSlots(3, {1});
        }
        const Bytes before = c.existing ? File(kClass3) : Bytes{};
        if (c.locked) {
            // A locked file still exists but does not open. The write must report that instead of
            // taking the library for missing and beginning a new one.
            files_.locked.insert(kClass3);
        } else {
            // The count is at 0 after the reset above, so the step is measured from the start of
            // the write below.
            files_.failAt = 1;  // the temporary file
        }
        EXPECT_FALSE(libraries_.WriteObject(Object(3, 1, "X", 8, 1), aircraft_)) << c.what;
        ASSERT_EQ(messages_.shown.size(), 1U) << c.what;
        const ClasslibShown& shown = messages_.shown[0];
        EXPECT_EQ(shown.title, ConverterString::kErrorTitle);
        EXPECT_EQ(shown.text, ConverterString::kOutputFailedText);
        EXPECT_EQ(shown.first, kClass3);
        // The fixture's aircraft title, not the object's title "X".
        EXPECT_EQ(shown.second, std::optional<std::string>("Boeing 737-400"));
        EXPECT_EQ(shown.error, 3);
        EXPECT_EQ(files_.files.count(kClass3) != 0, c.existing) << c.what;
        if (c.existing) {
            EXPECT_EQ(File(kClass3), before) << c.what;
        }
        EXPECT_EQ(files_.files.count(kTemporary), 0U) << c.what;
    }
}

TEST_F(ClasslibWriteTest, FailureAtAnyStepLeavesThePreviousLibraryByteForByte) {
    // Large enough that the old objects are copied in more than one piece.
    ASSERT_TRUE(libraries_.WriteObject(Object(3, 1, "Big", std::size_t{3} << 20, 7), aircraft_));
    WriteSlots(3, {2, 3});
    const Bytes before = File(kClass3);
    int failures = 0;
    // Each pass fails the next operation. The previous passes left the library unchanged, so they
    // all start from slots 1, 2, 3; the first pass that reaches no failing step succeeds and ends
    // the loop.
    for (int step = 0;; ++step) {
        files_.failAt = step;
        files_.operations = 0;
        // Emptied on each pass so that the count below belongs to this write alone.
        messages_.shown.clear();
        const bool written = libraries_.WriteObject(Object(3, 2, "New", 100, 9), aircraft_);
        if (written) {
            break;
        }
        ++failures;
        ASSERT_EQ(File(kClass3), before) << "failing step " << step;
        EXPECT_EQ(files_.files.count(kTemporary), 0U) << "failing step " << step;
        ASSERT_EQ(messages_.shown.size(), 1U);
        EXPECT_EQ(messages_.shown[0].error, 3);
    }
    EXPECT_GE(failures, 8);  // open, create, reads, appends and the replace
    // The write that succeeded raised 2 and 3 and added its own slot 2 last, once, so the failed
    // passes left no entries behind.
    EXPECT_EQ(Slots(kClass3), (std::vector<int>{1, 3, 4, 2}));
}

TEST_F(ClasslibWriteTest, FullIndexIsRefused) {
    LibraryObject first = Object(3, 1, "X", 2, 1);
    first.libraryName = "Full.BGL";
    // The index holds 5120 / 20 = 256 entries. Writing slot 1 again and again is no clash, as each
    // write moves the earlier entries up; at the end the oldest has slot 256.
    for (int i = 0; i < 256; ++i) {
        ASSERT_TRUE(libraries_.WriteObject(first, aircraft_)) << i;
    }
    const Bytes before = File("ORB\\Aerlan\\Scenery\\Full.BGL");
    EXPECT_FALSE(libraries_.WriteObject(first, aircraft_));
    EXPECT_EQ(File("ORB\\Aerlan\\Scenery\\Full.BGL"), before);
    ASSERT_EQ(messages_.shown.size(), 1U);
    EXPECT_EQ(messages_.shown[0].error, 3);
}

TEST_F(ClasslibWriteTest, SlotThatWouldWrapIsRefused) {
    // 65535 is the largest slot a 16-bit field holds. A new slot 1 would raise it to 65536, which
    // would be stored as 0, so the write is refused.
    WriteSlots(3, {65535});
    const Bytes before = File(kClass3);
    EXPECT_FALSE(libraries_.WriteObject(Object(3, 1, "X", 2, 1), aircraft_));
    EXPECT_EQ(File(kClass3), before);
    ASSERT_EQ(messages_.shown.size(), 1U);
    EXPECT_EQ(messages_.shown[0].error, 3);
}

TEST_F(ClasslibWriteTest, FileTooShortForAnIndexIsBegunAnew) {
    // 100 bytes do not even fill the 128-byte header, so there are no entries to keep. The write
    // succeeds and its object lands at 5120, as in a new library.
    files_.files[kClass3] = Bytes(100, 0xFF);
    ASSERT_TRUE(libraries_.WriteObject(Object(3, 5, "X", 2, 1), aircraft_));
    EXPECT_EQ(Slots(kClass3), (std::vector<int>{5}));
    EXPECT_EQ(Entries(kClass3)[0].offset, 5120U);
}

}  // namespace
}  // namespace aerolane::planewright::testing
