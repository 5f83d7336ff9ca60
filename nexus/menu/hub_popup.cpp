/*
 * Builds a popup from the item table, hangs it in a menu bar that lacks one, and turns the command
 * ids that come back into actions. An item's id is the popup's base plus its slot, with the hub's
 * own items numbered above the slots. Each successful build leaves a record in built_, which
 * command handling looks up by bar and DestroyAll empties.
 */
#include "nexus/menu/hub_popup.h"

#include <algorithm>

namespace aerolane::nexus {
namespace {

// A bitmap or owner-drawn item would take the text pointer for a bitmap or
// leave drawing to the simulator's window, which knows nothing of it.
constexpr std::uint32_t kShownFlags = kMenuSystemFlags & ~(kMenuBitmap | kMenuOwnerDraw);

}  // namespace

// A largest id of 0 means the scan found no ids to count from, so nothing is built. With a largest
// id of 1200 the base is 1201: slots 1 to 63 get 1202 to 1264, and the hub's own items 1265 to
// 1267.
void HubPopup::EnsureHubMenu(MenuHandle bar, const HubItemTexts& texts) {
    const MenuBarScan scan = parts_.system.ScanBar(bar, parts_.items.Slot(kMenuRoot).text);
    if (scan.hubPresent || scan.largestId == 0) {
        return;
    }
    // A failed build leaves nothing; the next repaint tries again.
    Build(bar, scan.largestId + 1, texts);
}

bool HubPopup::Build(MenuHandle bar, std::uint32_t base, const HubItemTexts& texts) {
    MenuItemTable& items = parts_.items;
    MenuSystem& system = parts_.system;
    MenuHandle popup = system.CreatePopup();
    if (popup == nullptr) {
        return false;
    }
    // The root counts as used, so 1 means there are no client items and no separators are needed.
    const bool clientItems = items.Used() > 1;
    const std::uint32_t check = parts_.mainSwitch.IsOn() ? kMenuChecked : 0;
    bool ok = system.Append(popup, check, base + kMainSwitchCommand, texts.mainSwitch);
    if (ok && clientItems) {
        ok = system.Append(popup, kMenuSeparator, 0, nullptr) &&
             AppendItems(popup, items.Slot(kMenuRoot).firstChild, base) &&
             system.Append(popup, kMenuSeparator, 0, nullptr);
    }
    ok = ok && system.Append(popup, 0, base + kWebSiteCommand, texts.webSite) &&
         system.Append(popup, 0, base + kAboutCommand, texts.about) &&
         system.Append(bar, kMenuPopup, reinterpret_cast<std::uintptr_t>(popup),
                       items.Slot(kMenuRoot).text);
    // Hanging the popup in the bar is the last step of the chain, so after any failure it is still
    // unattached and must be destroyed here, which takes its finished submenus along.
    if (!ok) {
        system.Destroy(popup);
        return false;
    }
    Built built{bar, popup, base, {}};
    for (std::uint32_t slot = 0; slot < kMenuSlotCount; ++slot) {
        built.generations[slot] = items.Generation(slot);
    }
    built_.push_back(built);
    return true;
}

bool HubPopup::AppendItems(MenuHandle menu, std::uint32_t first, std::uint32_t base) {
    const MenuItemTable& items = parts_.items;
    MenuSystem& system = parts_.system;
    // A separator has nothing to separate from at the top.
    if (first != 0 && (items.Slot(first).itemFlags & kMenuSeparator) != 0) {
        first = items.Slot(first).nextSibling;
    }
    const bool switchOn = parts_.mainSwitch.IsOn();
    for (std::uint32_t slot = first; slot != 0; slot = items.Slot(slot).nextSibling) {
        const MenuSlot& item = items.Slot(slot);
        const std::uint32_t flags = item.itemFlags & kShownFlags;
        if ((flags & kMenuPopup) == 0) {
            const bool greyed = !switchOn && (item.itemFlags & kItemEnabledWhenOff) == 0;
            if (!system.Append(menu, flags | (greyed ? kMenuGrayed : 0), base + slot, item.text)) {
                return false;
            }
            continue;
        }
        // Checked before CreatePopup, so no submenu handle is left over.
        if (item.firstChild == 0) {
            continue;  // an empty popup would open onto nothing
        }
        MenuHandle submenu = system.CreatePopup();
        if (submenu == nullptr) {
            return false;
        }
        if (!AppendItems(submenu, item.firstChild, base) ||
            !system.Append(menu, flags, reinterpret_cast<std::uintptr_t>(submenu), item.text)) {
            // The submenu is not in its parent yet, so destroying the parent would miss it.
            system.Destroy(submenu);
            return false;
        }
    }
    return true;
}

const HubPopup::Built* HubPopup::BuiltFor(WindowHandle window) {
    if (built_.empty()) {
        return nullptr;
    }
    const MenuHandle bar = parts_.system.BarOf(window);
    // Searched from the newest, so if a bar has several records its latest popup decides.
    const auto it = std::find_if(built_.rbegin(), built_.rend(),
                                 [bar](const Built& b) { return b.bar == bar; });
    return it != built_.rend() ? &*it : &built_.back();
}

bool HubPopup::HandleMenuCommand(WindowHandle window, std::uint32_t command) {
    // Before a popup exists no command can be the hub's; after, the ids are
    // those of the popup in the bar the window shows.
    const Built* built = BuiltFor(window);
    if (built == nullptr || command < built->base || command > built->base + kAboutCommand) {
        return false;
    }
    // With base 1201, command 1266 gives offset 65, the web site. Command 1201 gives 0, the root,
    // which is claimed but runs nothing.
    const std::uint32_t offset = command - built->base;
    switch (offset) {
        case kMainSwitchCommand:
            parts_.mainSwitch.Toggle();
            break;
        case kWebSiteCommand:
            parts_.actions.OpenWebSite(window);
            break;
        case kAboutCommand:
            parts_.actions.ShowAbout(window);
            break;
        default:
            RunItem(window, *built, offset);
            break;
    }
    return true;
}

void HubPopup::RunItem(WindowHandle window, const Built& built, std::uint32_t slot) {
    MenuItemTable& items = parts_.items;
    // If slot 5 had generation 1 at the build, removing its item makes it 2 and a new item 3, so
    // the old command stops here.
    if (slot == kMenuRoot || !items.InUse(slot) ||
        items.Generation(slot) != built.generations[slot]) {
        return;
    }
    MenuSlot& item = items.Slot(slot);
    if (item.handler == nullptr) {
        return;
    }
    if ((item.itemFlags & kItemScript) != 0) {
        parts_.handlers.RunScript(item.handler);
    } else {
        parts_.handlers.CallFunction(item.handler, window, slot, &item.itemFlags, &item);
    }
}

void HubPopup::DestroyAll() {
    MenuSystem& system = parts_.system;
    for (const Built& built : built_) {
        if (system.Exists(built.bar)) {
            // Detached first, so the bar does not keep a handle to a destroyed popup.
            system.TakeOutOfBar(built.bar, built.popup);
        }
        // A bar destroyed with the popup in it took the popup along.
        if (system.Exists(built.popup)) {
            system.Destroy(built.popup);
        }
    }
    built_.clear();
}

}  // namespace aerolane::nexus
