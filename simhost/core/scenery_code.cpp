/*
 * Measures one scenery instruction from its opcode, and steps over it. Length 0 marks a null
 * pointer or an opcode out of range, and NextInstruction then stays where it is, so a loop over
 * code must stop when the pointer does not move.
 */
#include "simhost/core/scenery_code.h"

#include <cstring>

namespace aerolane::simhost {

std::size_t InstructionLength(const std::uint8_t* p) {
    if (p == nullptr) {
        return 0;
    }
    const auto opcode = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    if (opcode < kFirstOpcode || opcode > kLastOpcode) {
        return 0;
    }
    switch (opcode) {
        case 0x18:
            return 24;
        case 0x34:
            return 10;
        case 0x3B:
        case 0x40:
        case 0x41:
        case 0x46:
            return 4;
        case 0x43: {
            const auto* name = reinterpret_cast<const char*>(p + 12);  // NOLINT
            const std::size_t n = strnlen(name, kMaxInstructionName);
            // A name of 3 gives 12 + 4 = 16, one of 4 gives 12 + 6 = 18.
            return 12 + ((n + 2) & ~std::size_t{1});
        }
        default:
            return 2;
    }
}

const std::uint8_t* NextInstruction(const std::uint8_t* p) {
    const std::size_t length = InstructionLength(p);
    return length == 0 ? p : p + length;
}

}  // namespace aerolane::simhost
