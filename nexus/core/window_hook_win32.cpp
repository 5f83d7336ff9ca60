#include "nexus/core/window_hook_win32.h"

#include <type_traits>

#include "nexus/host/host_services.h"

namespace aerolane::nexus {
namespace {

// What the window procedure needs. Trivially destructible and never
// destroyed: an add-on above the hub may call its procedure after the
// module's static objects are gone.
struct Chain {
    WNDPROC previous = nullptr;              // never cleared once set
    MainWindowMessages* messages = nullptr;  // used only while active
    bool inChain = false;                    // HubWindowProc may still be called
    bool active = false;                     // between Install and Restore: messages handled
};
static_assert(std::is_trivially_destructible_v<Chain>);
constinit Chain gChain{};

WNDPROC CurrentProcedure(HWND window) {
    return reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC));  // NOLINT
}

// Puts the kept procedure back when ours is the window's; true if so.
bool UnlinkIfOnTop(HWND window) {
    if (CurrentProcedure(window) != &HubWindowProc) {
        return false;
    }
    SetWindowLongA(window, GWL_WNDPROC,
                   static_cast<LONG>(reinterpret_cast<LONG_PTR>(gChain.previous)));
    gChain.inChain = false;
    return true;
}

// Left in the chain under another add-on's procedure: the simulator may
// unload the module while that procedure still calls ours, so the module
// stays mapped until the process ends.
void PinModule() {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCSTR>(&HubWindowProc),  // NOLINT
                       &self);
}

}  // namespace

bool Win32WindowHook::Install() {
    // A second init without deinit: hooking over ourselves would make the
    // procedure call itself for ever.
    if (gChain.active) {
        return true;
    }
    window_ = static_cast<HWND>(host::MainWindow());
    const LONG current = GetWindowLongA(window_, GWL_WNDPROC);
    if (current == 0) {
        return false;
    }
    gChain.messages = &messages_;
    // Still in the chain from an earlier init (an add-on that subclassed over
    // the hub kept it there): handling messages again is enough.
    if (!gChain.inChain || gChain.previous == nullptr) {
        gChain.previous = reinterpret_cast<WNDPROC>(current);  // NOLINT(performance-no-int-to-ptr)
        SetWindowLongA(window_, GWL_WNDPROC,
                       static_cast<LONG>(reinterpret_cast<LONG_PTR>(&HubWindowProc)));
        gChain.inChain = true;
    }
    gChain.active = true;
    return true;
}

void Win32WindowHook::Restore() {
    if (!gChain.active) {
        return;
    }
    gChain.active = false;
    gChain.messages = nullptr;
    // Only the procedure on top may be taken off: putting ours back over
    // another add-on's would drop its hook, or bring back one it unwound.
    // Otherwise the hub stays in the chain and passes everything on.
    if (!UnlinkIfOnTop(window_)) {
        PinModule();
    }
}

LRESULT CALLBACK HubWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC previous = gChain.previous;
    if (previous == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    MainWindowMessages* messages = gChain.messages;
    if (!gChain.active || messages == nullptr) {
        // Left in the chain at deinit; once on top again, step out of it.
        UnlinkIfOnTop(window);
        return CallWindowProcA(previous, window, message, wParam, lParam);
    }
    switch (message) {
        case WM_COPYDATA:
            return 1;
        case WM_NCPAINT:
            if (HMENU bar = GetMenu(window)) {
                messages->EnsureHubMenu(bar);
            }
            break;
        case WM_COMMAND:
            if (messages->HandleMenuCommand(window, static_cast<std::uint32_t>(wParam))) {
                return 0;
            }
            break;
        default:
            break;
    }
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

}  // namespace aerolane::nexus
