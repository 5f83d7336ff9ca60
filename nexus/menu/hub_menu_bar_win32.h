// The hub's popup in the simulator's menu bar: built when the bar lacks it,
// commands counted from one past the bar's largest id.
#pragma once

#include <windows.h>

#include <cstdint>

#include "nexus/core/hub_seams.h"
#include "nexus/core/window_hook_win32.h"
#include "nexus/menu/main_switch_control.h"
#include "nexus/menu/menu_strings_win32.h"

namespace aerolane::nexus {

// Commands relative to the base.
inline constexpr std::uint32_t kMenuSlotCount = 64;
inline constexpr std::uint32_t kMainSwitchCommand = 64;
inline constexpr std::uint32_t kWebSiteCommand = 65;
inline constexpr std::uint32_t kAboutCommand = 66;

// The web-site and About actions.
class MenuActions {
public:
    virtual ~MenuActions() = default;
    virtual void OpenWebSite(HWND window) = 0;
    virtual void ShowAbout(HWND window) = 0;
};

class HubMenuBar final : public HubMenu, public MainWindowMessages {
public:
    HubMenuBar(MainSwitchControl& mainSwitch, MenuActions& actions)
        : mainSwitch_(mainSwitch), actions_(actions) {}

    bool LoadStrings() override;
    void FreeStringsAndDestroyPopup() override;

    void EnsureHubMenu(HMENU bar) override;
    bool HandleMenuCommand(HWND window, std::uint32_t command) override;

    HMENU Popup() const { return popup_; }
    std::uint32_t CommandBase() const { return base_; }

private:
    bool Build(HMENU bar);
    // Takes the popup out of `bar` (if it is there) and destroys it.
    void DestroyPopup(HMENU bar);

    MainSwitchControl& mainSwitch_;
    MenuActions& actions_;
    MenuStrings strings_;
    HMENU popup_ = nullptr;
    std::uint32_t base_ = 0;  // 0 until the popup was built
};

}  // namespace aerolane::nexus
