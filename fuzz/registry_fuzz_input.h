// The registry fuzz target's input: a u16 length, that many bytes of
// "Aircraft.REG" (or what is left), then "Areas.REG".
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/byte_order.h"

namespace aerolane::fuzz {

struct RegistryFuzzInput {
    std::vector<std::uint8_t> registry;
    std::vector<std::uint8_t> areaIndex;
};

// A length larger than the rest is cut down: 05 00 followed by three bytes gives a three-byte
// registry and an empty areaIndex.
inline RegistryFuzzInput SplitRegistryInput(ByteSpan bytes) {
    RegistryFuzzInput input;
    // Without this test, size() - 2 below would wrap round for an input of 0 or 1 bytes.
    if (bytes.size() < 2) {
        return input;
    }
    const std::size_t length =
        std::min<std::size_t>(LoadLEUnchecked<std::uint16_t>(bytes.data()), bytes.size() - 2);
    input.registry.assign(bytes.begin() + 2,
                          bytes.begin() + 2 + static_cast<std::ptrdiff_t>(length));
    input.areaIndex.assign(bytes.begin() + 2 + static_cast<std::ptrdiff_t>(length), bytes.end());
    return input;
}

// The inverse of SplitRegistryInput for a registry of up to 65535 bytes, the most the two-byte
// length can state.
inline std::vector<std::uint8_t> JoinRegistryInput(const RegistryFuzzInput& input) {
    std::vector<std::uint8_t> bytes;
    AppendLE(bytes, static_cast<std::uint16_t>(input.registry.size()));
    bytes.insert(bytes.end(), input.registry.begin(), input.registry.end());
    bytes.insert(bytes.end(), input.areaIndex.begin(), input.areaIndex.end());
    return bytes;
}

}  // namespace aerolane::fuzz
