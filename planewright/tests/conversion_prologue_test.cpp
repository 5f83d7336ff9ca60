/*
 * Checks the computed parts of a model prologue: the size ScaledSize derives from class and
 * exponent, and the 28 little-endian words BuildPrologue lays out. The size is tested alone and
 * then appears among the expected words; the last test covers values that wrap.
 */
#include "planewright/conversion/model_prologue.h"

#include <gtest/gtest.h>

#include "common/byte_order.h"

namespace aerolane::planewright {
namespace {

TEST(ModelPrologue, ScalesTheClassSizeByTheLowFiveBitsOfTheExponent) {
    struct Case {
        int classNumber;
        std::int16_t exponent;
        std::uint16_t size;
    };
    // Class 3 has base 16, so exponent 2 gives 16 << 2 = 64 and 11 gives 0x8000, while 12 shifts
    // the set bit out of the 16-bit result. Exponent 32 masks to 0 and leaves class 1 at 6; -1
    // masks to 31.
    const Case cases[] = {
        {3, 2, 64}, {0, 16, 0},      {0, 31, 0}, {2, 0, 10}, {6, 1, 10},  {14, 3, 48},
        {3, 12, 0}, {3, 11, 0x8000}, {1, 32, 6}, {4, -1, 0}, {11, 15, 0}, {5, 13, 0xC000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaledSize(c.classNumber, c.exponent), c.size)
            << "class " << c.classNumber << ", exponent " << c.exponent;
    }
}

TEST(ModelPrologue, WritesTheFixedWordsAndTheComputedOnes) {
    // T = 0x100, J = 0x40, U = 0x110, so B0 = 0x112 and T - B0 = -18.
    const ModelHead head{.exponent = 2, .jumpAt = 0x100, .jump = 0x40, .bodyStart = 0x112};
    const auto prologue = BuildPrologue(head, 3);
    // The constants differ by 28, as do the words' byte offsets 16 and 44, so offset plus word is
    // 104 for both: 16 + 88 and 44 + 60.
    const std::uint16_t a = 0x40 - 18 + 42;
    const std::uint16_t b = 0x40 - 18 + 14;
    const std::uint16_t expected[28] = {
        0x0040, 0, 0x0034, 0x0010, 0, 64, 2, 0x0041, a, 0x0018, 0x003A, 0x0022, 0,      64,
        0,      0, 0x0034, 0x0016, 0, 64, 2, 0x003B, b, 0x0018, 0x0026, 0x002C, 0x0006, 0x0022,
    };
    for (std::size_t i = 0; i < 28; ++i) {
        EXPECT_EQ(LoadLEUnchecked<std::uint16_t>(prologue.data() + 2 * i), expected[i])
            << "byte " << 2 * i;
    }
}

TEST(ModelPrologue, KeepsAAndBAsSixteenBitValues) {
    // A jump back past the body start: the words wrap, as the player reads them.
    const ModelHead head{.exponent = -3, .jumpAt = 0x200, .jump = -0x300, .bodyStart = 0x20A};
    const auto prologue = BuildPrologue(head, 0);
    // -10 - 768 + 42 = -736, stored as 0xFD20.
    EXPECT_EQ(LoadLEUnchecked<std::uint16_t>(prologue.data() + 16),
              static_cast<std::uint16_t>(-10 - 0x300 + 42));
    EXPECT_EQ(LoadLEUnchecked<std::uint16_t>(prologue.data() + 44),
              static_cast<std::uint16_t>(-10 - 0x300 + 14));
    EXPECT_EQ(LoadLEUnchecked<std::uint16_t>(prologue.data() + 12), 0xFFFD);
}

}  // namespace
}  // namespace aerolane::planewright
