/*
 * Carries out menu choices on Windows: it opens the configured web page, shows the About text, and
 * runs a client's script or calls its function. Window handles, scripts and functions arrive as
 * untyped pointers and are cast here, just before use. Settings are read at each click, so a
 * changed web address takes effect without rebuilding the menu.
 */
#include "nexus/menu/hub_menu_actions_win32.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <string>

#include "nexus/core/hub_module.h"
#include "nexus/core/module_instance_win32.h"
#include "nexus/host/host_services.h"
#include "nexus/menu/web_address.h"
#include "nexus/resources/string_ids.h"
#include "nexus/ui/hub_dialogs_win32.h"
#include "siminterface/linkage.h"

namespace aerolane::nexus {
namespace {

constexpr std::uint32_t kCentredText = 0x80000000U;

using ItemFunction = std::int32_t(SIMCALL*)(HWND window, std::uint32_t slot,
                                            std::uint32_t* itemFlags, MenuSlot* item);

}  // namespace

void Win32MenuActions::OpenWebSite(WindowHandle window) {
    const std::string address = settings_.ReadText(kWebSiteSection, kWebSiteKey);
    // Text that fails this test ends here silently, because the shell's "open" would also start a
    // program or document.
    if (!IsWebAddress(address)) {
        return;
    }
    ShellExecuteA(static_cast<HWND>(window), "open", address.c_str(), nullptr, ".", SW_SHOWNORMAL);
}

void Win32MenuActions::ShowAbout(WindowHandle /*window*/) {
    ShowMessageById(OwnInstance(), IDS_ABOUT_TITLE, IDS_ABOUT_TEXT,
                    static_cast<HBITMAP>(TheHub().State().defaultPicture), kCentredText);
}

void Win32MenuActions::RunScript(const void* script) {
    // An Address has 32 bits, so the pointer keeps its value only in a 32-bit process.
    TheScripts().RunScriptAt(
        static_cast<Address>(reinterpret_cast<std::uintptr_t>(script)));  // NOLINT
}

void Win32MenuActions::CallFunction(const void* function, WindowHandle window, std::uint32_t slot,
                                    std::uint32_t* itemFlags, MenuSlot* item) {
    // A client's code, called as the client declared it: SIMCALL, four words.
    const auto call = reinterpret_cast<ItemFunction>(const_cast<void*>(function));  // NOLINT
    // The client gets pointers to the flags and the item, so it can change both in place; its
    // result is dropped.
    call(static_cast<HWND>(window), slot, itemFlags, item);
}

}  // namespace aerolane::nexus
