// The main window's placement as stored in "Settings"/"WindowPos": ten numbers,
// "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d" (flags, show state, minimised x and y,
// maximised x and y, normal rectangle left, top, right, bottom). Right and
// bottom are exclusive, as in a Windows RECT.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace aerolane::tracksmith {

inline constexpr std::uint32_t kShowNormal = 1;
inline constexpr std::uint32_t kShowMaximized = 3;

struct WindowPlacement {
    std::uint32_t flags = 0;
    std::uint32_t showState = kShowNormal;
    std::int32_t minX = -1;
    std::int32_t minY = -1;
    std::int32_t maxX = -1;
    std::int32_t maxY = -1;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const WindowPlacement&) const = default;
};

std::string FormatWindowPos(const WindowPlacement& placement);

// The placement a stored string gives, or nothing unless it yields exactly ten
// numbers (as sscanf reads them with the format above).
std::optional<WindowPlacement> ParseWindowPos(std::string_view text);

// What to do with a stored placement at start: the rectangle to restore and
// whether to maximise afterwards (show state 3 becomes 1 plus a maximise).
struct RestoredPlacement {
    WindowPlacement placement;
    bool maximize = false;
};
std::optional<RestoredPlacement> RestorePlacement(std::string_view stored);

// The placement to store at close: maximised windows keep their normal
// rectangle behind show state 3; minimised and normal ones are stored as 1.
WindowPlacement PlacementForClose(bool maximized, std::int32_t left, std::int32_t top,
                                  std::int32_t width, std::int32_t height);

}  // namespace aerolane::tracksmith
