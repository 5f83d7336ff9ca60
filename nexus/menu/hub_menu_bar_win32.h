// The hub's popup on the system's menus: the start-up strings, the window
// hook's two menu messages, and the menu calls the portable popup makes.
#pragma once

#include <windows.h>

#include <cstdint>

#include "nexus/core/hub_seams.h"
#include "nexus/core/window_hook_win32.h"
#include "nexus/menu/hub_popup.h"
#include "nexus/menu/menu_strings_win32.h"

namespace aerolane::nexus {

class Win32MenuSystem final : public MenuSystem {
public:
    MenuBarScan ScanBar(MenuHandle bar, const char* hubTitle) override;
    MenuHandle CreatePopup() override;
    bool Append(MenuHandle menu, std::uint32_t flags, std::uintptr_t idOrPopup,
                const char* text) override;
    void Destroy(MenuHandle menu) override;
    bool Exists(MenuHandle menu) override;
    void TakeOutOfBar(MenuHandle bar, MenuHandle popup) override;
    MenuHandle BarOf(WindowHandle window) override;
};

class HubMenuBar final : public HubMenu, public MainWindowMessages {
public:
    HubMenuBar(MenuItemTable& items, MainSwitchControl& mainSwitch, MenuActions& actions,
               MenuItemHandlers& handlers)
        : items_(items), popup_({items, system_, mainSwitch, actions, handlers}) {}

    bool LoadStrings() override;
    // Also ends every client item: their texts and handlers may not outlive
    // the clients, which are unloaded next.
    void FreeStringsAndDestroyPopup() override;

    void EnsureHubMenu(HMENU bar) override;
    bool HandleMenuCommand(HWND window, std::uint32_t command) override;

    HMENU Popup() const { return static_cast<HMENU>(popup_.Popup()); }
    std::uint32_t CommandBase() const { return popup_.CommandBase(); }

private:
    MenuItemTable& items_;
    Win32MenuSystem system_;
    MenuStrings strings_;
    HubPopup popup_;
};

}  // namespace aerolane::nexus
