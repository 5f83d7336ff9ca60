// Menus as text for the host's log: what a popup in the bar holds, as the
// user would see it.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace aerolane::simhost {

// Each popup of the bar as its title and `ITEM | ITEM | ...`, an item being
// `ID "text"` with ` checked` and ` greyed` when so, `separator`, or a
// submenu `"text" { ITEM | ... }`.
std::vector<std::pair<std::string, std::string>> DescribeMenuBarPopups(HMENU bar);

}  // namespace aerolane::simhost
