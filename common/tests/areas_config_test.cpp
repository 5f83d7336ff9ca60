/*
 * Checks how ReadAreasConfig turns numbered sections and keys into regions with coded areas. Most
 * tests parse profile text held in memory through Read and compare whole results. The last one
 * swaps in a ProfileSource that never runs out of answers, so that only the reader's own limits
 * can end the loops.
 */
#include "common/areas_config.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/private_profile.h"

namespace aerolane {
namespace {

std::vector<AreaRegion> Read(std::string_view file) {
    return ReadAreasConfig(PrivateProfile::Parse(file));
}

// A code is region * 256 + area, so Region1 Area2 is 258 and Region2 Area1 is 513. AllAreas joins
// the regions in order.
TEST(AreasConfig, GivesEachAreaItsCode) {
    const auto regions = Read(
        "[Region1]\nName=Europe\nArea1=Lufthansa\nArea2=Alitalia\n"
        "[Region2]\nName=America\nArea1=Delta\n");
    const std::vector<AreaRegion> expected = {
        {1, "Europe", {{"Lufthansa", 257}, {"Alitalia", 258}}},
        {2, "America", {{"Delta", 513}}},
    };
    EXPECT_EQ(regions, expected);
    EXPECT_EQ(AllAreas(regions),
              (std::vector<AreaEntry>{{"Lufthansa", 257}, {"Alitalia", 258}, {"Delta", 513}}));
}

// A missing or empty Name ends all reading, while a missing or empty area ends only its own
// region: with Area3 after a gap, Region2 is still read.
TEST(AreasConfig, StopRules) {
    struct Case {
        const char* what;
        std::string_view file;
        std::vector<AreaRegion> expected;
    };
    const Case cases[] = {
        {"missing or empty file", "", {}},
        {"regions start at 1", "[Region2]\nName=B\nArea1=x\n", {}},
        {"a gap in the regions ends them",
         "[Region1]\nName=A\n[Region3]\nName=C\nArea1=x\n",
         {{1, "A", {}}}},
        {"an empty Name ends the regions",
         "[Region1]\nName=A\n[Region2]\nName=\nArea1=x\n[Region3]\nName=C\n",
         {{1, "A", {}}}},
        {"a quoted empty Name is empty", "[Region1]\nName=\"\"\nArea1=x\n", {}},
        {"a gap in the areas ends them",
         "[Region1]\nName=A\nArea1=x\nArea3=z\n[Region2]\nName=B\nArea1=y\n",
         {{1, "A", {{"x", 257}}}, {2, "B", {{"y", 513}}}}},
        {"an empty area ends them", "[Region1]\nName=A\nArea1=\nArea2=y\n", {{1, "A", {}}}},
        {"names and keys in any case, values trimmed and unquoted",
         "[REGION1]\nname = A \narea1=\" x \"\n",
         {{1, "A", {{" x ", 257}}}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.file), c.expected) << c.what;
    }
}

TEST(AreasConfig, ValuesAreCutTo63Characters) {
    const std::string longName(70, 'n');
    const auto regions = Read("[Region1]\nName=" + longName + "\nArea1=" + longName + "\n");
    // Asserted, not expected, because the next lines index the vector.
    ASSERT_EQ(regions.size(), 1U);
    EXPECT_EQ(regions[0].name, longName.substr(0, 63));
    ASSERT_EQ(regions[0].areas.size(), 1U);
    EXPECT_EQ(regions[0].areas[0].name, longName.substr(0, 63));
}

// Answers every Name and Area%d, to find where reading stops.
class EndlessAreas final : public ProfileSource {
public:
    std::string GetString(std::string_view, std::string_view key, std::string_view,
                          std::size_t) const override {
        // Echoing the key means no lookup is ever empty.
        return std::string(key);
    }
};

TEST(AreasConfig, StopsWhereCodesWouldCollide) {
    const auto regions = ReadAreasConfig(EndlessAreas());
    ASSERT_EQ(regions.size(), 255U);
    EXPECT_EQ(regions.back().number, 255);
    ASSERT_EQ(regions.back().areas.size(), 255U);
    EXPECT_EQ(regions.back().areas.back().code, 0xFFFF);
    // Region 1 ends at 256 + 255 = 0x01FF; an area 256 would take 0x0200, the code of region 2,
    // area 0.
    EXPECT_EQ(regions.front().areas.back().code, 0x01FF);
}

}  // namespace
}  // namespace aerolane
