// The map's icon strip: 31 icons of 9 x 9 pixels, built from pixel patterns
// (no image file). A point (x, y) is marked by drawing its icon with the
// top-left pixel at (x - 4, y - 4).
#pragma once

#include <array>
#include <cstdint>

namespace aerolane::tracksmith {

inline constexpr int kIconSize = 9;
inline constexpr int kIconHalf = 4;
inline constexpr int kIconCount = 31;

// Icon indices.
inline constexpr int kIconStaticBase = 0;          // 0..7 by heading, N first, clockwise
inline constexpr int kIconStaticSelectedBase = 8;  // 8..15
inline constexpr int kIconApproach = 16;           // square; +1 ring
inline constexpr int kIconApproachSelected = 18;
inline constexpr int kIconTakeoff = 20;
inline constexpr int kIconTakeoffSelected = 22;
inline constexpr int kIconGround = 24;
inline constexpr int kIconGroundSelected = 26;
inline constexpr int kIconAirport = 28;
inline constexpr int kIconFromMarker = 29;
inline constexpr int kIconToMarker = 30;

struct IconRgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const IconRgb&) const = default;
};

// One icon: bit (8 - column) of rows[row] is set where the icon is coloured;
// everything else is transparent.
struct MapIcon {
    std::array<std::uint16_t, kIconSize> rows{};
    IconRgb color;

    bool IsSet(int column, int row) const {
        return ((rows[static_cast<std::size_t>(row)] >> (kIconSize - 1 - column)) & 1U) != 0;
    }
};

// Icon `index` (0 .. 30); an empty icon for other indices.
const MapIcon& MapIconAt(int index);

}  // namespace aerolane::tracksmith
