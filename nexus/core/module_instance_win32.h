// The hub's own module handle, recorded by the library entry; resources
// (strings) are loaded from it.
#pragma once

#include <windows.h>

namespace aerolane::nexus {

void SetOwnInstance(HINSTANCE instance);
HINSTANCE OwnInstance();

}  // namespace aerolane::nexus
