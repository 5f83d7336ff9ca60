// What the hub's web-site and About items and client items do on the system.
#pragma once

#include "nexus/core/profile_store_win32.h"
#include "nexus/menu/menu_seams.h"

namespace aerolane::nexus {

inline constexpr char kWebSiteSection[] = "General";
inline constexpr char kWebSiteKey[] = "WebSite";

class Win32MenuActions final : public MenuActions, public MenuItemHandlers {
public:
    explicit Win32MenuActions(const Win32ProfileStore& settings) : settings_(settings) {}

    // The address comes from the settings file, which anyone can edit; only
    // a web address goes to the shell, anything else does nothing.
    void OpenWebSite(WindowHandle window) override;
    void ShowAbout(WindowHandle window) override;

    // Inside the known body that holds the script, if any.
    void RunScript(const void* script) override;
    void CallFunction(const void* function, WindowHandle window, std::uint32_t slot,
                      std::uint32_t* itemFlags, MenuSlot* item) override;

private:
    const Win32ProfileStore& settings_;
};

}  // namespace aerolane::nexus
