#include "simhost/win/foreign_subclass_win32.h"

namespace aerolane::simhost {
namespace {
// The procedure has no other way to find its subclass; one at a time.
ForeignSubclass* gInPlace = nullptr;
WNDPROC gLastPrevious = nullptr;
}  // namespace

ForeignSubclass::~ForeignSubclass() {
    if (gInPlace == this) {
        gInPlace = nullptr;
    }
}

bool ForeignSubclass::Add(HWND window) {
    if (window_ != nullptr || gInPlace != nullptr || window == nullptr) {
        return false;
    }
    const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    if (previous == nullptr) {
        return false;
    }
    window_ = window;
    previous_ = previous;
    gInPlace = this;
    gLastPrevious = previous;
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
    return true;
}

bool ForeignSubclass::Remove() {
    if (window_ == nullptr) {
        return false;
    }
    SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    window_ = nullptr;
    gInPlace = nullptr;
    return true;
}

LRESULT CALLBACK ForeignSubclass::Procedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    // Someone who subclassed over us may still call in after we unwound;
    // like the add-ons it stands for, it still passes the message on.
    if (gInPlace != nullptr) {
        ++gInPlace->messages_;
        return CallWindowProcA(gInPlace->previous_, window, message, wParam, lParam);
    }
    return CallWindowProcA(gLastPrevious, window, message, wParam, lParam);
}

}  // namespace aerolane::simhost
