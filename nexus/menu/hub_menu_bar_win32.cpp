/*
 * Wraps the Win32 menu calls behind untyped handles and ties the hub's strings, item list and
 * popup together. LoadStrings has to succeed before EnsureHubMenu does anything, and
 * FreeStringsAndDestroyPopup undoes both. Menu commands go straight to the popup, whose result
 * tells the caller the outcome.
 */
#include "nexus/menu/hub_menu_bar_win32.h"

#include "nexus/core/module_instance_win32.h"
#include "nexus/menu/menu_bar_scan_win32.h"

namespace aerolane::nexus {

MenuBarScan Win32MenuSystem::ScanBar(MenuHandle bar, const char* hubTitle) {
    return ScanMenuBar(static_cast<HMENU>(bar), hubTitle);
}

MenuHandle Win32MenuSystem::CreatePopup() {
    return CreatePopupMenu();
}

bool Win32MenuSystem::Append(MenuHandle menu, std::uint32_t flags, std::uintptr_t idOrPopup,
                             const char* text) {
    return AppendMenuA(static_cast<HMENU>(menu), flags, idOrPopup, text) != FALSE;
}

void Win32MenuSystem::Destroy(MenuHandle menu) {
    DestroyMenu(static_cast<HMENU>(menu));
}

bool Win32MenuSystem::Exists(MenuHandle menu) {
    // IsMenu also turns down a handle whose menu was already destroyed, for instance along with
    // its bar.
    return menu != nullptr && IsMenu(static_cast<HMENU>(menu)) != FALSE;
}

void Win32MenuSystem::TakeOutOfBar(MenuHandle bar, MenuHandle popup) {
    // By position: the bar keeps no reference to a menu about to be destroyed.
    auto* menu = static_cast<HMENU>(bar);
    // An invalid bar gives -1, so the loop does not run.
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (GetSubMenu(menu, i) == popup) {
            // RemoveMenu only detaches the popup, whose handle stays valid for Destroy; DeleteMenu
            // would destroy it too. Later items then move down one position, which makes count
            // stale, so the search stops here.
            RemoveMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
            return;
        }
    }
}

MenuHandle Win32MenuSystem::BarOf(WindowHandle window) {
    return GetMenu(static_cast<HWND>(window));
}

bool HubMenuBar::LoadStrings() {
    if (!strings_.Load(OwnInstance())) {
        return false;
    }
    items_.SetRootTitle(strings_.Title());
    return true;
}

void HubMenuBar::FreeStringsAndDestroyPopup() {
    popup_.DestroyAll();
    items_.Clear();
    items_.SetRootTitle(nullptr);  // the title lives in the block freed here
    strings_.Free();
}

void HubMenuBar::EnsureHubMenu(HMENU bar) {
    if (!strings_.Loaded()) {
        return;
    }
    popup_.EnsureHubMenu(bar, {strings_.MainSwitch(), strings_.WebSite(), strings_.About()});
}

bool HubMenuBar::HandleMenuCommand(HWND window, std::uint32_t command) {
    return popup_.HandleMenuCommand(window, command);
}

}  // namespace aerolane::nexus
