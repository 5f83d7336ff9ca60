/*
 * Tests CheckClassLibrary on library files that the fixture writes. The tests build a class 3
 * library through WriteSlots and WriteObject, take its bytes with File(kClass3) and look at the
 * verdict, the objects found or the first problem. One test damages a copy of those bytes; the
 * others check them as written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planewright/tests/classlib_fixture.h"

namespace aerolane::planewright::testing {
namespace {

const std::string kClass3 = "ORB\\Aerlan\\Scenery\\VEXOTr03.BGL";
constexpr std::size_t kSecondEntry = 128 + 20;  // the second index entry

using ClasslibCheckTest = ClasslibTest;

// Overwrites four bytes in place without a range check, so at + 4 must not pass the end of f.
void PutU32(Bytes& f, std::size_t at, std::uint32_t v) {
    StoreLEUnchecked<std::uint32_t>(f.data() + at, v);
}

TEST_F(ClasslibCheckTest, ListsWhatWasWritten) {
    WriteSlots(3, {1, 2});
    // Slot 1 is already taken, yet three objects are expected with the new one last: its bytes go
    // to the end of the file while its index entry says slot 1.
    ASSERT_TRUE(libraries_.WriteObject(Object(3, 1, "Boeing 747", 40, 9), aircraft_));
    const LibraryReport report = CheckClassLibrary(File(kClass3));
    ASSERT_EQ(report.verdict, LibraryVerdict::kIntact);
    EXPECT_EQ(report.headerClass, 3);
    ASSERT_EQ(report.objects.size(), 3U);
    const LibraryObjectInfo& last = report.objects[2];
    EXPECT_EQ(last.entry.slot, 1);
    EXPECT_EQ(last.entry.classNumber, 3);
    EXPECT_EQ(last.title, "Boeing 747");
    EXPECT_EQ(last.airA, 0x11223344U);
    EXPECT_EQ(last.codeOffset, 55U);
    EXPECT_EQ(last.codeSize, 96U);
    EXPECT_EQ(last.span.start + last.span.size, File(kClass3).size());
    // The first object follows 128 header bytes and 5120 index bytes, so it starts at 5248. It is
    // 45 + 2 + 56 + 20 = 123 bytes long, which puts the second at 5371.
    EXPECT_EQ(report.objects[0].span.start, 5248U);
    EXPECT_EQ(report.objects[0].span.size, 45U + 2 + 56 + 20);
    EXPECT_EQ(report.objects[1].span.start, 5248U + 123);
}

TEST_F(ClasslibCheckTest, TellsDamageFromNoLibrary) {
    struct Case {
        const char* what;
        void (*change)(Bytes&);
        LibraryVerdict verdict;
        const char* problem;  // part of the first problem
    };
    // Each case spoils one thing in an intact library of three objects. Index offsets count from
    // byte 128, so the first object has offset 5120, and 5100 in the second entry falls before it.
    // With entries 0 to 2 in use, 128 + 3 * 20 + 30 lies in entry 4, behind the entry that ends
    // the list.
    const Case cases[] = {
        {"short file", [](Bytes& f) { f.resize(5247); }, LibraryVerdict::kNotALibrary, "shorter"},
        {"opening byte", [](Bytes& f) { f[4] = 0; }, LibraryVerdict::kNotALibrary, "open"},
        {"header name", [](Bytes& f) { f[95] = 'x'; }, LibraryVerdict::kDamaged, "header byte 95"},
        {"header classes differ", [](Bytes& f) { f[100] = 4; }, LibraryVerdict::kDamaged,
         "header byte 100"},
        {"first offset", [](Bytes& f) { PutU32(f, 128, 5121); }, LibraryVerdict::kDamaged,
         "not 5120"},
        {"offset past the end", [](Bytes& f) { PutU32(f, kSecondEntry, 0xFFFFFF00); },
         LibraryVerdict::kDamaged, "entry 1: offset"},
        {"offsets out of order", [](Bytes& f) { PutU32(f, kSecondEntry, 5100); },
         LibraryVerdict::kDamaged, "not after"},
        {"entry after the end", [](Bytes& f) { f[128 + 3 * 20 + 30] = 1; },
         LibraryVerdict::kDamaged, "after the end of the list"},
        {"ill-formed id", [](Bytes& f) { f[kSecondEntry + 4] = 'W'; }, LibraryVerdict::kDamaged,
         "ill-formed"},
        {"slot twice", [](Bytes& f) { f[kSecondEntry + 16] = 1; }, LibraryVerdict::kDamaged,
         "twice"},
        {"object id class", [](Bytes& f) { f[5248 + 6] = 4; }, LibraryVerdict::kDamaged, "differs"},
        {"object marker", [](Bytes& f) { f[5248 + 16] = 0x65; }, LibraryVerdict::kDamaged,
         "not as written"},
        {"code size", [](Bytes& f) { PutU32(f, 5248 + 21, 77); }, LibraryVerdict::kDamaged,
         "disagree"},
        {"trailing byte", [](Bytes& f) { f.push_back(0); }, LibraryVerdict::kDamaged,
         "entry 2: code offset"},
    };
    for (const Case& c : cases) {
        files_.files.clear();
        WriteSlots(3, {1, 2, 3});
        Bytes file = File(kClass3);
        c.change(file);
        const LibraryReport report = CheckClassLibrary(file);
        EXPECT_EQ(report.verdict, c.verdict) << c.what;
        // Stops the test before problems[0] would be read from an empty list.
        ASSERT_FALSE(report.problems.empty()) << c.what;
        EXPECT_NE(report.problems[0].find(c.problem), std::string::npos)
            << c.what << ": " << report.problems[0];
    }
}

TEST_F(ClasslibCheckTest, ObjectsKeepTheirWrittenSlotAfterRenumbering) {
    WriteSlots(3, {1, 2});
    // Writing at slot 1 and removing slot 2 both shift slots of objects already written. An object
    // whose own bytes still name its earlier slot must pass as intact.
    ASSERT_TRUE(libraries_.WriteObject(Object(3, 1, "X", 4, 1), aircraft_));
    ASSERT_TRUE(libraries_.RemoveObject(3, 2));
    EXPECT_EQ(CheckClassLibrary(File(kClass3)).verdict, LibraryVerdict::kIntact);
}

}  // namespace
}  // namespace aerolane::planewright::testing
