// Another module's subclass of the main window, as the simulator's other
// add-ons do it: keep the procedure found, pass every message on to it, and
// on unwinding put that procedure back whoever sits on top by then.
#pragma once

#include <windows.h>

#include <cstddef>

namespace aerolane::simhost {

class ForeignSubclass {
public:
    ForeignSubclass() = default;
    ForeignSubclass(const ForeignSubclass&) = delete;
    ForeignSubclass& operator=(const ForeignSubclass&) = delete;
    ~ForeignSubclass();

    // False when already in place or the window has no procedure.
    bool Add(HWND window);
    // False when not in place.
    bool Remove();
    bool InPlace() const { return window_ != nullptr; }
    std::size_t Messages() const { return messages_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    WNDPROC previous_ = nullptr;
    std::size_t messages_ = 0;
};

}  // namespace aerolane::simhost
