// A loaded model's scenery code by 32-bit address. In the module the address
// is the pointer and the lengths come from the host's next-instruction
// service; tests map code of their own, so the conversion runs on any target.
// Every access names its length: a mapping may refuse it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace aerolane::planewright {

using CodeAddress = std::uint32_t;

// Valid opcodes of scenery code.
inline constexpr std::uint16_t kFirstOpcode = 2;
inline constexpr std::uint16_t kLastOpcode = 0xB3;

class ModelCode {
public:
    virtual ~ModelCode() = default;
    // The bytes [address, address + length), or null when they are not mapped.
    virtual std::uint8_t* Bytes(CodeAddress address, std::size_t length) = 0;
    // The address of the instruction after the one at `address`, as the host
    // answers it (it may answer the same address, 0, or anything).
    virtual CodeAddress NextInstruction(CodeAddress address) = 0;
};

}  // namespace aerolane::planewright
