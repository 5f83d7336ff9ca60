/*
 * Registers two window classes, builds two menu bars and creates the main window with a view
 * window inside it. The sink given to Create travels in the creation parameters to the window's
 * user data, where MainProc finds it and passes on messages, menu commands and the close request.
 * MainProc is also the yardstick for hooks: any other procedure on the window means that someone
 * has subclassed it. Destroy restores that procedure first, then destroys the window, then
 * whichever bar the window did not own.
 */
#include "simhost/win/main_window_win32.h"

#include <string_view>

#include "simhost/sim_host.h"

namespace aerolane::simhost {
namespace {

constexpr const char* kMainClass = "AerolaneSimHostMain";
constexpr const char* kViewClass = "AerolaneSimHostView";

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Still null for messages sent before WM_NCCREATE, such as WM_GETMINMAXINFO, so the sink does
    // not see those.
    auto* sink = reinterpret_cast<MainWindowSink*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (sink != nullptr) {
        sink->OnMessage(message, wParam, lParam);
        // lParam is 0 for menu items and accelerators; a command from a control carries its window
        // handle there and is reported through OnMessage alone.
        if (message == WM_COMMAND && lParam == 0) {
            sink->OnCommand(LOWORD(wParam));
        }
        if (message == WM_CLOSE) {
            // The simulator ends its run; the window stays until the host goes.
            sink->OnClose();
            // Going on to DefWindowProcA would destroy the window.
            return 0;
        }
    }
    if (message == WM_NCDESTROY) {
        // The sink has just seen this last message; clearing the pointer keeps any later call from
        // reaching it.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterClasses() {
    // Runs once per process, as registering the same class name again would fail. The result is
    // kept, so a failure is not retried.
    static const bool registered = [] {
        WNDCLASSA main{};
        main.lpfnWndProc = MainProc;
        main.hInstance = GetModuleHandleA(nullptr);
        main.hCursor = LoadCursor(nullptr, IDC_ARROW);
        // A system colour used as a class brush is given as its index plus one, so that index 0
        // differs from a null brush.
        main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        main.lpszClassName = kMainClass;
        WNDCLASSA view{};
        view.lpfnWndProc = DefWindowProcA;
        view.hInstance = main.hInstance;
        view.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        view.lpszClassName = kViewClass;
        return RegisterClassA(&main) != 0 && RegisterClassA(&view) != 0;
    }();
    return registered;
}

struct MenuBarItem {
    const char* popup;
    UINT id;
    const char* text;
};

constexpr MenuBarItem kFirstBar[] = {
    {"&Flight", kMenuFlightReset, "&Reset Flight"},
    {"&Flight", kMenuFlightExit, "E&xit"},
    {"&Options", kMenuOptionsSettings, "&Settings..."},
    {"&Options", kMenuOptionsSound, "S&ound"},
    {"&Views", kMenuViewsNew, "&New View"},
    {"&Help", kMenuHelpAbout, "&About..."},
};
constexpr MenuBarItem kOtherBar[] = {
    {"&Flight", kMenuOtherFlightEnd, "&End Slew"},
    {"&World", kMenuOtherWorldGo, "&Go to Airport..."},
};

template <std::size_t N>
HMENU BuildMenuBar(const MenuBarItem (&items)[N]) {
    HMENU bar = CreateMenu();
    HMENU popup = nullptr;
    const char* current = nullptr;
    for (const MenuBarItem& item : items) {
        // A new popup starts whenever the caption differs from the previous row's, so rows of one
        // popup must stand together. The six rows of kFirstBar give four popups: Flight and
        // Options with two items each, Views and Help with one.
        if (current == nullptr || std::string_view(current) != item.popup) {
            popup = CreatePopupMenu();
            AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), item.popup);
            current = item.popup;
        }
        AppendMenuA(popup, MF_STRING, item.id, item.text);
    }
    return bar;
}

}  // namespace

WNDPROC MainWindow::Procedure() {
    return MainProc;
}

// When the window already exists this returns true and ignores both arguments: the first sink
// stays in use.
bool MainWindow::Create(MainWindowSink* sink, bool show) {
    if (window_ != nullptr) {
        return true;
    }
    if (!RegisterClasses()) {
        return false;
    }
    menu_ = BuildMenuBar(kFirstBar);
    otherMenu_ = BuildMenuBar(kOtherBar);
    window_ = CreateWindowExA(0, kMainClass, "Flight Simulator (stand-in host)",
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                              800, 600, nullptr, menu_, GetModuleHandleA(nullptr), sink);
    // No window took over a bar, so both are destroyed here, and the cleared handles let Create be
    // tried again.
    if (window_ == nullptr) {
        DestroyMenu(menu_);
        DestroyMenu(otherMenu_);
        menu_ = nullptr;
        otherMenu_ = nullptr;
        return false;
    }
    view_ = CreateWindowExA(0, kViewClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 800, 560, window_,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
    if (show) {
        ShowWindow(window_, SW_SHOWNOACTIVATE);
        UpdateWindow(window_);
    }
    return true;
}

bool MainWindow::Hooked() const {
    return window_ != nullptr &&
           reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window_, GWLP_WNDPROC)) != MainProc;
}

// Drops the whole chain of hooks at once, without telling the procedures that were in it.
void MainWindow::Unhook() {
    if (window_ != nullptr) {
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MainProc));
    }
}

void MainWindow::ShowMenu(bool other) {
    if (window_ != nullptr) {
        // SetMenu does not destroy the bar it replaces, so the two can be swapped any number of
        // times.
        SetMenu(window_, other ? otherMenu_ : menu_);
        DrawMenuBar(window_);
    }
}

void MainWindow::Destroy() {
    if (window_ == nullptr) {
        return;
    }
    Unhook();
    // The window owns the bar it shows, including popups modules added to it;
    // the other one is ours to destroy.
    HMENU shown = GetMenu(window_);
    DestroyWindow(window_);
    // The shown bar went with the window. If a module had put up a bar of its own, neither of ours
    // was shown and both are destroyed here.
    for (HMENU bar : {menu_, otherMenu_}) {
        if (bar != shown && IsMenu(bar)) {
            DestroyMenu(bar);
        }
    }
    window_ = nullptr;
    view_ = nullptr;
    menu_ = nullptr;
    otherMenu_ = nullptr;
}

}  // namespace aerolane::simhost
