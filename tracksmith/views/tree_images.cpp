/*
 * Draws the tree's small images in code. An index is first turned into a look: a shared pictogram,
 * a main colour, a background choice and an optional vertical flip. The pixel loop then adds the
 * frame and translates each pattern character into an ARGB value. The patterns are constant and
 * the result is returned by value, so calls share no changing state and may come in any order.
 */
#include "tracksmith/views/tree_images.h"

#include <cstddef>

#include "tracksmith/views/map_colours.h"
#include "tracksmith/views/map_icons.h"

namespace aerolane::tracksmith {
namespace {

// 14 - 2 = 12, one pixel less on each side. The patterns' row count and the flip in TreeImageAt
// depend on it.
constexpr int kInner = kTreeImageSize - 2;  // inside the frame

// Pictograms inside the frame, 12 x 12: X the image's colour, K black, W
// white, Y yellow, '.' the background.
using Pattern = std::array<const char*, kInner>;

// The array type fixes the number of rows but not their length. Each string needs at least 12
// characters, as TreeImageAt reads columns 0 to 11 without checking, and a row left out would be a
// null pointer.
constexpr Pattern kFromAbove{
    ".....XX.....", ".....XX.....", ".....XX.....", "....XXXX....", "..XXXXXXXX..", "XXXXXXXXXXXX",
    "XXX..XX..XXX", ".....XX.....", ".....XX.....", "....XXXX....", "...XXXXXX...", "............",
};

constexpr Pattern kRunway{
    "Y..KKKKKK..Y", "...KKWWKK...", "Y..KKKKKK..Y", "...KKWWKK...", "Y..KKKKKK..Y", "...KKKKKK...",
    "Y..KKWWKK..Y", "...KKWWKK...", "Y..KKKKKK..Y", "...KKWWKK...", "Y..KKKKKK..Y", "...KKKKKK...",
};

// Nose down to the right; climbing is the same upside down.
constexpr Pattern kDescending{
    "X...........", "XX..........", "XXX.........", ".XXXX.......", "..XXXXX.....", "...XXXXXX...",
    "....XXXXXXX.", ".....XXXXXXX", ".....XXX..XX", "....XXX.....", "....XX......", "............",
};

constexpr Pattern kOnTheGround{
    "............", "............", "X...........", "XX..........", "XXX.........", "XXXXXXXXXXX.",
    ".XXXXXXXXXXX", "....XXXX....", "...XXXX.....", "..K......K..", "KKKKKKKKKKKK", "............",
};

constexpr Pattern kBus{
    "............", "............", "XXXXXXXXXXX.", "XWWXWWXWWXX.", "XWWXWWXWWXWX", "XXXXXXXXXXXX",
    "XXXXXXXXXXXX", "XXKKXXXXKKXX", "..KK....KK..", "............", "............", "............",
};

constexpr std::uint32_t kTransparent = 0x00000000;
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::uint32_t kBlack = kOpaque;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kYellow = 0xFFFFFF00;
constexpr std::uint32_t kGrey = 0xFF808080;

// Packs the channels with full alpha: 128, 128, 128 gives 0xFF808080, the same as kGrey.
constexpr std::uint32_t Argb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return kOpaque | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}
constexpr std::uint32_t Argb(const MapColour& c) {
    return Argb(c.red, c.green, c.blue);
}
std::uint32_t Argb(const IconRgb& c) {
    return Argb(c.r, c.g, c.b);
}

// LookOf fills this by position, so the order of the fields matters. A null pattern means there is
// nothing to draw, not even a frame.
struct ImageLook {
    const Pattern* pattern = nullptr;
    std::uint32_t colour = kBlack;
    bool selected = false;  // on white
    bool upsideDown = false;
};

// The case numbers are the kTreeImage constants of the header written as literals, so renumbering
// must be done in both places. A selected form directly follows its plain one, such as 3 and 4.
ImageLook LookOf(int index) {
    // Approaches and statics take their symbols' colours, take-offs and
    // ground tracks their lines'.
    switch (index) {
        case 0:
            return {&kFromAbove, kBlack};
        case 1:
            return {&kFromAbove, kGrey, true};
        case 2:
            return {&kRunway, kBlack};
        case 3:
            return {&kDescending, Argb(MapIconAt(kIconApproach).color)};
        case 4:
            return {&kDescending, Argb(MapIconAt(kIconApproachSelected).color), true};
        case 5:
            // Take-offs reuse the descending pattern; the last field flips it so that the nose
            // points up, still to the right.
            return {&kDescending, Argb(kTakeoffColour), false, true};
        case 6:
            return {&kDescending, Argb(kTakeoffSelectedColour), true, true};
        case 7:
            return {&kOnTheGround, kBlack};
        case 8:
            return {&kOnTheGround, Argb(MapIconAt(kIconStaticBase).color)};
        case 9:
            return {&kOnTheGround, Argb(MapIconAt(kIconStaticSelectedBase).color), true};
        case 10:
            return {&kBus, kBlack};
        case 11:
            return {&kBus, Argb(kGroundColour)};
        case 12:
            return {&kBus, Argb(kGroundSelectedColour), true};
        default:
            return {};
    }
}

}  // namespace

TreeImagePixels TreeImageAt(int index) {
    // Zero-initialised, so each pixel starts as kTransparent and an unknown index can return the
    // array as it is.
    TreeImagePixels pixels{};
    const ImageLook look = LookOf(index);
    if (look.pattern == nullptr) {
        return pixels;
    }
    const std::uint32_t background = look.selected ? kWhite : kTransparent;
    for (int y = 0; y < kTreeImageSize; ++y) {
        for (int x = 0; x < kTreeImageSize; ++x) {
            std::uint32_t pixel = kBlack;
            // Pixels on the edge skip this block and stay black as the frame. The test also keeps
            // the pattern lookups in range, since x and y are 1 to 12 here.
            if (x > 0 && y > 0 && x < kTreeImageSize - 1 && y < kTreeImageSize - 1) {
                // Upright, y = 1 reads row 0 and y = 12 row 11; flipped, y = 1 reads row 11 and y
                // = 12 row 0. Columns are not mirrored.
                const int row = look.upsideDown ? kInner - y : y - 1;
                switch ((*look.pattern)[static_cast<std::size_t>(row)][x - 1]) {
                    case 'X':
                        pixel = look.colour;
                        break;
                    case 'K':
                        pixel = kBlack;
                        break;
                    case 'W':
                        pixel = kWhite;
                        break;
                    case 'Y':
                        pixel = kYellow;
                        break;
                    default:
                        pixel = background;
                        break;
                }
            }
            pixels[TreeImagePixel(x, y)] = pixel;
        }
    }
    return pixels;
}

}  // namespace aerolane::tracksmith
