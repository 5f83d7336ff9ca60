/*
 * Checks the bytes of the area index in both directions: building it from converted records and
 * parsing it back into groups. The index is a run of 16-bit words, each group being class, area,
 * slot count and then the slots, closed by a group of 0xFFFF, 0xFFFF, 0. Expected bytes are
 * spelled as words so that the groups can be read in the tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planewright/registry/area_index.h"

namespace aerolane::planewright {
namespace {

ConvertedRecord Rec(std::uint32_t classNumber, AreaCode area, std::uint32_t slot) {
    ConvertedRecord record;
    record.classNumber = classNumber;
    record.areaCode = area;
    record.slot = slot;
    record.serial = slot;
    return record;
}

// Each word is appended low byte first, so 257 becomes 1, 1 and 0xFFFF two bytes of 0xFF.
std::vector<std::uint8_t> Words(std::initializer_list<std::uint16_t> words) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t w : words) {
        AppendLE(bytes, w);
    }
    return bytes;
}

// Groups are ordered by area and then class, whatever the order of the records. In the example,
// class 3 in area 0 collects slots 1 and 2 from the first and third record and stands before class
// 1 in area 257.
TEST(RegistryAreaIndex, BuildsGroupsBySortedInsertion) {
    struct Case {
        const char* name;
        std::vector<ConvertedRecord> records;
        std::vector<std::uint8_t> expected;
    };
    const std::vector<Case> cases = {
        {"empty", {}, Words({0xFFFF, 0xFFFF, 0})},
        // The example of the format: one group per pair, slots in list order.
        {"example",
         {Rec(3, 0, 1), Rec(1, 257, 1), Rec(3, 0, 2)},
         Words({3, 0, 2, 1, 2, 1, 257, 1, 1, 0xFFFF, 0xFFFF, 0})},
        // AreaCode first, then class: (5, area 1) before (1, area 2).
        {"area before class",
         {Rec(1, 2, 1), Rec(5, 1, 1), Rec(0, 2, 1)},
         Words({5, 1, 1, 1, 0, 2, 1, 1, 1, 2, 1, 1, 0xFFFF, 0xFFFF, 0})},
        // Slots stand in list order, not sorted.
        {"list order",
         {Rec(2, 0, 3), Rec(2, 0, 1), Rec(2, 0, 2)},
         Words({2, 0, 3, 3, 1, 2, 0xFFFF, 0xFFFF, 0})},
        // A damaged record with the end group's pair never joins it.
        {"end pair", {Rec(0xFFFF, 0xFFFF, 4)}, Words({0xFFFF, 0xFFFF, 1, 4, 0xFFFF, 0xFFFF, 0})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildAreaIndex(c.records), c.expected) << c.name;
    }
}

TEST(RegistryAreaIndex, ParsesWhatItBuildsAndRefusesDamage) {
    const std::vector<std::uint8_t> built =
        BuildAreaIndex({Rec(3, 0, 1), Rec(1, 257, 1), Rec(3, 0, 2)});
    std::string error;
    const auto groups = ParseAreaIndex(built, &error);
    ASSERT_TRUE(groups) << error;
    const std::vector<AreaGroup> expected = {{3, 0, {1, 2}}, {1, 257, {1}}};
    EXPECT_EQ(*groups, expected);
    // The end group alone is a valid index with no groups, which differs from a failed parse; the
    // error pointer may be null.
    ASSERT_TRUE(ParseAreaIndex(Words({0xFFFF, 0xFFFF, 0}), nullptr));
    EXPECT_TRUE(ParseAreaIndex(Words({0xFFFF, 0xFFFF, 0}), nullptr)->empty());

    struct Bad {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Each entry breaks one rule: a group needs its three words, the count may not reach past the
    // data (5 slots claimed, 2 there), the end group must come, and nothing may follow it, not
    // even a single byte.
    const std::vector<Bad> bad = {
        {"empty", {}},
        {"half a group", Words({3, 0})},
        {"slots past the end", Words({3, 0, 5, 1, 2})},
        {"no end group", Words({3, 0, 1, 1})},
        {"bytes after the end", Words({0xFFFF, 0xFFFF, 0, 7})},
        {"odd byte", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1}},
    };
    for (const Bad& b : bad) {
        error.clear();
        EXPECT_FALSE(ParseAreaIndex(b.bytes, &error)) << b.name;
        EXPECT_FALSE(error.empty()) << b.name;
    }
}

}  // namespace
}  // namespace aerolane::planewright
