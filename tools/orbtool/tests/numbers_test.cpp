// The decimal forms print what parses back to the same bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "tools/orbtool/core/orb_numbers.h"

namespace aerolane::orbtool {
namespace {

TEST(Numbers, IntegersInBothBasesAndTheirLimits) {
    EXPECT_EQ(ParseInteger("-12"), -12);
    EXPECT_EQ(ParseInteger("0x1F"), 31);
    EXPECT_EQ(ParseInteger("-0x80000000"), -2147483648LL);
    EXPECT_EQ(ParseInteger("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ParseInteger("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    // The long number is one above the largest 64-bit value and has to be refused, not wrapped.
    // "0x" and "-" lack digits, and "12a" has something left over after them.
    for (const char* bad : {"", "-", "0x", "12a", "1.0", "9223372036854775808", "@a"}) {
        EXPECT_FALSE(ParseInteger(bad).has_value()) << bad;
    }
}

TEST(Numbers, DegreesAndFixedPointComeBackExactly) {
    std::mt19937 random(3);
    std::uniform_int_distribution<std::int32_t> any(std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
    std::uniform_int_distribution<std::int64_t> small(-(std::int64_t{1} << 40),
                                                      std::int64_t{1} << 40);
    for (int i = 0; i < 5000; ++i) {
        const std::int32_t units = any(random);
        // Some values have no latitude text and are passed over; longitude must have a text for
        // every 32-bit value, hence the ASSERT below.
        if (const auto text = LatitudeDegrees(units)) {
            EXPECT_EQ(LatitudeFromDegrees(*text), units) << *text;
        }
        const auto longitude = LongitudeDegrees(units);
        ASSERT_TRUE(longitude.has_value()) << units;
        EXPECT_EQ(LongitudeFromDegrees(*longitude), units) << *longitude;
        // The shift clears the low 8 of the 32 fraction bits and keeps the value within 65536
        // either way, which leaves steps of 2^-24.
        const std::int64_t fixed = small(random) << 8;
        if (const auto text = FixedDecimal(fixed)) {
            EXPECT_EQ(FixedFromDecimal(*text), fixed) << *text;
        }
    }
    // The whole part starts at bit 32, so 40 << 32 is 40.0. Below, 3 << 31 is one and a half times
    // 2^32, so 1.5.
    EXPECT_EQ(FixedDecimal(std::int64_t{40} << 32), "40.0");
    EXPECT_EQ(FixedDecimal(-(std::int64_t{3} << 31)), "-1.5");
    EXPECT_EQ(FixedDecimal(1), std::nullopt);  // 2^-32 has no short decimal form
    EXPECT_EQ(FixedFromDecimal("0.25"), std::int64_t{1} << 30);
    EXPECT_EQ(LatitudeDegrees(5051995), "45.46");
}

}  // namespace
}  // namespace aerolane::orbtool
