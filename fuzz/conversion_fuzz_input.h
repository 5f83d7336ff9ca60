// Input of the conversion fuzz target: a 20-byte head describing the loaded
// model, then the image its code (and resource) lie in.
//
//   0   u8   bit 0: tag "AAF5"; bits 1-2: resource 1 absent, found, not
//            loadable, not lockable; bit 3: the model file holds the marker
//   4   u32  the descriptor's code length
//   8   u32  the descriptor's count
//   12  u32  the resource's size as the system reports it
//   16  u32  the code's offset from the image's start (may lie outside it)
//   20       the image, mapped at kFuzzImageBase; a found resource starts
//            at its first byte
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/byte_order.h"

namespace aerolane::fuzz {

inline constexpr std::size_t kConversionHeadSize = 20;
inline constexpr std::uint32_t kFuzzImageBase = 0x00400000;

struct ConversionInput {
    bool aaf5 = false;
    std::uint8_t resourceLookup = 0;  // 0 absent, 1 found, 2 load fails, 3 lock fails
    bool marker = false;
    std::uint32_t length = 0;
    std::uint32_t count = 0;
    std::uint32_t resourceSize = 0;
    std::uint32_t codeOffset = 0;
    std::span<const std::uint8_t> image;
};

inline bool ReadConversionInput(std::span<const std::uint8_t> bytes, ConversionInput& input) {
    if (bytes.size() < kConversionHeadSize) {
        return false;
    }
    input.aaf5 = (bytes[0] & 1) != 0;
    input.resourceLookup = static_cast<std::uint8_t>((bytes[0] >> 1) & 3);
    input.marker = (bytes[0] & 8) != 0;
    input.length = LoadLEUnchecked<std::uint32_t>(bytes.data() + 4);
    input.count = LoadLEUnchecked<std::uint32_t>(bytes.data() + 8);
    input.resourceSize = LoadLEUnchecked<std::uint32_t>(bytes.data() + 12);
    input.codeOffset = LoadLEUnchecked<std::uint32_t>(bytes.data() + 16);
    input.image = bytes.subspan(kConversionHeadSize);
    return true;
}

inline std::vector<std::uint8_t> WriteConversionInput(const ConversionInput& input) {
    std::vector<std::uint8_t> bytes;
    bytes.push_back(static_cast<std::uint8_t>((input.aaf5 ? 1 : 0) | (input.resourceLookup << 1) |
                                              (input.marker ? 8 : 0)));
    bytes.resize(4, 0);
    AppendLE(bytes, input.length);
    AppendLE(bytes, input.count);
    AppendLE(bytes, input.resourceSize);
    AppendLE(bytes, input.codeOffset);
    bytes.insert(bytes.end(), input.image.begin(), input.image.end());
    return bytes;
}

}  // namespace aerolane::fuzz
