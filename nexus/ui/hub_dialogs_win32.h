// The hub's boxes: modal dialogs that suspend the simulator while open, the
// message box (template 103) with its picture and button sets, the modeless
// progress box (template 104), and opening documents through the shell.
#pragma once

#include <windows.h>

#include <cstdint>

#include "siminterface/linkage.h"

namespace aerolane::nexus {

// What the hub's dialog procedure shows when a box opens; each box
// overwrites it.
struct BoxState {
    const char* title = "";
    const char* text = "";
    std::uint32_t flags = 0;
    HBITMAP picture = nullptr;
};

INT_PTR CALLBACK HubDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs dialog `id` of `instance` modally over the main window (procedure 0:
// the hub's), bracketed as a menu loop so the simulator holds still.
INT_PTR ShowDialog(HINSTANCE instance, UINT id, DLGPROC procedure);
// Picture 0: the default picture. Returns the id of the button pressed.
INT_PTR ShowMessage(const char* title, const char* text, HBITMAP picture, std::uint32_t flags);
// Title and text: string ids of `instance` (0: the hub) below 0x10000, else
// text pointers.
INT_PTR ShowMessageById(HINSTANCE instance, std::uintptr_t title, std::uintptr_t text,
                        HBITMAP picture, std::uint32_t flags);
// Instance or id 0: the hub's progress box. The caller drives its progress
// bar and destroys it.
HWND OpenProgressBox(HINSTANCE instance, UINT id, DLGPROC procedure, std::uintptr_t title,
                     std::uintptr_t text, HBITMAP picture);
// 1 when the shell opened it; else one of the two error boxes and 0.
std::int32_t OpenDocument(const char* document);

namespace services {
std::int32_t SIMCALL ShowMessage(const char* title, const char* text, HBITMAP picture,
                                 std::uint32_t flags);
std::int32_t SIMCALL ShowDialog(HINSTANCE instance, std::uint32_t id, DLGPROC procedure);
HWND SIMCALL OpenProgressBox(HINSTANCE instance, std::uint32_t id, DLGPROC procedure,
                             std::uintptr_t title, std::uintptr_t text, HBITMAP picture);
std::int32_t SIMCALL ShowMessageById(HINSTANCE instance, std::uintptr_t title, std::uintptr_t text,
                                     HBITMAP picture, std::uint32_t flags);
std::int32_t SIMCALL OpenDocument(const char* document);
}  // namespace services

}  // namespace aerolane::nexus
