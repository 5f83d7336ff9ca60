// The hub's popup in the simulator's menu bar: built from the item table when
// the bar lacks it, with command ids counted from one past the bar's largest
// id, and the commands of those ids.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "nexus/menu/main_switch_control.h"
#include "nexus/menu/menu_item_table.h"
#include "nexus/menu/menu_seams.h"

namespace aerolane::nexus {

// Commands relative to the base; slots take 0 to 63.
inline constexpr std::uint32_t kMainSwitchCommand = kMenuSlotCount;
inline constexpr std::uint32_t kWebSiteCommand = kMenuSlotCount + 1;
inline constexpr std::uint32_t kAboutCommand = kMenuSlotCount + 2;

// The texts of the hub's own items; the title is the table's root.
struct HubItemTexts {
    const char* mainSwitch;
    const char* webSite;
    const char* about;
};

struct HubPopupParts {
    MenuItemTable& items;
    MenuSystem& system;
    MainSwitchControl& mainSwitch;
    MenuActions& actions;
    MenuItemHandlers& handlers;
};

class HubPopup {
public:
    explicit HubPopup(const HubPopupParts& parts) : parts_(parts) {}

    void EnsureHubMenu(MenuHandle bar, const HubItemTexts& texts);
    // True when the id is one of the hub's (even if it then does nothing).
    bool HandleMenuCommand(WindowHandle window, std::uint32_t command);
    // Takes every popup out of its bar (where that still exists) and
    // destroys it.
    void DestroyAll();

    // The popup built last and its base (0 until one was built).
    MenuHandle Popup() const { return built_.empty() ? nullptr : built_.back().popup; }
    std::uint32_t CommandBase() const { return built_.empty() ? 0 : built_.back().base; }

private:
    // A popup the hub put into a bar. The simulator may show another bar and
    // later this one again, so each stays alive, with the base of its ids,
    // until deinit. A command names a slot, not an item: the generation each
    // slot had when this popup was built tells whether the item it shows is
    // still the one the slot holds. A removed item's command then runs
    // nothing, even once its slot holds another item, so a script or code
    // the client freed with its item is never called; nor does the command
    // of a slot taken after the build, which this popup does not show.
    struct Built {
        MenuHandle bar;
        MenuHandle popup;
        std::uint32_t base;
        std::array<std::uint32_t, kMenuSlotCount> generations;
    };

    bool Build(MenuHandle bar, std::uint32_t base, const HubItemTexts& texts);
    // Appends the items from `first` on; false when the system refused one.
    bool AppendItems(MenuHandle menu, std::uint32_t first, std::uint32_t base);
    // The popup the window's bar shows, else the last one built.
    const Built* BuiltFor(WindowHandle window);
    void RunItem(WindowHandle window, const Built& built, std::uint32_t slot);

    HubPopupParts parts_;
    std::vector<Built> built_;
};

}  // namespace aerolane::nexus
