// Instruction lengths of scenery code as the host's next-instruction service
// (14/11) knows them. Every instruction opens with a 16-bit opcode; valid
// opcodes are 2 to 179. Lengths in bytes:
//
//   0x18  24   (texture reference: 14-byte name field at +10)
//   0x22   2
//   0x34  10   (scale: exponent at +8)
//   0x3B   4   (jump: i16 at +2)
//   0x40   4,  0x41  4,  0x46  4
//   0x43  12 + (n + 2 rounded down to even), n = length of the name at +12
//         (name, terminator and a padding byte when n is even)
//   any other valid opcode: 2
#pragma once

#include <cstddef>
#include <cstdint>

namespace aerolane::simhost {

inline constexpr std::uint16_t kFirstOpcode = 2;
inline constexpr std::uint16_t kLastOpcode = 179;
// Longest texture name the 0x43 length rule reads.
inline constexpr std::size_t kMaxInstructionName = 255;

// Length of the instruction at p, or 0 when its opcode is not valid.
std::size_t InstructionLength(const std::uint8_t* p);

// The instruction after p; p itself when p's opcode is not valid.
const std::uint8_t* NextInstruction(const std::uint8_t* p);

}  // namespace aerolane::simhost
