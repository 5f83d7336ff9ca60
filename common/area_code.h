// AreaCode: 256 x region + area, both counted from 1 in the Areas
// configuration; 0 means no airline or area. Each part fits in one byte.
#pragma once

#include <cstdint>
#include <optional>

namespace aerolane {

using AreaCode = std::uint16_t;

inline constexpr AreaCode kNoAreaCode = 0;
// Largest region or area number a code can hold.
inline constexpr int kMaxAreaPart = 255;

constexpr int AreaCodeRegion(AreaCode code) {
    return code >> 8;
}
constexpr int AreaCodeArea(AreaCode code) {
    return code & 0xFF;
}

// Empty when a part lies outside 0..255 (a larger one would change the other).
constexpr std::optional<AreaCode> ComposeAreaCode(int region, int area) {
    if (region < 0 || region > kMaxAreaPart || area < 0 || area > kMaxAreaPart) {
        return std::nullopt;
    }
    return static_cast<AreaCode>(region * 256 + area);
}

}  // namespace aerolane
