// The colours of the map's object categories, one table for the map's pens
// and the toolbar icons that stand for the same categories.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace aerolane::tracksmith {

struct MapColour {
    std::string_view name;  // as the icon files name it: "{approach}"
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

inline constexpr MapColour kApproachColour{"approach", 255, 128, 0};
inline constexpr MapColour kApproachSelectedColour{"approach-selected", 255, 255, 0};
inline constexpr MapColour kTakeoffColour{"takeoff", 0, 192, 0};
inline constexpr MapColour kTakeoffSelectedColour{"takeoff-selected", 0, 255, 0};
inline constexpr MapColour kGroundColour{"ground", 0, 0, 255};
inline constexpr MapColour kGroundSelectedColour{"ground-selected", 0, 255, 255};
inline constexpr MapColour kMarkingColour{"marking", 0, 0, 0};  // rings, From-To part

inline constexpr std::array kMapColours{
    kApproachColour, kApproachSelectedColour, kTakeoffColour, kTakeoffSelectedColour,
    kGroundColour,   kGroundSelectedColour,   kMarkingColour,
};

}  // namespace aerolane::tracksmith
