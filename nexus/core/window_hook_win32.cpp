#include "nexus/core/window_hook_win32.h"

#include "nexus/host/host_services.h"

namespace aerolane::nexus {
namespace {
Win32WindowHook* gHook = nullptr;
}  // namespace

bool Win32WindowHook::Install() {
    window_ = static_cast<HWND>(host::MainWindow());
    const LONG previous = GetWindowLongA(window_, GWL_WNDPROC);
    if (previous == 0) {
        return false;
    }
    previous_ = reinterpret_cast<WNDPROC>(previous);  // NOLINT(performance-no-int-to-ptr)
    gHook = this;
    SetWindowLongA(window_, GWL_WNDPROC,
                   static_cast<LONG>(reinterpret_cast<LONG_PTR>(&HubWindowProc)));
    return true;
}

void Win32WindowHook::Restore() {
    if (previous_ == nullptr) {
        return;
    }
    SetWindowLongA(window_, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(previous_)));
    previous_ = nullptr;
    if (gHook == this) {
        gHook = nullptr;
    }
}

LRESULT CALLBACK HubWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32WindowHook* hook = gHook;
    if (hook == nullptr || hook->previous_ == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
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
    return CallWindowProcA(hook->previous_, window, message, wParam, lParam);
}

}  // namespace aerolane::nexus
