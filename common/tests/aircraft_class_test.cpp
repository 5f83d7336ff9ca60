/*
 * Checks the aircraft class tables and masks, then the packing of region and area into one code.
 * Both tests also try numbers just outside the valid range, where lookups must give empty text, a
 * zero bit or no code.
 */
#include "common/aircraft_class.h"

#include <gtest/gtest.h>

#include "common/area_code.h"

namespace aerolane {
namespace {

// Classes 12 and 13 have no name, yet their abbreviations are the number plus one.
TEST(AircraftClass, NamesAbbreviationsAndBits) {
    struct Case {
        int number;
        std::string_view name;
        std::string_view abbreviation;
    };
    const Case cases[] = {
        {0, "Executive", "EX"}, {8, "Glider, balloon, ultralight", "GL"},
        {9, "Commuter", "CO"},  {11, "User defined", "US"},
        {12, "", "13"},         {13, "", "14"},
        {14, "Ground", "GR"},   {15, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AircraftClassName(c.number), c.name) << c.number;
        EXPECT_EQ(AircraftClassAbbreviation(c.number), c.abbreviation) << c.number;
    }
    EXPECT_EQ(kAircraftClassAbbreviations[14][2], '\0');
    EXPECT_EQ(ClassBit(AircraftClass::kGround), 0x4000);
    EXPECT_EQ(ClassBit(15), 0);  // bit 15 is no class
    // Rebuilds the mask from IsNamedAircraftClass, so the constant and the predicate cannot drift
    // apart.
    ClassMask named = 0;
    for (int n = 0; n < kAircraftClassCount; ++n) {
        if (IsNamedAircraftClass(n)) {
            named = static_cast<ClassMask>(named | ClassBit(n));
        }
    }
    EXPECT_EQ(named, kNamedClassMask);
    // 0x8200 sets bits 9 and 15; only 9 may count as a class.
    EXPECT_TRUE(HasClass(0x8200, 9));
    EXPECT_FALSE(HasClass(0x8200, 15));
}

TEST(AreaCode, ComposesAndSplits) {
    // 2 * 256 + 1 = 513.
    EXPECT_EQ(ComposeAreaCode(2, 1), 513);
    EXPECT_EQ(ComposeAreaCode(255, 255), 0xFFFF);
    EXPECT_FALSE(ComposeAreaCode(1, 256));  // would read as region 2, area 0
    EXPECT_FALSE(ComposeAreaCode(256, 1));
    EXPECT_FALSE(ComposeAreaCode(-1, 1));
    EXPECT_EQ(AreaCodeRegion(513), 2);
    EXPECT_EQ(AreaCodeArea(513), 1);
}

}  // namespace
}  // namespace aerolane
