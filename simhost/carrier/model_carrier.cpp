// An empty module the host copies for each model file that has a raw-data
// resource: the copy gets the resource and is loaded, so the model has a
// real instance handle whose resource the system's functions find.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD /*reason*/, LPVOID /*reserved*/) {
    return TRUE;
}
