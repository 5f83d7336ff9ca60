/*
 * Removes objects from class libraries held in memory and checks both the bytes that remain and
 * the slots in the index. A removal lowers the entries above the removed slot by one, while the
 * objects themselves keep the bytes they were written with. The tests therefore compare two
 * things: slots from the index and body fills from the objects. When a removal fails, the library
 * must be unchanged and the temporary file gone, and an injected file failure shows no message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planewright/conversion/class_library_layout.h"
#include "planewright/tests/classlib_fixture.h"

namespace aerolane::planewright::testing {
namespace {

const std::string kClass3 = "ORB\\Aerlan\\Scenery\\VEXOTr03.BGL";
const std::string kTemporary = "ORB\\Aerlan\\Scenery\\Temp.MCv";

using ClasslibRemoveTest = ClasslibTest;

// With no object left the file itself goes, rather than staying behind with an empty index.
TEST_F(ClasslibRemoveTest, RemovingTheOnlyObjectDeletesTheLibrary) {
    WriteSlots(3, {1});
    EXPECT_TRUE(libraries_.RemoveObject(3, 1));
    EXPECT_EQ(files_.files.count(kClass3), 0U);
    EXPECT_EQ(files_.files.count(kTemporary), 0U);
}

TEST_F(ClasslibRemoveTest, RemovingASlotGivesTheLibraryWrittenWithoutIt) {
    struct Case {
        std::vector<int> slots;
        int removed;
        std::vector<int> kept;  // slots, as written fresh, of what should remain
        std::vector<int> fills;
    };
    // Fills equal the slots the objects were first written with, so they show which objects
    // survived. Removing 2 from 1, 2, 3 leaves fills 1 and 3, while the index calls them 1 and 2.
    // Removing 9 changes nothing and still succeeds.
    const Case cases[] = {
        {{1, 2, 3}, 2, {1, 2}, {1, 3}},
        {{1, 2, 3}, 1, {1, 2}, {2, 3}},
        {{1, 2, 3}, 3, {1, 2}, {1, 2}},
        // A slot not in the library: every higher slot still moves down.
        {{1, 3, 4}, 2, {1, 2, 3}, {1, 3, 4}},
        {{1, 2, 3}, 9, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        files_.files.clear();
        WriteSlots(3, c.slots);
        ASSERT_TRUE(libraries_.RemoveObject(3, c.removed)) << "slot " << c.removed;
        // A copy, because the files are cleared before the comparison at the end.
        const Bytes removed = File(kClass3);
        EXPECT_EQ(Slots(kClass3), c.kept) << "slot " << c.removed;
        EXPECT_EQ(Fills(kClass3), c.fills) << "slot " << c.removed;
        // Offsets count from the index at byte 128, so 5120 is byte 5248 of the file, just after
        // the index. The first kept object must move there even when the one before it was
        // removed.
        EXPECT_EQ(Entries(kClass3).front().offset, 5120U);
        EXPECT_EQ(CheckClassLibrary(removed).verdict, LibraryVerdict::kIntact);
        EXPECT_EQ(files_.files.count(kTemporary), 0U);

        // The kept objects written afresh (an object keeps the slot it was
        // written with in its own ID): the same bytes but the index's slots.
        files_.files.clear();
        // The fills serve as slots here because they are the original ones, which gives the same
        // titles, IDs and bodies as the kept objects.
        WriteSlots(3, c.fills);
        Bytes fresh = File(kClass3);
        for (std::size_t i = 0; i < c.kept.size(); ++i) {
            // The second entry's slot, for example, lies at 128 + 20 + 4 + 12 = 164; after
            // removing slot 2 it is changed from 3 to 2.
            StoreLEUnchecked<std::uint16_t>(
                fresh.data() + kIndexOffset + i * kIndexEntrySize + kEntryId + kIdSlot,
                static_cast<std::uint16_t>(c.kept[i]));
        }
        EXPECT_EQ(removed, fresh) << "slot " << c.removed;
    }
}

TEST_F(ClasslibRemoveTest, FailuresLeaveTheLibraryAsItWas) {
    WriteSlots(3, {1, 2, 3});
    const Bytes before = File(kClass3);
    int failures = 0;
    // Fails one operation later on each pass. Once the step lies beyond the last operation nothing
    // fails, the removal succeeds and the loop ends.
    for (int step = 0;; ++step) {
        files_.failAt = step;
        // The count runs on between calls, so it has to restart for the step to mean an operation
        // of this removal.
        files_.operations = 0;
        if (libraries_.RemoveObject(3, 2)) {
            break;
        }
        ++failures;
        ASSERT_EQ(File(kClass3), before) << "failing step " << step;
        EXPECT_EQ(files_.files.count(kTemporary), 0U) << "failing step " << step;
    }
    // Guards against a loop that ends early without having tried the file operations.
    EXPECT_GE(failures, 8);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(Slots(kClass3), (std::vector<int>{1, 2}));
}

TEST_F(ClasslibRemoveTest, MemoryRunningOutIsToldAndLeavesTheLibrary) {
    WriteSlots(3, {1, 2});
    const Bytes before = File(kClass3);
    // Stands for an allocation that fails. Unlike a failed file operation, this one is shown to
    // the user.
    libraries_.SetBufferAllocator([](std::vector<std::uint8_t>&, std::size_t) { return false; });
    EXPECT_FALSE(libraries_.RemoveObject(3, 1));
    EXPECT_EQ(File(kClass3), before);
    EXPECT_EQ(files_.files.count(kTemporary), 0U);
    ASSERT_EQ(messages_.shown.size(), 1U);
    EXPECT_EQ(messages_.shown[0].title, ConverterString::kErrorTitle);
    EXPECT_EQ(messages_.shown[0].text, ConverterString::kNoMemoryText);
}

TEST_F(ClasslibRemoveTest, RefusesWhatItCannotCopyFaithfully) {
    struct Case {
        const char* what;
        void (*damage)(Bytes&);
    };
    // Byte 148 holds the second entry's offset. 5000 is below the first entry's 5120, so the
    // entries no longer ascend; a file cut to 5000 bytes ends before the index does at 5248.
    const Case cases[] = {
        {"entry past the end of the file",
         [](Bytes& f) { StoreLEUnchecked<std::uint32_t>(f.data() + 128 + 20, 0x7FFFFFFF); }},
        {"entries out of file order",
         [](Bytes& f) { StoreLEUnchecked<std::uint32_t>(f.data() + 128 + 20, 5000); }},
        {"shorter than the index", [](Bytes& f) { f.resize(5000); }},
    };
    for (const Case& c : cases) {
        files_.files.clear();
        WriteSlots(3, {1, 2});
        c.damage(files_.files[kClass3]);
        const Bytes before = File(kClass3);
        EXPECT_FALSE(libraries_.RemoveObject(3, 1)) << c.what;
        EXPECT_EQ(File(kClass3), before) << c.what;
        EXPECT_EQ(files_.files.count(kTemporary), 0U) << c.what;
    }
}

TEST_F(ClasslibRemoveTest, MissingLibraryIsAFailure) {
    EXPECT_FALSE(libraries_.RemoveObject(3, 1));
    EXPECT_TRUE(files_.files.empty());
}

TEST_F(ClasslibRemoveTest, DeleteAllTakesClasses0To14Only) {
    // Only even classes get a library, so DeleteAll must also succeed where a class has none.
    for (int classNumber = 0; classNumber < 15; classNumber += 2) {
        WriteSlots(classNumber, {1});
    }
    LibraryObject custom = Object(3, 1, "X", 2, 1);
    // A library name of its own puts the object in Mine.BGL instead of the class 3 file, out of
    // DeleteAll's reach.
    custom.libraryName = "Mine.BGL";
    ASSERT_TRUE(libraries_.WriteObject(custom, aircraft_));
    files_.files["ORB\\Aerlan\\Scenery\\VEXOTr15.BGL"] = {1};
    files_.files["ORB\\Aerlan\\Texture\\01000100.LGO"] = {1};

    EXPECT_TRUE(libraries_.DeleteAll());
    std::vector<std::string> left;
    for (const auto& [path, bytes] : files_.files) {
        left.push_back(path);
    }
    // The map iterates in path order, which fixes the order expected here.
    EXPECT_EQ(left, (std::vector<std::string>{"ORB\\Aerlan\\Scenery\\Mine.BGL",
                                              "ORB\\Aerlan\\Scenery\\VEXOTr15.BGL",
                                              "ORB\\Aerlan\\Texture\\01000100.LGO"}));
}

}  // namespace
}  // namespace aerolane::planewright::testing
