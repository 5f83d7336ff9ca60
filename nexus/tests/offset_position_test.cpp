/*
 * Exercises the two functions that place a point at a distance, bearing and altitude from a base
 * record or from the user. The fixture builds a data block with ground elevation 100 and a user
 * heading east, and the functions take sines and longitude scaling from FakeGeo, which logs the
 * arguments it is given. Outputs start as sentinel values, so a field that was written can be told
 * from one that was left alone. The expected numbers are worked out by hand from the fake's simple
 * trigonometry.
 */
#include "nexus/scene/offset_position.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "siminterface/data_block.h"

namespace aerolane::nexus {
namespace {

using aerolane::PositionRecord;
namespace data = aerolane::sim::data;

// Latitude and longitude carry 32 fraction bits, so this is one whole unit of either.
constexpr std::int64_t kUnit = std::int64_t{1} << 32;

// Quarter turns exactly; longitude offset = 3 × east, so both are visible.
class FakeGeo final : public GeoServices {
public:
    void SinCos(std::uint32_t angle16, std::int32_t& sine, std::int32_t& cosine) override {
        angles.push_back(angle16);
        switch (angle16) {
            case 0x0000:
                // 32768 (2^15) stands for 1.0. Times the distance and 2^17 it gives 2^32 per unit,
                // which is exactly kUnit.
                sine = 0, cosine = 32768;
                break;
            case 0x4000:
                sine = 32768, cosine = 0;
                break;
            case 0x8000:
                sine = 0, cosine = -32768;
                break;
            case 0xC000:
                sine = -32768, cosine = 0;
                break;
            default:
                // Sine and cosine differ, so swapping them would show. With distance 3, latitude
                // gains 2000 x 3 x 131072 = 786432000 and longitude three times 1000 x 3 x 131072
                // = 1179648000.
                sine = 1000, cosine = 2000;
                break;
        }
    }
    std::int64_t EastToLongitude(std::int64_t east, const PositionRecord& at) override {
        // Kept so that a test can see at which latitude the east distance was scaled.
        latitudes.push_back(at.latitude);
        return east * 3;
    }
    std::vector<std::uint32_t> angles;
    std::vector<std::int64_t> latitudes;
};

class OffsetPositionTest : public ::testing::Test {
protected:
    OffsetPositionTest() : block_(data::kDataBlockSize) {
        aerolane::StoreLE<std::int32_t>(block_, data::kGroundElevation, 100);
        // The heading uses all 32 bits for a full circle. Its top 16 bits are 0x4000, a quarter
        // turn, so the user faces east.
        user_ = {50 * kUnit, -20 * kUnit, 300 * kUnit, 11, 12, 0x40000000U};
        aerolane::StorePositionRecord(block_, data::kUserPosition, user_);
    }
    // Distinct values for every field. Pitch, bank and heading must still hold theirs after a
    // call.
    static PositionRecord Sentinel() { return {1, 2, 3, 0x111, 0x222, 0x333}; }

    std::vector<std::uint8_t> block_;
    PositionRecord user_{};
    FakeGeo geo_;
};

TEST_F(OffsetPositionTest, PlacesThePointAlongTheBearing) {
    struct Case {
        const char* what;
        std::int32_t distance;
        std::uint32_t bearing;
        std::int64_t dLatitude;
        std::int64_t dLongitude;
        std::uint32_t angle;
    };
    // Bearing 0x18000 keeps only 0x8000, whose cosine is -1, so distance 7 becomes 7 units south.
    // Distance -4 along 0xC000 (sine -1) ends 4 units east, which the fake triples to 12.
    const Case cases[] = {
        {"distance 0 keeps the base", 0, 0x1234, 0, 0, 0x1234},
        {"north", 10, 0, 10 * kUnit, 0, 0},
        {"east", 10, 0x4000, 0, 30 * kUnit, 0x4000},
        {"south, bearing high bits dropped", 7, 0x18000, -7 * kUnit, 0, 0x8000},
        {"negative distance", -4, 0xC000, 0, 12 * kUnit, 0xC000},
        {"odd angle: (c x d) x 2^17", 3, 0x1234, 2000LL * 3 * 131072, 1000LL * 3 * 131072 * 3,
         0x1234},
    };
    const PositionRecord base{1000 * kUnit, -5 * kUnit, 0, 0, 0, 0};
    for (const Case& c : cases) {
        // The latitudes are not cleared with the angles, which is why the check below looks at the
        // last one only.
        geo_.angles.clear();
        PositionRecord out = Sentinel();
        OffsetPosition(block_, geo_, c.distance, c.bearing, 0, base, out, 0);
        EXPECT_EQ(out.latitude, base.latitude + c.dLatitude) << c.what;
        EXPECT_EQ(out.longitude, base.longitude + c.dLongitude) << c.what;
        // The expected vector has one element, so this also proves that the sine is asked for once
        // per call.
        EXPECT_EQ(geo_.angles, std::vector<std::uint32_t>{c.angle}) << c.what;
        // The longitude is scaled at the new latitude.
        EXPECT_EQ(geo_.latitudes.back(), out.latitude) << c.what;
        EXPECT_EQ(out.pitch, 0x111) << c.what;
        EXPECT_EQ(out.bank, 0x222) << c.what;
        EXPECT_EQ(out.heading, 0x333U) << c.what;
    }
}

TEST_F(OffsetPositionTest, BaseAndOutMayBeTheSameRecord) {
    PositionRecord p{1000 * kUnit, 0, 0, 0, 0, 0};
    // The result must not depend on reading the base after the output has been written. Two units
    // east become 6 of longitude.
    OffsetPosition(block_, geo_, 2, 0x4000, 0, p, p, 0);
    EXPECT_EQ(p.latitude, 1000 * kUnit);
    EXPECT_EQ(p.longitude, 6 * kUnit);
}

TEST_F(OffsetPositionTest, AltitudeOfOffsetPosition) {
    struct Case {
        const char* what;
        std::int32_t altitude;
        std::uint32_t flags;
        std::int64_t expected;
    };
    // Above ground, the elevation 100 counts 256 times as much as the altitude argument: (25600 +
    // 5) x 65536.
    const Case cases[] = {
        {"altitude x 65536", 5, 0, 5 * 65536},
        {"sign-extended", -3, 0, -3 * 65536},
        {"above ground: (g x 256 + a) x 65536", 5, kOffsetAltitudeAboveGround,
         (100LL * 256 + 5) * 65536},
        {"0x08 means nothing here", 5, kOffsetAltitudeAbsolute, 5 * 65536},
    };
    // The base altitude of 999 units appears in no expected value: the altitude comes from the
    // argument and, if asked for, the ground.
    const PositionRecord base{0, 0, 999 * kUnit, 0, 0, 0};
    for (const Case& c : cases) {
        PositionRecord out = Sentinel();
        OffsetPosition(block_, geo_, 0, 0, c.altitude, base, out, c.flags);
        EXPECT_EQ(out.altitude, c.expected) << c.what;
    }
}

TEST_F(OffsetPositionTest, FromUserTurnsTheBearingByTheUsersHeading) {
    struct Case {
        const char* what;
        std::uint32_t bearing;
        std::uint32_t flags;
        std::uint32_t angle;
    };
    // A relative bearing is added to the user's 0x4000 and cut to 16 bits: 0xC000 + 0x4000 =
    // 0x10000, which becomes 0.
    const Case cases[] = {
        {"bearing 0 points along the heading", 0, 0, 0x4000},
        {"absolute bearing is used unchanged", 0, kOffsetBearingAbsolute, 0},
        {"relative bearing wraps in 16 bits", 0xC000, 0, 0x0000},
        {"absolute high bits dropped", 0x1C000, kOffsetBearingAbsolute, 0xC000},
    };
    for (const Case& c : cases) {
        geo_.angles.clear();
        PositionRecord out = Sentinel();
        OffsetFromUser(block_, geo_, 1, c.bearing, 0, out, c.flags);
        EXPECT_EQ(geo_.angles, std::vector<std::uint32_t>{c.angle}) << c.what;
    }
    // Bearing 0 along an eastward heading moves longitude only: one unit, tripled by the fake.
    PositionRecord out = Sentinel();
    OffsetFromUser(block_, geo_, 1, 0, 0, out, 0);
    EXPECT_EQ(out.latitude, user_.latitude);
    EXPECT_EQ(out.longitude, user_.longitude + 3 * kUnit);
    EXPECT_EQ(out.heading, 0x333U);
}

TEST_F(OffsetPositionTest, AltitudeOfOffsetFromUser) {
    struct Case {
        const char* what;
        std::uint32_t flags;
        std::int64_t expected;
    };
    // Without flags the 7 is added to the user's own altitude of 300 units. Either altitude flag
    // drops the user's altitude from the sum.
    const Case cases[] = {
        {"relative to the user", 0, 300 * kUnit + 7 * 65536},
        {"absolute", kOffsetAltitudeAbsolute, 7 * 65536},
        {"above ground", kOffsetAltitudeAboveGround, (100LL * 256 + 7) * 65536},
        {"absolute wins over above ground", kOffsetAltitudeAbsolute | kOffsetAltitudeAboveGround,
         7 * 65536},
    };
    for (const Case& c : cases) {
        PositionRecord out = Sentinel();
        OffsetFromUser(block_, geo_, 0, 0, 7, out, c.flags);
        EXPECT_EQ(out.altitude, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace aerolane::nexus
