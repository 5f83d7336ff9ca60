/*
 * Holds the constant tables that describe the commands, toolbars and menus, and hands them out as
 * read-only views. The menu arrays name commands by id alone; text, key and icon stand in the
 * command's row in kCommands, which FindCommandRow looks up. Menus nest by pointer: an item can
 * point to a submenu, a layout takes an array of items, and the two menu bars list layouts.
 * Everything is constexpr, so no set-up call is needed and the views stay valid until the program
 * ends.
 */
#include "tracksmith/commands/command_table.h"

#include <algorithm>
#include <array>

#include "tracksmith/commands/command_ids.h"

namespace aerolane::tracksmith {
namespace {

using enum Toolbar;

// Each id has one row and each key stands in one row; a key given twice would be ambiguous to Qt.
// A row joins a toolbar by naming it, and the order of the rows is the only order given here for
// the buttons. For kStandard that is open, save, save_as, print, then delete, properties, then
// about, context_help, with gapBefore opening the second and third group. Designated initializers
// must follow the order of declaration: id, text, shortcut, toolbar, gapBefore, checkable, icon.
// CommandRow is spelt out each time because std::array deduces its type and size from the
// elements.
constexpr std::array kCommands{
    CommandRow{.id = ID_FILE_OPEN,
               .text = "&Open...",
               .shortcut = "Ctrl+O",
               .toolbar = kStandard,
               .icon = "open"},
    CommandRow{.id = ID_FILE_CLOSE, .text = "&Close"},
    CommandRow{.id = ID_FILE_SAVE,
               .text = "&Save",
               .shortcut = "Ctrl+S",
               .toolbar = kStandard,
               .icon = "save"},
    CommandRow{
        .id = ID_FILE_SAVE_AS, .text = "Save &As...", .toolbar = kStandard, .icon = "save_as"},
    CommandRow{.id = ID_FILE_PRINT,
               .text = "&Print...",
               .shortcut = "Ctrl+P",
               .toolbar = kStandard,
               .icon = "print"},
    CommandRow{.id = ID_FILE_PRINT_PREVIEW, .text = "Print Pre&view", .icon = "print_preview"},
    CommandRow{.id = ID_FILE_PRINT_SETUP, .text = "P&rint Setup..."},
    CommandRow{.id = ID_APP_EXIT, .text = "E&xit"},

    // Their menu texts name the change to undo or redo ("&Undo Delete
    // Object"); several keys are separated by "; ".
    CommandRow{.id = ID_EDIT_UNDO, .text = "&Undo", .shortcut = "Ctrl+Z"},
    CommandRow{.id = ID_EDIT_REDO, .text = "&Redo", .shortcut = "Ctrl+Y; Ctrl+Shift+Z"},
    CommandRow{.id = ID_EDIT_DELETE,
               .text = "&Delete",
               .shortcut = "Del",
               .toolbar = kStandard,
               .gapBefore = true,
               .icon = "delete"},
    CommandRow{.id = ID_EDIT_PROPERTIES,
               .text = "P&roperties",
               .shortcut = "Alt+Return",
               .toolbar = kStandard,
               .icon = "properties"},
    CommandRow{.id = ID_FROM_BACK_MINUTE,
               .text = "\"From\" back 1 min",
               .toolbar = kSelection,
               .icon = "from_back_minute"},
    CommandRow{
        .id = ID_FROM_BACK, .text = "\"From\" back", .toolbar = kSelection, .icon = "from_back"},
    CommandRow{.id = ID_FROM_FORWARD,
               .text = "\"From\" forward",
               .toolbar = kSelection,
               .icon = "from_forward"},
    CommandRow{.id = ID_FROM_FORWARD_MINUTE,
               .text = "\"From\" forward 1 min",
               .toolbar = kSelection,
               .icon = "from_forward_minute"},
    CommandRow{.id = ID_TO_BACK_MINUTE,
               .text = "\"To\" back 1 min",
               .toolbar = kSelection,
               .gapBefore = true,
               .icon = "to_back_minute"},
    CommandRow{.id = ID_TO_BACK, .text = "\"To\" back", .toolbar = kSelection, .icon = "to_back"},
    CommandRow{
        .id = ID_TO_FORWARD, .text = "\"To\" forward", .toolbar = kSelection, .icon = "to_forward"},
    CommandRow{.id = ID_TO_FORWARD_MINUTE,
               .text = "\"To\" forward 1 min",
               .toolbar = kSelection,
               .icon = "to_forward_minute"},
    CommandRow{.id = ID_EDIT_TRACK_SEGMENT, .text = "&Track Segment...", .shortcut = "Ctrl+T"},
    CommandRow{.id = ID_EDIT_DELETE_ILS,
               .text = "Delete &ILS Tracks",
               .toolbar = kSelection,
               .gapBefore = true,
               .icon = "delete_ils"},

    CommandRow{.id = ID_VIEW_TOOLBAR, .text = "&Standard", .checkable = true},
    CommandRow{.id = ID_VIEW_MAPVIEW_BAR, .text = "&Map View", .checkable = true},
    CommandRow{.id = ID_VIEW_SELECTION_BAR, .text = "&Track Segment", .checkable = true},
    CommandRow{.id = ID_VIEW_STATUS_BAR, .text = "Status &Bar", .checkable = true},
    CommandRow{.id = ID_VIEW_ZOOM_IN,
               .text = "Zoom &In",
               .shortcut = "+",
               .toolbar = kMapView,
               .icon = "zoom_in"},
    CommandRow{.id = ID_VIEW_ZOOM_OUT,
               .text = "Zoom &Out",
               .shortcut = "-",
               .toolbar = kMapView,
               .icon = "zoom_out"},
    CommandRow{.id = ID_VIEW_CENTER_AIRPORT,
               .text = "&Center Airport",
               .toolbar = kMapView,
               .icon = "center_airport"},
    CommandRow{.id = ID_VIEW_APPROACHES,
               .text = "&Approaches",
               .shortcut = "Ctrl+A",
               .toolbar = kMapView,
               .gapBefore = true,
               .checkable = true,
               .icon = "approaches"},
    CommandRow{.id = ID_VIEW_TAKEOFFS,
               .text = "&Take-offs",
               .shortcut = "Ctrl+K",
               .toolbar = kMapView,
               .checkable = true,
               .icon = "takeoffs"},
    CommandRow{.id = ID_VIEW_GROUND,
               .text = "&Ground",
               .shortcut = "Ctrl+G",
               .toolbar = kMapView,
               .checkable = true,
               .icon = "ground"},
    CommandRow{.id = ID_VIEW_STATICS,
               .text = "&Statics",
               .toolbar = kMapView,
               .checkable = true,
               .icon = "statics"},
    CommandRow{.id = ID_VIEW_STATICS_OFF, .text = "&Off", .shortcut = "Ctrl+0", .checkable = true},
    CommandRow{
        .id = ID_VIEW_STATICS_SPARSE, .text = "&Sparse", .shortcut = "Ctrl+1", .checkable = true},
    CommandRow{
        .id = ID_VIEW_STATICS_NORMAL, .text = "&Normal", .shortcut = "Ctrl+2", .checkable = true},
    CommandRow{
        .id = ID_VIEW_STATICS_DENSE, .text = "&Dense", .shortcut = "Ctrl+3", .checkable = true},

    CommandRow{.id = ID_OPTIONS_TARGET_FS, .text = "&Target FS..."},

    CommandRow{.id = ID_WINDOW_CASCADE, .text = "&Cascade"},
    CommandRow{.id = ID_WINDOW_TILE_HORZ, .text = "&Tile"},
    CommandRow{.id = ID_WINDOW_ARRANGE, .text = "&Arrange Icons"},

    CommandRow{.id = ID_HELP_FINDER, .text = "&Help Topics"},
    CommandRow{.id = ID_APP_ABOUT,
               .text = "&About Tracksmith...",
               .toolbar = kStandard,
               .gapBefore = true,
               .icon = "about"},
    CommandRow{.id = ID_HELP, .text = "Help", .shortcut = "F1"},
    CommandRow{.id = ID_CONTEXT_HELP,
               .text = "Help on a command",
               .shortcut = "Shift+F1",
               .toolbar = kStandard,
               .icon = "context_help"},
    // Keys of the framework's commands that the editor does not offer: they
    // stay disabled.
    CommandRow{.id = ID_FILE_NEW, .text = "&New", .shortcut = "Ctrl+N"},
    CommandRow{.id = ID_EDIT_COPY, .text = "&Copy", .shortcut = "Ctrl+C"},
    CommandRow{.id = ID_EDIT_CUT, .text = "Cu&t", .shortcut = "Ctrl+X"},
    CommandRow{.id = ID_EDIT_PASTE, .text = "&Paste", .shortcut = "Ctrl+V"},
};

// Lists the bars and their names, not their buttons, which the rows of kCommands assign. The names
// are not the menu captions: kSelection is "Selection" here, while the row of
// ID_VIEW_SELECTION_BAR reads "&Track Segment".
constexpr std::array kToolbars{
    ToolbarLayout{kStandard, "Standard"},
    ToolbarLayout{kMapView, "MapView"},
    ToolbarLayout{kSelection, "Selection"},
};

// Stands between the groups of a menu. Submenu entries below carry the id kMenuSeparator, so code
// that reads an item must look at its submenu pointer before it takes that id for a separator.
constexpr MenuItem kSeparator{};
// Makes the entry of a plain command: the other fields keep their defaults, so there is no
// submenu. It is constexpr to be usable in the constant arrays below.
constexpr MenuItem Item(int id) {
    return MenuItem{id};
}

// Shared by the View menus of both bars through kToolbarsMenu, so an entry added here appears in
// both.
constexpr std::array kToolbarsItems{Item(ID_VIEW_TOOLBAR), Item(ID_VIEW_MAPVIEW_BAR),
                                    Item(ID_VIEW_SELECTION_BAR)};
// The items are a named array at namespace scope and so last as long as the layout that refers to
// them.
constexpr MenuLayout kToolbarsMenu{"&Toolbars", kToolbarsItems};

// ID_VIEW_STATICS, which has the toolbar button, is not among these; the document's View menu
// offers this submenu instead.
constexpr std::array kStaticsItems{Item(ID_VIEW_STATICS_OFF), Item(ID_VIEW_STATICS_SPARSE),
                                   Item(ID_VIEW_STATICS_NORMAL), Item(ID_VIEW_STATICS_DENSE)};
constexpr MenuLayout kStaticsMenu{"&Statics", kStaticsItems};

// kMenuRecentFiles marks the place of the recent files. kCommands has no row for it, nor for
// ID_FILE_MRU_FILE1 and the ids after it, so their texts cannot come from FindCommandRow.
constexpr std::array kFrameFileItems{Item(ID_FILE_OPEN), Item(ID_FILE_PRINT_SETUP),
                                     Item(kMenuRecentFiles), Item(ID_APP_EXIT)};
constexpr MenuLayout kFrameFileMenu{"&File", kFrameFileItems};

// The first entry is a submenu: its id names no command, and the pointer leads to kToolbarsMenu,
// which brings its own title.
constexpr std::array kFrameViewItems{MenuItem{kMenuSeparator, &kToolbarsMenu},
                                     Item(ID_VIEW_STATUS_BAR)};
constexpr MenuLayout kFrameViewMenu{"&View", kFrameViewItems};

constexpr std::array kOptionsItems{Item(ID_OPTIONS_TARGET_FS)};
constexpr MenuLayout kOptionsMenu{"&Options", kOptionsItems};

// ID_HELP and ID_CONTEXT_HELP have rows but no entry here: F1 and Shift+F1 reach them, and the
// second has a toolbar button as well.
constexpr std::array kHelpItems{Item(ID_HELP_FINDER), kSeparator, Item(ID_APP_ABOUT)};
constexpr MenuLayout kHelpMenu{"&Help", kHelpItems};

// Adds closing, saving and printing to what kFrameFileItems offers. The two arrays are separate,
// so a command meant for both File menus must be entered in each.
constexpr std::array kFileItems{Item(ID_FILE_OPEN),
                                Item(ID_FILE_CLOSE),
                                Item(ID_FILE_SAVE),
                                Item(ID_FILE_SAVE_AS),
                                kSeparator,
                                Item(ID_FILE_PRINT),
                                Item(ID_FILE_PRINT_PREVIEW),
                                Item(ID_FILE_PRINT_SETUP),
                                Item(kMenuRecentFiles),
                                Item(ID_APP_EXIT)};
constexpr MenuLayout kFileMenu{"&File", kFileItems};

// "From" and "To" each run from back to forward with the one-minute steps at the ends, in the same
// order as their buttons on kSelection. Menu order is set here and button order in kCommands, so a
// change of order has to be made in both.
constexpr std::array kEditItems{Item(ID_EDIT_UNDO),
                                Item(ID_EDIT_REDO),
                                kSeparator,
                                Item(ID_EDIT_DELETE),
                                Item(ID_EDIT_PROPERTIES),
                                kSeparator,
                                Item(ID_FROM_BACK_MINUTE),
                                Item(ID_FROM_BACK),
                                Item(ID_FROM_FORWARD),
                                Item(ID_FROM_FORWARD_MINUTE),
                                kSeparator,
                                Item(ID_TO_BACK_MINUTE),
                                Item(ID_TO_BACK),
                                Item(ID_TO_FORWARD),
                                Item(ID_TO_FORWARD_MINUTE),
                                kSeparator,
                                Item(ID_EDIT_TRACK_SEGMENT),
                                Item(ID_EDIT_DELETE_ILS)};
constexpr MenuLayout kEditMenu{"&Edit", kEditItems};

// Starts like kFrameViewItems and adds the map's commands. Both submenus must be defined above
// this array, since it takes their addresses.
constexpr std::array kViewItems{MenuItem{kMenuSeparator, &kToolbarsMenu},
                                Item(ID_VIEW_STATUS_BAR),
                                kSeparator,
                                Item(ID_VIEW_ZOOM_IN),
                                Item(ID_VIEW_ZOOM_OUT),
                                Item(ID_VIEW_CENTER_AIRPORT),
                                kSeparator,
                                Item(ID_VIEW_APPROACHES),
                                Item(ID_VIEW_TAKEOFFS),
                                Item(ID_VIEW_GROUND),
                                MenuItem{kMenuSeparator, &kStaticsMenu}};
constexpr MenuLayout kViewMenu{"&View", kViewItems};

constexpr std::array kWindowItems{Item(ID_WINDOW_CASCADE), Item(ID_WINDOW_TILE_HORZ),
                                  Item(ID_WINDOW_ARRANGE)};
// This is the one layout that sets the third field; the others leave it at its default.
constexpr MenuLayout kWindowMenu{"&Window", kWindowItems, true};

// The sizes of the two bars are written out: a number above the count of menus would leave null
// pointers at the end, one below it would not compile. kOptionsMenu and kHelpMenu are in both
// bars, so editing either changes both.
constexpr std::array<const MenuLayout*, 4> kFrameMenuBar{&kFrameFileMenu, &kFrameViewMenu,
                                                         &kOptionsMenu, &kHelpMenu};
constexpr std::array<const MenuLayout*, 6> kDocumentMenuBar{
    &kFileMenu, &kEditMenu, &kViewMenu, &kOptionsMenu, &kWindowMenu, &kHelpMenu};

}  // namespace

// The span refers to kCommands itself; nothing is copied and the caller has nothing to free.
std::span<const CommandRow> CommandTable() {
    return kCommands;
}

// Searches from the top and stops at the first match, so a second row with the same id would never
// be found. The result points into kCommands; it is null for an id without a row, such as
// ID_NEXT_PANE, and has to be tested before use.
const CommandRow* FindCommandRow(int id) {
    const auto* found = std::find_if(kCommands.begin(), kCommands.end(),
                                     [id](const CommandRow& row) { return row.id == id; });
    return found == kCommands.end() ? nullptr : found;
}

std::span<const ToolbarLayout> Toolbars() {
    return kToolbars;
}

std::span<const MenuLayout* const> FrameMenuBar() {
    return kFrameMenuBar;
}

// The pointers lead to the constant layouts above, in the order File, Edit, View, Options, Window,
// Help.
std::span<const MenuLayout* const> DocumentMenuBar() {
    return kDocumentMenuBar;
}

}  // namespace aerolane::tracksmith
