// The hub's own module handle, recorded by the library entry; resources
// (strings) are loaded from it.
#pragma once

#include <windows.h>

namespace nexus {

void SetOwnInstance(HINSTANCE instance);
HINSTANCE OwnInstance();

}  // namespace nexus
