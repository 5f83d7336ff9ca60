#include "tidyup/dll/tidyup_exports_win32.h"

#include "tidyup/core/cleanup.h"
#include "tidyup/win32/file_system_win32.h"
#include "tidyup/win32/message_box_reporter_win32.h"
#include "tidyup/win32/registry_simulator_key_win32.h"

extern "C" {

LONG WINAPI UninstInitialize(HWND owner, HINSTANCE /*instance*/, LONG /*reserved*/) {
    // Nothing may escape into the uninstaller; a failure here leaves files
    // behind, which is all the caller could learn anyway.
    try {
        aerolane::tidyup::RegistrySimulatorKey key;
        aerolane::tidyup::Win32FileSystem files;
        aerolane::tidyup::MessageBoxReporter errors(owner);
        aerolane::tidyup::RunCleanup(key, files, errors);
    } catch (...) {
    }
    return 0;
}

// Reads none of its arguments, but takes the three the uninstaller passes to
// both exports: a stdcall function removes its arguments from the stack.
LONG WINAPI UninstUnInitialize(HWND /*owner*/, HINSTANCE /*instance*/, LONG /*reserved*/) {
    return 0;
}
}
