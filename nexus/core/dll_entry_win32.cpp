// Library entry: remembers the module handle; thread notifications are of no
// use to a module that runs on the simulator's main thread only.
#include <windows.h>

#include "nexus/core/module_instance_win32.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    aerolane::nexus::SetOwnInstance(instance);
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
