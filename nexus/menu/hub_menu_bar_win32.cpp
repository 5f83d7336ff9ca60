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
    DestroyPopup(GetMenu(static_cast<HWND>(host::MainWindow())));
    base_ = 0;
}

void HubMenuBar::DestroyPopup(HMENU bar) {
    if (popup_ == nullptr) {
        return;
    }
    DetachFromBar(bar, popup_);
    if (IsMenu(popup_)) {
        DestroyMenu(popup_);
    }
    popup_ = nullptr;
}

void HubMenuBar::EnsureHubMenu(HMENU bar) {
    if (!strings_.Loaded()) {
        return;
    }
    const MenuBarScan scan = ScanMenuBar(bar, strings_.Title());
    if (scan.hubPresent || scan.largestId == 0) {
        return;
    }
    base_ = scan.largestId + 1;
    // The bar lost the previous popup; it is no longer anyone's to show.
    DestroyPopup(bar);
    Build(bar);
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
    popup_ = popup;
    return true;
}

bool HubMenuBar::HandleMenuCommand(HWND window, std::uint32_t command) {
    // Before the popup exists no command can be the hub's.
    if (base_ == 0 || command < base_ || command > base_ + kAboutCommand) {
        return false;
    }
    switch (command - base_) {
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
