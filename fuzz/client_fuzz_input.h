// The input of the client descriptor fuzz target, shared with its seed
// maker: the host values the activation check reads, then descriptor
// files, each a u16 length and its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/byte_order.h"

namespace aerolane::fuzz {

struct ClientHostValues {
    std::int32_t latitude;
    std::int32_t longitude;
    std::uint16_t altitude;
    std::uint16_t window;
    std::uint8_t indices[4];  // A to D
};
inline constexpr std::size_t kClientHostValuesSize = 16;

inline std::vector<std::uint8_t> ClientFuzzInput(
    const ClientHostValues& host, const std::vector<std::vector<std::uint8_t>>& files) {
    std::vector<std::uint8_t> bytes;
    AppendLE(bytes, host.latitude);
    AppendLE(bytes, host.longitude);
    AppendLE(bytes, host.altitude);
    AppendLE(bytes, host.window);
    bytes.insert(bytes.end(), host.indices, host.indices + 4);
    for (const std::vector<std::uint8_t>& file : files) {
        AppendLE(bytes, static_cast<std::uint16_t>(file.size()));
        bytes.insert(bytes.end(), file.begin(), file.end());
    }
    return bytes;
}

}  // namespace aerolane::fuzz
