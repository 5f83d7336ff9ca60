// The hub's replacement window procedure of the simulator's main window.
#pragma once

#include <windows.h>

#include <cstdint>

#include "nexus/core/hub_seams.h"

namespace aerolane::nexus {

// What the hooked window hands to the hub's menu.
class MainWindowMessages {
public:
    virtual ~MainWindowMessages() = default;
    // The frame repaints and the window has a menu bar.
    virtual void EnsureHubMenu(HMENU bar) = 0;
    // The whole first parameter of WM_COMMAND; true when it was the hub's.
    virtual bool HandleMenuCommand(HWND window, std::uint32_t command) = 0;
};

LRESULT CALLBACK HubWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// One hook per process: the window procedure has no other way to find it.
// The procedure it replaced is kept for good: another add-on that subclassed
// over the hub may call it long after Restore, even after the simulator
// unloaded the module, and every message must still reach the simulator.
// What the procedure needs then lives outside this object, in storage never
// destroyed, and the module is pinned when it cannot leave the chain.
class Win32WindowHook final : public MainWindowHook {
public:
    explicit Win32WindowHook(MainWindowMessages& messages) : messages_(messages) {}

    bool Install() override;
    void Restore() override;

    HWND Window() const { return window_; }

private:
    MainWindowMessages& messages_;
    HWND window_ = nullptr;
};

}  // namespace aerolane::nexus
