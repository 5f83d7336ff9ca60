// Box flags of the hub's message box: the low byte picks a button set, bit
// 0x10000 (or a set of 6 and above) shows none, bit 0x80000000 centres the
// text. Each button of a set takes its result as its control id, so the
// dialog ends with the id of the button pressed.
#pragma once

#include <cstdint>
#include <span>

namespace aerolane::nexus {

inline constexpr std::uint32_t kBoxNoButtons = 0x00010000;
inline constexpr std::uint32_t kBoxCentredText = 0x80000000;
inline constexpr std::uint32_t kBoxButtonSetMask = 0xFF;

// Results a box ends with: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
inline constexpr int kFirstBoxResult = 1;
inline constexpr int kLastBoxResult = 7;

struct BoxButton {
    int control;  // the template's control
    int result;   // its new control id and the box's result
    unsigned captionId;
};

// The buttons the flags show, in template order; empty for none.
std::span<const BoxButton> BoxButtons(std::uint32_t flags);

inline bool BoxCentresText(std::uint32_t flags) {
    return (flags & kBoxCentredText) != 0;
}

inline bool IsBoxResult(std::uint32_t controlId) {
    return controlId >= kFirstBoxResult && controlId <= kLastBoxResult;
}

}  // namespace aerolane::nexus
