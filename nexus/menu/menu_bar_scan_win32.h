// Looks through a menu bar for the hub's popup and for the largest command id
// in use, from which the hub's own command ids are counted.
#pragma once

#include <windows.h>

#include "nexus/menu/menu_seams.h"

namespace aerolane::nexus {

// A popup whose first three title characters equal those of `hubTitle` is the
// hub's. Ids of popup items themselves are not counted.
MenuBarScan ScanMenuBar(HMENU bar, const char* hubTitle);

}  // namespace aerolane::nexus
