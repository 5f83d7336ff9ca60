// The two texture references of scenery code and how their name fields read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "planewright/core/model_code.h"

namespace aerolane::planewright {

inline constexpr std::uint16_t kTextureOpcode = 0x18;       // fixed 14-byte name field
inline constexpr std::uint16_t kNamedTextureOpcode = 0x43;  // zero-terminated name

// 0x18: a base name of up to 8 characters ended by '.', space or zero, then
// the extension part at field offset 8, zero-terminated within the field.
struct TextureInstruction {
    std::uint8_t opcode[2];
    std::uint8_t other[8];
    std::uint8_t field[14];
};
inline constexpr std::size_t kBaseNameLength = 8;
inline constexpr std::size_t kExtensionOffset = 8;
static_assert(offsetof(TextureInstruction, field) == 10);
static_assert(sizeof(TextureInstruction) == 24);

// 0x43: variant flags in bits 3-7 of byte 6; the name follows the fixed part.
struct NamedTextureInstruction {
    std::uint8_t opcode[2];
    std::uint8_t other[4];
    std::uint8_t variantFlags;
    std::uint8_t more[5];
};
inline constexpr std::uint8_t kVariantMask = 0xF8;
static_assert(offsetof(NamedTextureInstruction, variantFlags) == 6);
static_assert(sizeof(NamedTextureInstruction) == 12);

// The texture table keeps 64 bytes of an old name, its terminator included.
inline constexpr std::size_t kMaxTextureNameLength = 62;

struct TextureReference {
    CodeAddress field = 0;   // where the name field starts
    std::string key;         // the field's first key-length bytes
    std::string sourceName;  // the file in the aircraft's texture folder
    std::uint32_t flags = 0;
};

// The bytes [address, address + length) when they lie before codeEnd and are
// mapped; null otherwise.
const std::uint8_t* CodeBytes(ModelCode& code, CodeAddress address, std::size_t length,
                              CodeAddress codeEnd);

// The reference at `address`, whose opcode is one of the two; nullopt when
// its fields run past codeEnd or the mapping, or its name is longer than
// kMaxTextureNameLength.
std::optional<TextureReference> ReadTextureReference(ModelCode& code, CodeAddress address,
                                                     std::uint16_t opcode, CodeAddress codeEnd);

}  // namespace aerolane::planewright
