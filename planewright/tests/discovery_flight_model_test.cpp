#include "planewright/discovery/flight_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace aerolane::planewright {
namespace {

struct Rec {
    std::uint32_t number;
    std::uint32_t length;  // as stored; may claim more than the data given
    std::vector<std::uint8_t> data;
};

std::vector<std::uint8_t> File(const std::vector<Rec>& records) {
    std::vector<std::uint8_t> file;
    for (const Rec& r : records) {
        AppendLE(file, r.number);
        AppendLE(file, r.length);
        file.insert(file.end(), r.data.begin(), r.data.end());
    }
    return file;
}

std::vector<std::uint8_t> Data(std::size_t size) {
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<std::uint8_t>(0x10 + i);
    }
    return data;
}

TEST(DiscoveryFlightModel, WalksRecordsWithEveryBoundChecked) {
    // Data bytes are 0x10, 0x11, ...: the u32 at offset 6 is 0x19181716,
    // the u16 at offset 10 is 0x1B1A.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        AirValues expected;
    };
    std::vector<std::uint8_t> truncatedHeader = File({{0x0100, 4, Data(4)}});
    truncatedHeader.insert(truncatedHeader.end(), {0x01, 0x03, 0x00});
    const std::vector<Case> cases = {
        {"only record", File({{0x0301, 12, Data(12)}}), {0x19181716, 0x1B1A0000}},
        {"after others",
         File({{0x0100, 3, Data(3)}, {0x0300, 0, {}}, {0x0301, 16, Data(16)}}),
         {0x19181716, 0x1B1A0000}},
        {"first match wins",
         File({{0x0301, 12, Data(12)}, {0x0301, 12, std::vector<std::uint8_t>(12, 0)}}),
         {0x19181716, 0x1B1A0000}},
        {"no record 0x0301",
         File({{0x0100, 4, Data(4)}, {0x0302, 12, Data(12)}}),
         {kNoAirValue, kNoAirValue}},
        {"empty file", {}, {kNoAirValue, kNoAirValue}},
        {"header cut short", truncatedHeader, {kNoAirValue, kNoAirValue}},
        // A gives its 4 bytes (6..9) but B's 2 (10..11) lie outside the data.
        {"data too short for B",
         File({{0x0301, 10, Data(10)}, {0x0100, 4, Data(4)}}),
         {0x19181716, kNoAirValue}},
        // The length claims 12 bytes but the file ends after 8.
        {"data cut by the end", File({{0x0301, 12, Data(8)}}), {kNoAirValue, kNoAirValue}},
        // A length that runs past the end hides the record behind it.
        {"damaged length",
         File({{0x0100, 4000, Data(4)}, {0x0301, 12, Data(12)}}),
         {kNoAirValue, kNoAirValue}},
        // A length that would wrap a 32-bit position back to the start.
        {"wrapping length",
         File({{0x0100, 0xFFFFFFF8, {}}, {0x0301, 12, Data(12)}}),
         {kNoAirValue, kNoAirValue}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAirValues(c.file), c.expected) << c.name;
    }
}

TEST(DiscoveryFlightModel, ReadsTheAskedBytesOnly) {
    const std::vector<std::uint8_t> file = File({{0x0200, 4, {1, 2, 3, 4}}});
    EXPECT_EQ(ReadFlightModelValue(file, 0x0200, 0, 1), 0x01U);
    EXPECT_EQ(ReadFlightModelValue(file, 0x0200, 2, 2), 0x0403U);
    EXPECT_EQ(ReadFlightModelValue(file, 0x0200, 0, 4), 0x04030201U);
    EXPECT_EQ(ReadFlightModelValue(file, 0x0200, 1, 4), std::nullopt);
    EXPECT_EQ(ReadFlightModelValue(file, 0x0200, 0, 0), std::nullopt);
    EXPECT_EQ(ReadFlightModelValue(file, 0x0200, 0, 5), std::nullopt);
}

}  // namespace
}  // namespace aerolane::planewright
