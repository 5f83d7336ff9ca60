// The two functions the uninstaller imports from Tidyup.dll by name. It calls
// both the same way: owner window, its instance, a reserved value; stdcall.
#pragma once

#include <windows.h>

extern "C" {

// Deletes the files the product made at run time. Reads only owner, the
// parent of any message box. Returns 0.
LONG WINAPI UninstInitialize(HWND owner, HINSTANCE instance, LONG reserved);

// Nothing to undo. Returns 0.
LONG WINAPI UninstUnInitialize(HWND owner, HINSTANCE instance, LONG reserved);

using UninstInitializeFn = LONG(WINAPI*)(HWND, HINSTANCE, LONG);
using UninstUnInitializeFn = LONG(WINAPI*)(HWND, HINSTANCE, LONG);
}
