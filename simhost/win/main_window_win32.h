// The simulator's main window: a registered class with its own window
// procedure, a menu bar and a child view window. Messages that reach the
// procedure are reported to a sink, which records them.
#pragma once

#include <windows.h>

namespace aerolane::simhost {

class MainWindowSink {
public:
    virtual ~MainWindowSink() = default;
    virtual void OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void OnCommand(UINT id) = 0;
    virtual void OnClose() = 0;
};

class MainWindow {
public:
    MainWindow() = default;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow() { Destroy(); }

    bool Create(MainWindowSink* sink, bool show);
    // Puts the class's own procedure back first, so a hook a module left in
    // place is never called after the module is gone.
    void Destroy();
    // True when the window's procedure is no longer the class's own.
    bool Hooked() const;
    void Unhook();

    HWND Window() const { return window_; }
    HWND View() const { return view_; }
    HMENU Menu() const { return menu_; }
    // A second menu bar the simulator shows in another mode (its own popups
    // and higher ids); the window owns whichever is shown.
    HMENU OtherMenu() const { return otherMenu_; }
    void ShowMenu(bool other);
    static WNDPROC Procedure();

private:
    HWND window_ = nullptr;
    HWND view_ = nullptr;
    HMENU menu_ = nullptr;
    HMENU otherMenu_ = nullptr;
};

}  // namespace aerolane::simhost
