/*
 * Checks that the airlines of several areas end up in one list, sorted without regard to case
 * behind a leading " none" entry of code 0, and that a code is found again as a position in such a
 * list.
 */
#include "tracksmith/dialogs/forms/airline_list.h"

#include <gtest/gtest.h>

namespace aerolane::tracksmith {
namespace {

TEST(AirlineList, NoneFirstThenSortedIgnoringCase) {
    const std::vector<AreaRegion> regions = {
        {1, "Europe", {{"Lufthansa", 257}, {"alitalia", 258}}},
        {2, "America", {{"Delta", 513}}},
    };
    const std::vector<AreaEntry> expected = {
        {" none", 0}, {"alitalia", 258}, {"Delta", 513}, {"Lufthansa", 257}};
    EXPECT_EQ(BuildAirlineList(regions), expected);
}

TEST(AirlineList, EqualNamesKeepReadingOrderAndNoneStaysFirst) {
    // A name sorting before " none" (a control character) still follows it.
    const std::vector<AreaRegion> regions = {
        {1, "A", {{"KLM", 257}, {"\x01x", 258}}},
        {2, "B", {{"klm", 513}}},
    };
    const std::vector<AreaEntry> list = BuildAirlineList(regions);
    ASSERT_EQ(list.size(), 4U);
    EXPECT_EQ(list[0], (AreaEntry{" none", 0}));
    EXPECT_EQ(list[1].code, 258);
    // "KLM" and "klm" compare equal, so the first region's entry must stay ahead of the second's;
    // a sort that isn't stable could swap them.
    EXPECT_EQ(list[2], (AreaEntry{"KLM", 257}));
    EXPECT_EQ(list[3], (AreaEntry{"klm", 513}));
}

TEST(AirlineList, WithoutAreasOnlyNone) {
    EXPECT_EQ(BuildAirlineList({}), (std::vector<AreaEntry>{{" none", 0}}));
}

TEST(AirlineList, FindsByCode) {
    // Codes 0, 513, 257 are not ascending, so the lookup can't depend on their order: 257 is at
    // position 2.
    const std::vector<AreaEntry> list = {{" none", 0}, {"Delta", 513}, {"KLM", 257}};
    EXPECT_EQ(FindAirline(list, 0), 0);
    EXPECT_EQ(FindAirline(list, 257), 2);
    EXPECT_EQ(FindAirline(list, 258), std::nullopt);
}

}  // namespace
}  // namespace aerolane::tracksmith
