#include "nexus/menu/menu_bar_scan_win32.h"

#include <algorithm>
#include <cstring>

namespace aerolane::nexus {
namespace {

constexpr int kTitlePrefix = 3;

bool TitleMatches(HMENU menu, int position, const char* hubTitle) {
    char title[kTitlePrefix + 1] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), title, kTitlePrefix + 1, MF_BYPOSITION);
    return std::strncmp(title, hubTitle, kTitlePrefix) == 0;
}

enum class Walk { kDone, kFoundHub };

// Adds the ids of `menu` and its submenus to `largest`. In a nested submenu
// the hub's title ends that submenu's walk and it contributes no ids.
Walk WalkMenu(HMENU menu, const char* hubTitle, bool isBar, UINT& largest) {
    UINT own = 0;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) {
            continue;
        }
        if (info.hSubMenu == nullptr) {
            own = std::max(own, info.wID);
            continue;
        }
        if (TitleMatches(menu, i, hubTitle)) {
            if (isBar) {
                return Walk::kFoundHub;
            }
            return Walk::kDone;  // this submenu adds nothing
        }
        UINT nested = 0;
        WalkMenu(info.hSubMenu, hubTitle, false, nested);
        own = std::max(own, nested);
    }
    largest = std::max(largest, own);
    return Walk::kDone;
}

}  // namespace

MenuBarScan ScanMenuBar(HMENU bar, const char* hubTitle) {
    MenuBarScan scan;
    scan.hubPresent = WalkMenu(bar, hubTitle, true, scan.largestId) == Walk::kFoundHub;
    return scan;
}

}  // namespace aerolane::nexus
