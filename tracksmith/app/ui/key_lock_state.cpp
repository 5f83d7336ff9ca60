/*
 * Takes a snapshot of the keyboard's lock keys from the window system at each call, so the caller
 * has to poll. Where neither branch can answer, all fields keep their defaults and `known` stays
 * false.
 */
#include "tracksmith/app/ui/key_lock_state.h"

#include <QGuiApplication>

#if defined(_WIN32)
#include <windows.h>
#elif defined(TRACKSMITH_HAVE_X11)
#include <X11/XKBlib.h>
#endif

namespace aerolane::tracksmith {

KeyLocks QueryKeyLocks() {
    KeyLocks locks;
#if defined(_WIN32)
    // The low bit is the toggle state; whether the key is held down is reported in the high bit.
    locks.caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    locks.num = (GetKeyState(VK_NUMLOCK) & 1) != 0;
    locks.scroll = (GetKeyState(VK_SCROLL) & 1) != 0;
    locks.known = true;
#elif defined(TRACKSMITH_HAVE_X11)
    // Null when Qt runs on another platform plugin, such as Wayland.
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 != nullptr && x11->display() != nullptr) {
        unsigned state = 0;
        if (XkbGetIndicatorState(x11->display(), XkbUseCoreKbd, &state) == Success) {
            // One bit per indicator: a state of 3 means Caps and Num on, Scroll off.
            locks.caps = (state & 1U) != 0;
            locks.num = (state & 2U) != 0;
            locks.scroll = (state & 4U) != 0;
            locks.known = true;
        }
    }
#endif
    return locks;
}

}  // namespace aerolane::tracksmith
