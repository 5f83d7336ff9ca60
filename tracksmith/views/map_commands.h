// Command ids the map view carries out (the menus' and toolbars' numbers).
#pragma once

namespace aerolane::tracksmith {

// HandlesCommand tests these ids as two ranges, 32774 to 32780 and 32798 to 32801, by their first
// and last names. An id added to either run must extend the range test, and any number inside a
// range counts as a map command.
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

}  // namespace aerolane::tracksmith
