/*
 * Checks the little-endian helpers on small fixed buffers, then the position records that are
 * stored as byte images. Beside each round trip stand accesses that miss the end of the buffer,
 * which must report failure.
 */
#include "common/byte_order.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "common/position.h"

namespace aerolane {
namespace {

TEST(ByteOrder, LoadsAndStoresLittleEndianWithinBounds) {
    // The last byte, 0xF8, has its top bit set, so the signed loads that reach it come out
    // negative; alone it is 248 - 256 = -8.
    std::array<std::uint8_t, 8> buf{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xF8};
    EXPECT_EQ(LoadLE<std::uint16_t>(buf, 0), 0x0201);
    EXPECT_EQ(LoadLE<std::int32_t>(buf, 4), static_cast<std::int32_t>(0xF8070605U));
    EXPECT_EQ(LoadLE<std::int64_t>(buf, 0), static_cast<std::int64_t>(0xF807060504030201ULL));
    EXPECT_EQ(LoadLE<std::int8_t>(buf, 7), -8);
    // Out of range, including offsets whose sum with the size would wrap.
    EXPECT_FALSE(LoadLE<std::uint32_t>(buf, 5));
    EXPECT_FALSE(LoadLE<std::uint8_t>(buf, 8));
    EXPECT_FALSE(LoadLE<std::uint16_t>(buf, SIZE_MAX));
    EXPECT_FALSE(StoreLE<std::uint16_t>(buf, 7, 0));
    // The refused two-byte store must not leave its first byte behind, though that byte would have
    // fitted.
    EXPECT_EQ(buf[7], 0xF8);

    // -2 is 0xFFFE in 16 bits, stored as FE FF.
    EXPECT_TRUE(StoreLE<std::int16_t>(buf, 6, -2));
    EXPECT_EQ(buf[6], 0xFE);
    EXPECT_EQ(buf[7], 0xFF);

    std::vector<std::uint8_t> out;
    AppendLE<std::uint32_t>(out, 0xAABBCCDD);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0xDD, 0xCC, 0xBB, 0xAA}));
}

TEST(ByteOrder, ReaderFailsAtTheEndAndStaysFailed) {
    const std::array<std::uint8_t, 6> buf{1, 0, 2, 0, 0, 0};
    ByteReader r(buf);
    std::uint16_t a = 0;
    std::uint32_t b = 0;
    ASSERT_TRUE(r.Read(a));
    // This four-byte read starts at offset 2, so values need not be aligned.
    ASSERT_TRUE(r.Read(b));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2U);
    EXPECT_EQ(r.Remaining(), 0U);
    std::uint8_t c = 0;
    EXPECT_FALSE(r.Read(c));
    EXPECT_FALSE(r.Ok());
    EXPECT_FALSE(r.Seek(0));  // a failed reader stays failed

    ByteReader s(buf);
    // Seven bytes are more than the six there are; the refused skip must not move the position.
    EXPECT_FALSE(s.Skip(7));
    EXPECT_EQ(s.Position(), 0U);
    // A start offset beyond the end fails the reader before any read.
    EXPECT_FALSE(ByteReader(buf, 7).Ok());
}

TEST(Position, RecordRoundTripsThroughItsByteImage) {
    const PositionRecord rec{
        -0x0102030405060708LL, 0x1122334455667788LL, 0x100000000LL, -5, 7, 0xC0000000U};
    // The spare byte lets a record fit at offset 1 exactly, while offset 2 overruns by one.
    std::array<std::uint8_t, kPositionRecordSize + 1> buf{};
    ASSERT_TRUE(StorePositionRecord(buf, 1, rec));
    // Negating the low byte 0x08 gives 0xF8.
    EXPECT_EQ(buf[1], 0xF8);  // low byte of latitude first
    EXPECT_EQ(LoadLE<std::uint32_t>(buf, 1 + kPositionHeadingOffset), 0xC0000000U);
    EXPECT_EQ(LoadPositionRecord(buf, 1), rec);
    EXPECT_FALSE(LoadPositionRecord(buf, 2));
    EXPECT_FALSE(StorePositionRecord(buf, 2, rec));

    const PositionTriple t{1, -2, 3};
    // Offset 13 is the last where a triple fits.
    ASSERT_TRUE(StorePositionTriple(buf, 13, t));
    EXPECT_EQ(LoadPositionTriple(buf, 13), t);
    EXPECT_FALSE(LoadPositionTriple(buf, 14));
}

}  // namespace
}  // namespace aerolane
