// What the hub's popup needs of the window system and what its commands do,
// behind narrow interfaces so building and dispatching are testable natively.
#pragma once

#include <cstdint>

#include "nexus/menu/menu_item_table.h"

namespace aerolane::nexus {

using MenuHandle = void*;
using WindowHandle = void*;

struct MenuBarScan {
    bool hubPresent = false;
    std::uint32_t largestId = 0;
};

class MenuSystem {
public:
    virtual ~MenuSystem() = default;
    // Whether the bar holds the hub's popup (title prefix) and its largest id.
    virtual MenuBarScan ScanBar(MenuHandle bar, const char* hubTitle) = 0;
    virtual MenuHandle CreatePopup() = 0;
    // `idOrPopup` is a command id, or a submenu's handle with kMenuPopup.
    virtual bool Append(MenuHandle menu, std::uint32_t flags, std::uintptr_t idOrPopup,
                        const char* text) = 0;
    // Destroys a menu and the submenus in it.
    virtual void Destroy(MenuHandle menu) = 0;
    virtual bool Exists(MenuHandle menu) = 0;
    // Takes `popup` out of `bar` without destroying it.
    virtual void TakeOutOfBar(MenuHandle bar, MenuHandle popup) = 0;
    // The bar the window shows.
    virtual MenuHandle BarOf(WindowHandle window) = 0;
};

// A client item's function handler: (window, slot, &itemFlags, &slot).
class MenuItemHandlers {
public:
    virtual ~MenuItemHandlers() = default;
    virtual void RunScript(const void* script) = 0;
    virtual void CallFunction(const void* function, WindowHandle window, std::uint32_t slot,
                              std::uint32_t* itemFlags, MenuSlot* item) = 0;
};

// The web-site and About items (the main switch has its own control).
class MenuActions {
public:
    virtual ~MenuActions() = default;
    virtual void OpenWebSite(WindowHandle window) = 0;
    virtual void ShowAbout(WindowHandle window) = 0;
};

}  // namespace aerolane::nexus
