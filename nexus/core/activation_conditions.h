// The host values a client's conditions are tested against, read once per
// activation check, and the test itself.
#pragma once

#include <cstdint>
#include <optional>

#include "common/byte_order.h"
#include "nexus/layout/descriptor_layout.h"

namespace aerolane::nexus {

struct HostConditions {
    std::int32_t latitude = 0;  // integer parts
    std::int32_t longitude = 0;
    std::uint16_t altitude = 0;  // low word of the integer part
    std::uint16_t window = 0;    // W
    std::uint16_t indexA = 0;    // the four mask indices
    std::uint16_t indexB = 0;
    std::uint16_t indexC = 0;
    std::uint16_t indexD = 0;
    std::uint16_t composed = 0;  // E
};

// Nothing when the block is too short to hold every value.
std::optional<HostConditions> ReadHostConditions(aerolane::ByteSpan dataBlock);

// E in 16-bit arithmetic: ((((a + 2) * 2 + b) * 2 + c) * 2 + d).
std::uint16_t ComposeE(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d);

// Index v selects bit 1 << v. An index above 4 lies outside the five-bit
// table and matches nothing, so an unknown host state never activates.
bool MaskMatches(std::uint16_t mask, std::uint16_t index);

bool ConditionsHold(const DescriptorConditions& c, const HostConditions& host);

}  // namespace aerolane::nexus
