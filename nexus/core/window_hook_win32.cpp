#include "nexus/core/window_hook_win32.h"

#include "nexus/host/host_services.h"

namespace aerolane::nexus {
namespace {
Win32WindowHook* gHook = nullptr;
}  // namespace

bool Win32WindowHook::Install() {
    // A second init without deinit: hooking over ourselves would make the
    // procedure call itself for ever.
    if (active_) {
        return true;
    }
    window_ = static_cast<HWND>(host::MainWindow());
    const LONG current = GetWindowLongA(window_, GWL_WNDPROC);
    if (current == 0) {
        return false;
    }
    gHook = this;
    // Still in the chain from an earlier init (an add-on that subclassed over
    // the hub kept it there): handling messages again is enough.
    if (!inChain_ || previous_ == nullptr) {
        previous_ = reinterpret_cast<WNDPROC>(current);  // NOLINT(performance-no-int-to-ptr)
        SetWindowLongA(window_, GWL_WNDPROC,
                       static_cast<LONG>(reinterpret_cast<LONG_PTR>(&HubWindowProc)));
        inChain_ = true;
    }
    active_ = true;
    return true;
}

bool Win32WindowHook::UnlinkIfOnTop() {
    if (reinterpret_cast<WNDPROC>(GetWindowLongA(window_, GWL_WNDPROC)) !=  // NOLINT
        &HubWindowProc) {
        return false;
    }
    SetWindowLongA(window_, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(previous_)));
    inChain_ = false;
    return true;
}

void Win32WindowHook::Restore() {
    if (!active_) {
        return;
    }
    active_ = false;
    // Only the procedure on top may be taken off: putting ours back over
    // another add-on's would drop its hook, or bring back one it unwound.
    // Otherwise the hub stays in the chain and passes everything on.
    UnlinkIfOnTop();
}

LRESULT CALLBACK HubWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32WindowHook* hook = gHook;
    if (hook == nullptr || hook->previous_ == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    const WNDPROC previous = hook->previous_;
    if (!hook->active_) {
        // Left in the chain at deinit; once on top again, step out of it.
        hook->UnlinkIfOnTop();
        return CallWindowProcA(previous, window, message, wParam, lParam);
    }
    switch (message) {
        case WM_COPYDATA:
            return 1;
        case WM_NCPAINT:
            if (HMENU bar = GetMenu(window)) {
                hook->messages_.EnsureHubMenu(bar);
            }
            break;
        case WM_COMMAND:
            if (hook->messages_.HandleMenuCommand(window, static_cast<std::uint32_t>(wParam))) {
                return 0;
            }
            break;
        default:
            break;
    }
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

}  // namespace aerolane::nexus
