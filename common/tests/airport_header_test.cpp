/*
 * Checks that ReadHeaderU32 takes the lowest byte first: 0x05 at kFlagsOffset and 0x80 three bytes
 * later give 0x80000005.
 */
#include "common/airport_header.h"

#include <gtest/gtest.h>

#include <array>

namespace aerolane {
namespace {

TEST(AirportHeader, ReadsLittleEndianFlagsAtTheirOffset) {
    std::array<unsigned char, kAirportHeaderSize> bytes{};
    bytes[kFlagsOffset] = 0x05;
    bytes[kFlagsOffset + 3] = 0x80;
    EXPECT_EQ(ReadHeaderU32(bytes.data(), kFlagsOffset), 0x80000005u);
}

}  // namespace
}  // namespace aerolane
