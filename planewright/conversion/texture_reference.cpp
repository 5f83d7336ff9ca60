/*
 * Reads one texture instruction of scenery code into a TextureReference: where its name field
 * starts, the raw field bytes as key, the file name and the flags. ReadTextureReference chooses
 * the reader by opcode, and both readers fetch their bytes through CodeBytes, which holds them to
 * codeEnd before it asks the mapping. The code itself is only read here.
 */
#include "planewright/conversion/texture_reference.h"

#include <cstdint>

namespace aerolane::planewright {
namespace {

std::optional<TextureReference> ReadFixedField(ModelCode& code, CodeAddress address,
                                               CodeAddress codeEnd) {
    const std::uint8_t* bytes = CodeBytes(code, address, sizeof(TextureInstruction), codeEnd);
    if (bytes == nullptr) {
        return std::nullopt;
    }
    const std::uint8_t* field = bytes + offsetof(TextureInstruction, field);
    constexpr std::size_t kFieldLength = sizeof(TextureInstruction::field);
    TextureReference reference;
    reference.field = address + offsetof(TextureInstruction, field);
    reference.key.assign(reinterpret_cast<const char*>(field), kFieldLength);
    // The base name may end early, but the extension is taken from offset 8 regardless, which
    // closes the gap: "ABC" and five spaces, then ".BMP", gives "ABC.BMP".
    for (std::size_t i = 0; i < kBaseNameLength; ++i) {
        const char c = static_cast<char>(field[i]);
        if (c == '.' || c == ' ' || c == '\0') {
            break;
        }
        reference.sourceName.push_back(c);
    }
    for (std::size_t i = kExtensionOffset; i < kFieldLength && field[i] != 0; ++i) {
        reference.sourceName.push_back(static_cast<char>(field[i]));
    }
    return reference;
}

std::optional<TextureReference> ReadNamedField(ModelCode& code, CodeAddress address,
                                               CodeAddress codeEnd) {
    const std::uint8_t* fixed = CodeBytes(code, address, sizeof(NamedTextureInstruction), codeEnd);
    if (fixed == nullptr) {
        return std::nullopt;
    }
    const CodeAddress name = address + sizeof(NamedTextureInstruction);
    std::size_t length = 0;
    for (;; ++length) {
        // The length is unknown, so bytes are asked for singly; one request for the longest name
        // would refuse a short name close to codeEnd.
        const std::uint8_t* c = CodeBytes(code, name + length, 1, codeEnd);
        if (c == nullptr || (*c != 0 && length == kMaxTextureNameLength)) {
            return std::nullopt;
        }
        if (*c == 0) {
            break;
        }
    }
    // The name, its terminator and one padding byte when the length is even.
    const std::size_t keyLength = (length + 2) & ~std::size_t{1};
    // A 5-byte name gives (5 + 2) & ~1 = 6, a 6-byte name 8, and the longest, 62, gives 64. The
    // loop has not checked the padding byte, hence this second request.
    const std::uint8_t* key = CodeBytes(code, name, keyLength, codeEnd);
    if (key == nullptr) {
        return std::nullopt;
    }
    TextureReference reference;
    reference.field = name;
    reference.key.assign(reinterpret_cast<const char*>(key), keyLength);
    reference.sourceName.assign(reinterpret_cast<const char*>(key), length);
    // The variant bits keep their places and bit 0 is set as well, so a named reference never has
    // flags of 0, as a fixed one has.
    reference.flags = static_cast<std::uint32_t>(
                          fixed[offsetof(NamedTextureInstruction, variantFlags)] & kVariantMask) |
                      1U;
    return reference;
}

}  // namespace

const std::uint8_t* CodeBytes(ModelCode& code, CodeAddress address, std::size_t length,
                              CodeAddress codeEnd) {
    // The sum is made in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass. A
    // range that ends exactly at codeEnd is accepted.
    if (std::uint64_t{address} + length > codeEnd) {
        return nullptr;
    }
    return code.Bytes(address, length);
}

std::optional<TextureReference> ReadTextureReference(ModelCode& code, CodeAddress address,
                                                     std::uint16_t opcode, CodeAddress codeEnd) {
    return opcode == kTextureOpcode ? ReadFixedField(code, address, codeEnd)
                                    : ReadNamedField(code, address, codeEnd);
}

}  // namespace aerolane::planewright
