/*
 * Converts a window placement to its stored text and back, with one shared format for both
 * directions, and moves the maximised state between the stored show state and a separate flag so
 * that the normal rectangle survives.
 */
#include "tracksmith/app/core/window_placement.h"

#include <cstdio>

namespace aerolane::tracksmith {

namespace {
constexpr const char* kWindowPosFormat = "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d";
}

std::string FormatWindowPos(const WindowPlacement& p) {
    char buffer[128];
    // The longest text is two 10-digit unsigned and eight 11-character signed numbers with nine
    // commas, 20 + 88 + 9 = 117 characters, so it fits the buffer with its terminator and n is the
    // true length.
    const int n = std::snprintf(buffer, sizeof buffer, kWindowPosFormat, p.flags, p.showState,
                                p.minX, p.minY, p.maxX, p.maxY, p.left, p.top, p.right, p.bottom);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::optional<WindowPlacement> ParseWindowPos(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // sscanf needs a terminated string; the stored value is short.
    const std::string copy(text);
    WindowPlacement p;
    unsigned flags = 0;
    unsigned show = 0;
    const int fields = std::sscanf(copy.c_str(), kWindowPosFormat, &flags, &show, &p.minX, &p.minY,
                                   &p.maxX, &p.maxY, &p.left, &p.top, &p.right, &p.bottom);
    // sscanf counts the conversions it made, so "1,1,5" gives 3 and is refused. Text after the
    // tenth number does not change the count.
    if (fields != 10) {
        return std::nullopt;
    }
    p.flags = flags;
    p.showState = show;
    return p;
}

std::optional<RestoredPlacement> RestorePlacement(std::string_view stored) {
    auto placement = ParseWindowPos(stored);
    if (!placement) {
        return std::nullopt;
    }
    RestoredPlacement restored{*placement, false};
    if (restored.placement.showState == kShowMaximized) {
        restored.placement.showState = kShowNormal;
        restored.maximize = true;
    }
    return restored;
}

WindowPlacement PlacementForClose(bool maximized, std::int32_t left, std::int32_t top,
                                  std::int32_t width, std::int32_t height) {
    WindowPlacement p;
    p.showState = maximized ? kShowMaximized : kShowNormal;
    p.left = left;
    p.top = top;
    // Left 100 and width 800 give right 900, the first column outside the window.
    p.right = left + width;
    p.bottom = top + height;
    return p;
}

}  // namespace aerolane::tracksmith
