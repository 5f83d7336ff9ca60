/*
 * Builds the map's 9 x 9 single-colour icons from text patterns and hands them out by index.
 * MapIconAt has BuildStrip fill the whole strip on its first call, and later calls only look up a
 * slot. Heading icons are drawn for two directions and turned for the other six, and the track
 * icons reuse two shapes in six colours.
 */
#include "tracksmith/views/map_icons.h"

#include <string_view>

namespace aerolane::tracksmith {
namespace {

using Pattern = std::array<std::string_view, kIconSize>;

constexpr Pattern kNorth = {"....X....", "....X....", "XXXXXXXXX", "XXXXXXXXX", "....X....",
                            "....X....", "....X....", "..XXXXX..", "....X...."};
constexpr Pattern kNorthEast = {"...XX....", "...XXX.X.", "....XXX..", ".....XXX.", "....X.XXX",
                                ".X.X...XX", "..X......", ".X.X.....", "........."};
constexpr Pattern kSquare = {".........", ".........", "..XXXXX..", "..XXXXX..", "..XXXXX..",
                             "..XXXXX..", "..XXXXX..", ".........", "........."};
constexpr Pattern kRing = {"...XXX...", "..X...X..", ".X.XXX.X.", "X.X...X.X", "X.X...X.X",
                           "X.X...X.X", ".X.XXX.X.", "..X...X..", "...XXX..."};
constexpr Pattern kCrosshair = {"....X....", "....X....", "...XXX...", "..X.X.X..", "XXXX.XXXX",
                                "..X.X.X..", "...XXX...", "....X....", "....X...."};
constexpr Pattern kDot = {".........", ".........", "...XXX...", "..XXXXX..", "..XXXXX..",
                          "..XXXXX..", "...XXX...", ".........", "........."};

// Each row is read left to right and shifted in, so the first character ends up in bit 8 and the
// last in bit 0. The row "..XXXXX.." becomes binary 001111100, or 124. Any character other than X
// counts as clear.
MapIcon FromPattern(const Pattern& pattern, IconRgb color) {
    MapIcon icon;
    icon.color = color;
    for (std::size_t row = 0; row < pattern.size(); ++row) {
        std::uint16_t bits = 0;
        for (char c : pattern[row]) {
            bits = static_cast<std::uint16_t>((bits << 1) | (c == 'X' ? 1U : 0U));
        }
        icon.rows[row] = bits;
    }
    return icon;
}

// A quarter turn clockwise: the new pixel (column, row) is the old pixel
// (row, 8 - column).
MapIcon TurnClockwise(const MapIcon& icon) {
    MapIcon turned;
    turned.color = icon.color;
    for (int row = 0; row < kIconSize; ++row) {
        std::uint16_t bits = 0;
        for (int column = 0; column < kIconSize; ++column) {
            // For example, the new pixel at column 8, row 4 comes from the old column 4, row 0, so
            // the tip of the north icon moves to the right edge. The result goes to a separate
            // icon because the source rows are still needed for later rows.
            const bool set = icon.IsSet(row, kIconSize - 1 - column);
            bits = static_cast<std::uint16_t>((bits << 1) | (set ? 1U : 0U));
        }
        turned.rows[static_cast<std::size_t>(row)] = bits;
    }
    return turned;
}

using Strip = std::array<MapIcon, kIconCount + 1>;  // the last one stays empty

Strip BuildStrip() {
    constexpr IconRgb kDarkRed{128, 0, 0};
    constexpr IconRgb kRed{255, 0, 0};
    constexpr IconRgb kYellow{255, 255, 0};
    constexpr IconRgb kDarkGreen{0, 128, 0};
    constexpr IconRgb kGreen{0, 255, 0};
    constexpr IconRgb kBlue{0, 0, 255};
    constexpr IconRgb kCyan{0, 255, 255};
    constexpr IconRgb kBlack{0, 0, 0};

    Strip strip{};
    // Eight headings: even indices turn the north icon, odd ones the north-east.
    MapIcon heading[8];
    heading[0] = FromPattern(kNorth, kDarkRed);
    heading[1] = FromPattern(kNorthEast, kDarkRed);
    // Each step of two indices is a quarter turn, so index i stands for i times 45 degrees
    // clockwise from north: index 2 is east, made from 0, and index 7 is north-west, made from 5.
    for (int i = 2; i < 8; ++i) {
        heading[i] = TurnClockwise(heading[i - 2]);
    }
    for (std::size_t i = 0; i < 8; ++i) {
        strip[kIconStaticBase + i] = heading[i];
        MapIcon selected = heading[i];
        selected.color = kRed;
        strip[kIconStaticSelectedBase + i] = selected;
    }
    const IconRgb trackColors[] = {kRed, kYellow, kDarkGreen, kGreen, kBlue, kCyan};
    // Each colour takes two neighbouring slots, the square first and then the ring, so the six
    // fill twelve slots from kIconApproach on. Green, at i = 3, lands at offsets 6 and 7.
    // Reordering trackColors would therefore change which icon an index gives.
    for (std::size_t i = 0; i < 6; ++i) {
        const std::size_t base = kIconApproach + 2 * i;
        strip[base] = FromPattern(kSquare, trackColors[i]);
        strip[base + 1] = FromPattern(kRing, trackColors[i]);
    }
    strip[kIconAirport] = FromPattern(kCrosshair, kBlack);
    strip[kIconFromMarker] = FromPattern(kSquare, kBlack);
    strip[kIconToMarker] = FromPattern(kDot, kBlack);
    return strip;
}

}  // namespace

// An index out of range gets the blank extra slot at the end, so callers always receive a valid
// reference. The strip is a function static, so the reference stays good after the call returns.
const MapIcon& MapIconAt(int index) {
    static const Strip strip = BuildStrip();
    if (index < 0 || index >= kIconCount) {
        return strip[kIconCount];
    }
    return strip[static_cast<std::size_t>(index)];
}

}  // namespace aerolane::tracksmith
