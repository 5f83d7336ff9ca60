/*
 * Turns a menu bar into pairs of text, one for each popup: its quoted caption and a one-line list
 * of its items, with submenus nested in braces. A checked item with id 7 and text Open reads: 7
 * "Open" checked.
 */
#include "simhost/win/menu_description_win32.h"

namespace aerolane::simhost {
namespace {

// Deep enough for any bar a module builds; a loop of menus stops here.
constexpr int kMaxDepth = 8;

std::string ItemText(HMENU menu, int position) {
    char text[128] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return std::string("\"") + text + "\"";
}

std::string DescribeItems(HMENU menu, int depth) {
    std::string text;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (i != 0) {
            text += " | ";
        }
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        // Submenus must be picked out before the flags are tested: for them GetMenuState puts the
        // item count in the high byte, so a submenu of 8 items gives 0x0800, the same bit as
        // MF_SEPARATOR.
        if (HMENU sub = GetSubMenu(menu, i)) {
            text += ItemText(menu, i) + " { " +
                    (depth < kMaxDepth ? DescribeItems(sub, depth + 1) : "...") + " }";
            continue;
        }
        if ((state & MF_SEPARATOR) != 0) {
            text += "separator";
            continue;
        }
        text += std::to_string(GetMenuItemID(menu, i)) + " " + ItemText(menu, i);
        text += (state & MF_CHECKED) != 0 ? " checked" : "";
        text += (state & MF_GRAYED) != 0 ? " greyed" : "";
    }
    return text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> DescribeMenuBarPopups(HMENU bar) {
    std::vector<std::pair<std::string, std::string>> popups;
    // A null bar gives an empty list, and so does an invalid one, whose count is -1. Bar items
    // that open no popup are left out.
    const int count = bar != nullptr ? GetMenuItemCount(bar) : 0;
    for (int i = 0; i < count; ++i) {
        if (HMENU popup = GetSubMenu(bar, i)) {
            popups.emplace_back(ItemText(bar, i), DescribeItems(popup, 1));
        }
    }
    return popups;
}

}  // namespace aerolane::simhost
