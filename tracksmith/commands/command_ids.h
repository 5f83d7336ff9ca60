// Command ids of the menus, toolbars and accelerators, shared by the frame
// that routes them and the panes that carry them out. The framework's own
// commands keep their usual numbers.
#pragma once

namespace aerolane::tracksmith {

// The map's.
inline constexpr int ID_VIEW_ZOOM_IN = 32774;
inline constexpr int ID_VIEW_ZOOM_OUT = 32775;
inline constexpr int ID_VIEW_CENTER_AIRPORT = 32776;
inline constexpr int ID_VIEW_APPROACHES = 32777;
inline constexpr int ID_VIEW_TAKEOFFS = 32778;
inline constexpr int ID_VIEW_GROUND = 32779;
inline constexpr int ID_VIEW_STATICS = 32780;
inline constexpr int ID_VIEW_STATICS_OFF = 32798;
inline constexpr int ID_VIEW_STATICS_SPARSE = 32799;
inline constexpr int ID_VIEW_STATICS_NORMAL = 32800;
inline constexpr int ID_VIEW_STATICS_DENSE = 32801;

inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;

// The frame's, the document's and the tree's.

inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_MRU_FILE1 = 57616;  // up to ID_FILE_MRU_FILE1 + 5
// The framework's editing commands: their keys are there, nothing carries
// them out.
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
// Undo and redo of the active document's changes.
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;
inline constexpr int ID_WINDOW_ARRANGE = 57649;
inline constexpr int ID_WINDOW_CASCADE = 57650;
inline constexpr int ID_WINDOW_TILE_HORZ = 57651;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_HELP_FINDER = 57667;
inline constexpr int ID_CONTEXT_HELP = 57669;
inline constexpr int ID_HELP = 57670;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;

inline constexpr int ID_OPTIONS_TARGET_FS = 32771;
inline constexpr int ID_EDIT_DELETE = 32772;
inline constexpr int ID_EDIT_PROPERTIES = 32773;
inline constexpr int ID_FROM_BACK_MINUTE = 32781;
inline constexpr int ID_FROM_BACK = 32782;
inline constexpr int ID_FROM_FORWARD = 32783;
inline constexpr int ID_FROM_FORWARD_MINUTE = 32784;
inline constexpr int ID_TO_BACK_MINUTE = 32785;
inline constexpr int ID_TO_BACK = 32786;
inline constexpr int ID_TO_FORWARD = 32787;
inline constexpr int ID_TO_FORWARD_MINUTE = 32788;
inline constexpr int ID_INDICATOR_FROM = 32789;
inline constexpr int ID_INDICATOR_TO = 32790;
inline constexpr int ID_INDICATOR_SPAN = 32791;
inline constexpr int ID_EDIT_TRACK_SEGMENT = 32792;
inline constexpr int ID_VIEW_MAPVIEW_BAR = 32796;
inline constexpr int ID_VIEW_SELECTION_BAR = 32797;
inline constexpr int ID_EDIT_DELETE_ILS = 32802;

inline constexpr int kRecentFileCount = 6;

}  // namespace aerolane::tracksmith
