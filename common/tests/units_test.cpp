/*
 * Pins the unit conversions, the 32.32 and 16.16 fixed-point helpers and the splitting of
 * coordinates into degrees, minutes and seconds to exact numbers. The cases centre on where a
 * conversion may go wrong: negative values, the rounding direction, the wrap at a full turn and
 * the ends of the integer range. Where a pair of functions converts both ways, several tests also
 * check that a value survives the round trip.
 */
#include "common/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "common/coordinate_dms.h"
#include "common/fixed_point.h"

namespace aerolane {
namespace {

TEST(Units, LatitudeAndAngleScales) {
    EXPECT_DOUBLE_EQ(DegreesToLatitudeUnits(90.0), 10001750.0);
    EXPECT_DOUBLE_EQ(LatitudeUnitsToDegrees(-10001750.0), -90.0);
    EXPECT_EQ(DegreesToAngle32(180.0), 0x80000000U);
    // -90 degrees is -0.25 turn; subtracting its floor, -1, gives 0.75 turn, which is 0xC0000000.
    EXPECT_EQ(DegreesToAngle32(-90.0), 0xC0000000U);
    EXPECT_EQ(DegreesToAngle32(360.0), 0U);
    EXPECT_EQ(DegreesToAngle32(359.99999999999), 0U);  // rounds up to a whole turn
    // The same bits read as signed give -90 and as unsigned 270, so the caller's choice of
    // function decides the range.
    EXPECT_DOUBLE_EQ(Angle32ToDegrees(static_cast<std::int32_t>(0xC0000000U)), -90.0);
    EXPECT_DOUBLE_EQ(Heading32ToDegrees(0xC0000000U), 270.0);
    EXPECT_EQ(Angle16ToAngle32(0x4000), 0x40000000U);
    // The low half is cut off, not rounded; rounding would give 0x4001.
    EXPECT_EQ(Angle32ToAngle16(0x4000FFFFU), 0x4000);
    EXPECT_DOUBLE_EQ(Angle16ToDegrees(0x8000), 180.0);
}

TEST(Units, TimeScales) {
    // One wait tick is 32768 / 256 = 128 track ticks, so -3 becomes -384.
    EXPECT_EQ(WaitToTrackTicks(-3), -384);
    EXPECT_EQ(SecondsToTrackTicks(60.0), 1966080);
    EXPECT_EQ(SecondsToTrackTicks(-1.00001), -32768);  // toward zero
    EXPECT_DOUBLE_EQ(TrackTicksToSeconds(49152), 1.5);
    EXPECT_DOUBLE_EQ(WaitTicksToSeconds(384), 1.5);
}

TEST(Units, DisplayConversionsUseTheProgramsConstants) {
    // Not 0.3048 / 1852.0/3600: shown values must match what users know.
    EXPECT_DOUBLE_EQ(MetresToFeet(1000.0), 3280.83);
    EXPECT_DOUBLE_EQ(FeetToMetres(1000.0), 304.80091927957254);
    EXPECT_DOUBLE_EQ(MetresPerSecondToKnots(100.0), 194.35615124366);
    EXPECT_DOUBLE_EQ(KnotsToMetresPerSecond(100.0), 51.4519346880008);
    // Feet and knots are near-inverses, so whole numbers survive a round trip.
    for (int v : {0, 1, 250, 3000, 35000}) {
        // The factors multiply to almost exactly 1, so the result may miss the whole number by a
        // tiny fraction, which lround removes.
        EXPECT_EQ(std::lround(MetresToFeet(FeetToMetres(v))), v);
        EXPECT_EQ(std::lround(MetresPerSecondToKnots(KnotsToMetresPerSecond(v))), v);
    }
}

TEST(Units, PitchShownAndStored) {
    EXPECT_FLOAT_EQ(PitchToDegrees(static_cast<std::int32_t>(kIgnoreValue)), -180.0F);
    // -180 times the rounded factor falls just short of -2^31, and rounding to nearest reaches it.
    // Storing -180 degrees therefore gives the ignore marker.
    EXPECT_EQ(DegreesToPitch(-180.0), static_cast<std::int32_t>(kIgnoreValue));
    EXPECT_EQ(DegreesToPitch(90.0), 1073741824);
    EXPECT_EQ(DegreesToPitch(1e12), INT32_MAX);  // saturates instead of overflowing
}

// The whole part is the floor and the fraction is always added to it, so negative values need no
// separate sign.
TEST(FixedPoint, WholeAndFractionSplit) {
    struct Case {
        Fixed32_32 value;
        std::int32_t whole;
        std::uint32_t fraction;
    };
    const Case cases[] = {
        {0x0000000180000000LL, 1, 0x80000000U},
        {-0x0000000080000000LL, -1, 0x80000000U},  // -0.5 = -1 + 0.5
        {FixedFromInt(-7), -7, 0},
        {INT64_MIN, INT32_MIN, 0},
        {INT64_MAX, INT32_MAX, 0xFFFFFFFFU},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixedWhole(c.value), c.whole) << c.value;
        EXPECT_EQ(FixedFraction(c.value), c.fraction) << c.value;
        // The parts must join to the same 64 bits, even at both ends of the range.
        EXPECT_EQ(FixedFromParts(c.whole, c.fraction), c.value);
    }
}

TEST(FixedPoint, DoubleConversions) {
    EXPECT_DOUBLE_EQ(FixedToDouble(FixedFromInt(-3) + 0x40000000), -2.75);
    EXPECT_EQ(FixedFromDouble(-2.75), FixedFromInt(-3) + 0x40000000);
    EXPECT_EQ(FixedFromDouble(1e30), INT64_MAX);
    EXPECT_EQ(FixedFromDouble(-1e30), INT64_MIN);
    // The coarse forms keep 16 fraction bits: writing truncates toward zero,
    // reading drops the low bits toward minus infinity.
    EXPECT_EQ(FixedFromDoubleCoarse(1.0 + 1.5 / 65536), FixedFromInt(1) + 0x10000);
    // One coarse step is 0x10000, so 1.5 steps below -1 become one step; rounding toward minus
    // infinity would give two.
    EXPECT_EQ(FixedFromDoubleCoarse(-(1.0 + 1.5 / 65536)), -(FixedFromInt(1) + 0x10000));
    EXPECT_DOUBLE_EQ(FixedToDoubleCoarse(FixedFromInt(2) + 0xFFFF), 2.0);
    // The smallest negative value reads as one whole step below zero, where truncation toward zero
    // would give 0.
    EXPECT_DOUBLE_EQ(FixedToDoubleCoarse(-1), -1.0 / 65536);
    EXPECT_DOUBLE_EQ(Fixed16ToDouble(static_cast<std::int32_t>(kIgnoreValue)), -32768.0);
    EXPECT_EQ(Fixed16FromDoubleRounded(-32768.0), static_cast<std::int32_t>(kIgnoreValue));
    EXPECT_EQ(Fixed16FromDoubleRounded(1.5 / 65536), 2);
}

// The whole-number factors do not nest exactly: 60 minutes of 1852 units make 111120, while a
// degree has 111131. Splitting and composing therefore have to use the same factors to agree.
TEST(CoordinateDms, SplitsAndComposesAsTheAirportDialog) {
    struct Case {
        const DmsFactors& factors;
        Dms dms;
        std::int32_t stored;
    };
    // For the second case, 12 * 11930465 + 30 * 198841 + 15 * 3314 = 149180520, negated because
    // the flag is set.
    const Case cases[] = {
        {kLatitudeDms, {45, 0, 0, false}, 5000895},
        {kLongitudeDms, {12, 30, 15, true}, -149180520},
        {kLatitudeDms, {89, 59, 59, true}, -(111131 * 89 + 1852 * 59 + 31 * 59)},
        {kLongitudeDms, {179, 59, 59, false}, 11930465 * 179 + 198841 * 59 + 3314 * 59},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComposeDms(c.dms, c.factors), c.stored);
        EXPECT_EQ(SplitDms(c.stored, c.factors), c.dms) << c.stored;
    }
    // Values between whole seconds show the second below them.
    EXPECT_EQ(SplitDms(5000895 + 30, kLatitudeDms), (Dms{45, 0, 0, false}));
    // The magnitude 2^31 does not fit a signed 32-bit integer. It is also just under 180 *
    // 11930465 = 2147483700, hence 179 degrees.
    EXPECT_EQ(SplitDms(INT32_MIN, kLongitudeDms).degrees, 179U);  // no overflow
}

}  // namespace
}  // namespace aerolane
