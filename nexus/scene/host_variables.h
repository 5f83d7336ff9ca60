// Direct access to the simulator's data block by host variable id: bits 24-31
// of the id give the width (3 = 16-bit, 4 = 32-bit), bits 0-23 the byte offset.
#pragma once

#include <cstdint>

#include "common/byte_order.h"

namespace aerolane::nexus {

inline constexpr std::uint32_t kHostVariableWidth16 = 3;
inline constexpr std::uint32_t kHostVariableWidth32 = 4;

constexpr std::uint32_t HostVariableWidth(std::uint32_t id) {
    return id >> 24;
}
constexpr std::uint32_t HostVariableOffset(std::uint32_t id) {
    return id & 0x00FFFFFFU;
}
constexpr std::uint32_t MakeHostVariableId(std::uint32_t width, std::uint32_t offset) {
    return (width << 24) | (offset & 0x00FFFFFFU);
}

// The field zero-extended; 0 for any other width or a field outside the block.
std::uint32_t ReadHostVariable(aerolane::ByteSpan dataBlock, std::uint32_t id);

// Stores the low 16 bits (width 3) or all of value (width 4); anything else,
// or a field outside the block, writes nothing.
void WriteHostVariable(aerolane::MutableByteSpan dataBlock, std::uint32_t id, std::uint32_t value);

}  // namespace aerolane::nexus
