#include "nexus/menu/hub_menu_bar_win32.h"

#include "nexus/core/module_instance_win32.h"
#include "nexus/host/host_services.h"
#include "nexus/menu/menu_bar_scan_win32.h"

namespace aerolane::nexus {
namespace {

// Takes the hub's popup out of the bar it sits in, so the bar keeps no
// reference to a destroyed menu.
void DetachFromBar(HMENU bar, HMENU popup) {
    if (bar == nullptr) {
        return;
    }
    const int count = GetMenuItemCount(bar);
    for (int i = 0; i < count; ++i) {
        if (GetSubMenu(bar, i) == popup) {
            RemoveMenu(bar, static_cast<UINT>(i), MF_BYPOSITION);
            return;
        }
    }
}

}  // namespace

bool HubMenuBar::LoadStrings() {
    return strings_.Load(OwnInstance());
}

void HubMenuBar::FreeStringsAndDestroyPopup() {
    strings_.Free();
    DestroyPopups();
    base_ = 0;
}

void HubMenuBar::DestroyPopups() {
    for (const BuiltPopup& built : built_) {
        if (IsMenu(built.bar)) {
            DetachFromBar(built.bar, built.popup);
        }
        // A bar destroyed with the popup in it took the popup along.
        if (IsMenu(built.popup)) {
            DestroyMenu(built.popup);
        }
    }
    built_.clear();
}

std::uint32_t HubMenuBar::BaseFor(HMENU bar) const {
    for (auto it = built_.rbegin(); it != built_.rend(); ++it) {
        if (it->bar == bar) {
            return it->base;
        }
    }
    return base_;
}

void HubMenuBar::EnsureHubMenu(HMENU bar) {
    if (!strings_.Loaded()) {
        return;
    }
    const MenuBarScan scan = ScanMenuBar(bar, strings_.Title());
    if (scan.hubPresent || scan.largestId == 0) {
        return;
    }
    // A popup the bar lost may still sit in another bar; it lives until deinit.
    const std::uint32_t previous = base_;
    base_ = scan.largestId + 1;
    if (!Build(bar)) {
        base_ = previous;
    }
}

bool HubMenuBar::Build(HMENU bar) {
    HMENU popup = CreatePopupMenu();
    if (popup == nullptr) {
        return false;
    }
    const UINT check = mainSwitch_.IsOn() ? MF_CHECKED : MF_UNCHECKED;
    const bool ok =
        AppendMenuA(popup, MF_STRING | check, base_ + kMainSwitchCommand, strings_.MainSwitch()) &&
        AppendMenuA(popup, MF_STRING, base_ + kWebSiteCommand, strings_.WebSite()) &&
        AppendMenuA(popup, MF_STRING, base_ + kAboutCommand, strings_.About()) &&
        AppendMenuA(bar, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), strings_.Title());
    if (!ok) {
        DestroyMenu(popup);
        return false;
    }
    built_.push_back({bar, popup, base_});
    return true;
}

bool HubMenuBar::HandleMenuCommand(HWND window, std::uint32_t command) {
    // Before a popup exists no command can be the hub's; after, the ids are
    // those of the popup in the bar the window shows.
    const std::uint32_t base = BaseFor(GetMenu(window));
    if (base == 0 || command < base || command > base + kAboutCommand) {
        return false;
    }
    switch (command - base) {
        case kMainSwitchCommand:
            mainSwitch_.Toggle();
            break;
        case kWebSiteCommand:
            actions_.OpenWebSite(window);
            break;
        case kAboutCommand:
            actions_.ShowAbout(window);
            break;
        default:
            break;  // client item slots: none carries a handler yet
    }
    return true;
}

}  // namespace aerolane::nexus
