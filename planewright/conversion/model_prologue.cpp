/*
 * Builds the block of little-endian 16-bit words that stands in for a model's head. BuildPrologue
 * copies a fixed template, takes the size word from ScaledSize, which starts from ClassSize, and
 * fills in the sizes, exponents and two jump distances. No state is kept between calls.
 */
#include "planewright/conversion/model_prologue.h"

#include <cstddef>

#include "common/byte_order.h"

namespace aerolane::planewright {

namespace {

// Word positions of the computed values; every other word is fixed.
constexpr std::size_t kWordS1 = 5;
constexpr std::size_t kWordE1 = 6;
constexpr std::size_t kWordA = 8;
constexpr std::size_t kWordS2 = 13;
constexpr std::size_t kWordS3 = 19;
constexpr std::size_t kWordE2 = 20;
constexpr std::size_t kWordB = 22;

constexpr std::array<std::uint16_t, kPrologueSize / 2> kFixedWords = {
    0x0040, 0, 0x0034, 0x0010, 0, 0, 0, 0x0041, 0, 0x0018, 0x003A, 0x0022, 0,      0,
    0,      0, 0x0034, 0x0016, 0, 0, 0, 0x003B, 0, 0x0018, 0x0026, 0x002C, 0x0006, 0x0022,
};

}  // namespace

std::uint16_t ClassSize(int classNumber) {
    switch (classNumber) {
        case 2:
            return 10;
        case 3:
            return 16;
        case 6:
            return 5;
        default:
            return 6;
    }
}

std::uint16_t ScaledSize(int classNumber, std::int16_t exponent) {
    // The mask keeps the shift below 32, where it is defined, even for a negative exponent: -1
    // shifts by 31 and gives 0. Class 3 with exponent 4 gives 16 << 4 = 256.
    const auto shift = static_cast<unsigned>(exponent) & 31U;
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(ClassSize(classNumber)) << shift);
}

std::array<std::uint8_t, kPrologueSize> BuildPrologue(const ModelHead& head, int classNumber) {
    auto words = kFixedWords;
    const auto size = ScaledSize(classNumber, head.exponent);
    const auto exponent = static_cast<std::uint16_t>(head.exponent);
    // Both lead, from words 7 and 21, to where the model's own jump target
    // lands once the head is replaced: 56 + (T + J - B0) from the start.
    const auto toTarget = static_cast<std::uint32_t>(head.jumpAt - head.bodyStart) +
                          static_cast<std::uint32_t>(static_cast<std::int32_t>(head.jump));
    words[kWordS1] = size;
    words[kWordE1] = exponent;
    // The unsigned sum may wrap, but its low 16 bits stay right. With jumpAt 100, bodyStart 120
    // and jump 50, toTarget is 30: word 7 at byte 14 gets 72, word 21 at byte 42 gets 44, and both
    // reach byte 86.
    words[kWordA] = static_cast<std::uint16_t>(toTarget + 42);
    words[kWordS2] = size;
    words[kWordS3] = size;
    words[kWordE2] = exponent;
    words[kWordB] = static_cast<std::uint16_t>(toTarget + 14);
    std::array<std::uint8_t, kPrologueSize> bytes{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        StoreLEUnchecked(bytes.data() + 2 * i, words[i]);
    }
    return bytes;
}

}  // namespace aerolane::planewright
