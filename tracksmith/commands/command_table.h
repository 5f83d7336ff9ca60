// Every command of the menus, toolbars and keys in one table: its text,
// shortcut, toolbar button and icon. The frame builds its actions, menus and
// toolbars from it, so each text is written (and translated) once.
#pragma once

#include <cstdint>
#include <span>

namespace aerolane::tracksmith {

enum class Toolbar : std::uint8_t { kNone, kStandard, kMapView, kSelection };

struct CommandRow {
    int id = 0;
    const char* text = "";      // the menu text with its '&' mnemonic
    const char* shortcut = "";  // a key in portable text ("Ctrl+O"), or none
    Toolbar toolbar = Toolbar::kNone;
    bool gapBefore = false;  // a separator before its toolbar button
    bool checkable = false;
    const char* icon = "";            // name of its icon file, or none
    const char* statusTip = nullptr;  // null: the text without its mnemonic
};

// The rows in toolbar order: each toolbar shows its rows as they come.
std::span<const CommandRow> CommandTable();
// The row of `id`; null for ids without one (the recent files).
const CommandRow* FindCommandRow(int id);

struct ToolbarLayout {
    Toolbar bar;
    const char* title;  // also its name in the saved toolbar state
};
std::span<const ToolbarLayout> Toolbars();

// A menu: command ids, separators, the recent files and submenus.
inline constexpr int kMenuSeparator = 0;
inline constexpr int kMenuRecentFiles = -1;  // separator, the files, separator

struct MenuLayout;
struct MenuItem {
    int id = kMenuSeparator;
    const MenuLayout* submenu = nullptr;  // with id 0
};
struct MenuLayout {
    const char* title;
    std::span<const MenuItem> items;
    bool listsWindows = false;  // the document windows follow the items
};

// The menu bar with no document open, and with one. Menus that both show
// are the same layout.
std::span<const MenuLayout* const> FrameMenuBar();
std::span<const MenuLayout* const> DocumentMenuBar();

}  // namespace aerolane::tracksmith
