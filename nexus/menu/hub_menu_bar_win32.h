// The hub's popup in the simulator's menu bar: built when the bar lacks it,
// commands counted from one past the bar's largest id.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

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

    // The popup built last and its base.
    HMENU Popup() const { return built_.empty() ? nullptr : built_.back().popup; }
    std::uint32_t CommandBase() const { return base_; }

private:
    // A popup the hub put into a bar. The simulator may show another bar and
    // later this one again, so each stays alive, with the base of its ids,
    // until deinit.
    struct BuiltPopup {
        HMENU bar;
        HMENU popup;
        std::uint32_t base;
    };

    bool Build(HMENU bar);
    // The base of the popup built for `bar`, else the last one built.
    std::uint32_t BaseFor(HMENU bar) const;
    // Takes every popup out of its bar (where that still exists) and
    // destroys it.
    void DestroyPopups();

    MainSwitchControl& mainSwitch_;
    MenuActions& actions_;
    MenuStrings strings_;
    std::vector<BuiltPopup> built_;
    std::uint32_t base_ = 0;  // 0 until a popup was built
};

}  // namespace aerolane::nexus
