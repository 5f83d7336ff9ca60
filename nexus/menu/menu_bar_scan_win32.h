// Looks through a menu bar for the hub's popup and for the largest command id
// in use, from which the hub's own command ids are counted.
#pragma once

#include <windows.h>

namespace aerolane::nexus {

struct MenuBarScan {
    bool hubPresent = false;
    UINT largestId = 0;
};

// A popup whose first three title characters equal those of `hubTitle` is the
// hub's. Ids of popup items themselves are not counted.
MenuBarScan ScanMenuBar(HMENU bar, const char* hubTitle);

}  // namespace aerolane::nexus
