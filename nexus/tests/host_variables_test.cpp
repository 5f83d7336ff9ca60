/*
 * Checks that fields of a byte block are read and written through ids that join a width code to a
 * byte offset, using a patterned block in which a stray read or write shows up.
 */
#include "nexus/scene/host_variables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace aerolane::nexus {
namespace {

std::vector<std::uint8_t> PatternBlock() {
    std::vector<std::uint8_t> block(64);
    // The values run from 0xA0 to 0xDF without wrapping, so no two bytes of the finished block are
    // equal.
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    block[16] = 0xFE;
    block[17] = 0xFF;  // a 16-bit field with its top bit set
    return block;
}

TEST(HostVariables, ReadsByWidth) {
    struct Case {
        const char* what;
        std::uint32_t id;
        std::uint32_t expected;
    };
    // Fields are little-endian: bytes 16 to 19 hold FE FF B2 B3, which read as 0xB3B2FFFE.
    const Case cases[] = {
        {"16-bit zero-extended", MakeHostVariableId(3, 16), 0x0000FFFEU},
        {"32-bit", MakeHostVariableId(4, 16), 0xB3B2FFFEU},
        {"width 5 reads nothing", MakeHostVariableId(5, 16), 0},
        {"width 0 reads nothing", MakeHostVariableId(0, 16), 0},
        {"16-bit at the last two bytes", MakeHostVariableId(3, 62), 0xDFDEU},
        {"16-bit past the end", MakeHostVariableId(3, 63), 0},
        {"32-bit past the end", MakeHostVariableId(4, 61), 0},
        {"offset beyond the block", MakeHostVariableId(4, 0x00FFFFFF), 0},
    };
    const std::vector<std::uint8_t> block = PatternBlock();
    for (const Case& c : cases) {
        EXPECT_EQ(ReadHostVariable(block, c.id), c.expected) << c.what;
    }
}

TEST(HostVariables, WritesOnlyTheFieldOfItsWidth) {
    struct Case {
        const char* what;
        std::uint32_t id;
        std::vector<std::pair<std::size_t, std::uint8_t>> changed;
    };
    // The value's low byte goes first: 0xABCD1234 lands as 34 12 CD AB. Four bytes at 62 would
    // need bytes 64 and 65, so nothing is written, not even the two that fit.
    const Case cases[] = {
        {"16-bit keeps the low half", MakeHostVariableId(3, 16), {{16, 0x34}, {17, 0x12}}},
        {"32-bit", MakeHostVariableId(4, 16), {{16, 0x34}, {17, 0x12}, {18, 0xCD}, {19, 0xAB}}},
        {"width 5 writes nothing", MakeHostVariableId(5, 16), {}},
        {"past the end writes nothing", MakeHostVariableId(4, 62), {}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> block = PatternBlock();
        std::vector<std::uint8_t> expected = block;
        for (const auto& [offset, value] : c.changed) {
            expected[offset] = value;
        }
        WriteHostVariable(block, c.id, 0xABCD1234U);
        EXPECT_EQ(block, expected) << c.what;
    }
}

}  // namespace
}  // namespace aerolane::nexus
