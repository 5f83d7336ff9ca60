/*
 * Carries script requests to the Win32 side of the hub. Scripts name texts, handlers, pictures and
 * modules by 32-bit address, so the methods cast these values to pointers or handles, make the
 * call and cast the result back. No bounds are checked here; that is up to the caller.
 */
#include "nexus/scripts/script_services_win32.h"

#include <windows.h>

#include <cstdint>

#include "nexus/core/hub_module.h"
#include "nexus/host/host_services.h"
#include "nexus/ui/hub_dialogs_win32.h"
#include "siminterface/linkage.h"

namespace aerolane::nexus {
namespace {

using ModuleService = std::int32_t(SIMCALL*)(void* parameter);

// Going through uintptr_t keeps the cast well formed at any pointer size; address 0 becomes a null
// pointer.
template <typename T>
T* Pointer(Address address) {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(address));  // NOLINT
}

// Narrows to Address, which loses nothing only where pointers are 32 bits wide.
Address AddressOf(const void* p) {
    return static_cast<Address>(reinterpret_cast<std::uintptr_t>(p));  // NOLINT
}

}  // namespace

std::uint32_t Win32ScriptServices::AddMenuItem(std::uint32_t parent, Address text, Address handler,
                                               std::uint32_t flags) {
    return items_.Add(parent, Pointer<const char>(text), Pointer<const void>(handler), flags);
}

std::uint32_t Win32ScriptServices::ChangeMenuItem(std::uint32_t parent, Address text,
                                                  Address newText, Address newHandler,
                                                  std::uint32_t newFlags, SavedMenuItem* before) {
    // The table is given `was` only when the caller wants the old item; otherwise it gets null and
    // nothing is saved.
    MenuItemBefore was{};
    const std::uint32_t slot = items_.Change(
        parent, Pointer<const char>(text), Pointer<const char>(newText),
        Pointer<const void>(newHandler), newFlags, before != nullptr ? &was : nullptr);
    if (before != nullptr) {
        *before = {AddressOf(was.text), AddressOf(was.handler), was.itemFlags};
    }
    return slot;
}

void Win32ScriptServices::RemoveMenuItem(std::uint32_t parent, Address text) {
    items_.Remove(parent, Pointer<const char>(text), 0);
}

std::int32_t Win32ScriptServices::ShowMessage(const char* title, const char* text,
                                              std::uint32_t flags, std::uint32_t picture) {
    return static_cast<std::int32_t>(
        nexus::ShowMessage(title, text, Pointer<HBITMAP__>(picture), flags));
}

std::uint32_t Win32ScriptServices::LoadPicture(char* name) {
    return AddressOf(pictures_.LoadPicture(name));
}

void Win32ScriptServices::ReleasePicture(std::uint32_t picture) {
    pictures_.ReleasePicture(Pointer<HBITMAP__>(picture));
}

std::int32_t Win32ScriptServices::OpenDocument(const char* document) {
    return nexus::OpenDocument(document);
}

std::uint32_t Win32ScriptServices::LoadModule(const char* name) {
    return static_cast<std::uint32_t>(host::LoadModule(name));
}

std::uint32_t Win32ScriptServices::UnloadModule(std::uint32_t linkage) {
    // The host takes the slot by reference and may change it, so a pointer-sized local is passed
    // and its final value returned.
    std::uintptr_t slot = linkage;
    host::UnloadModule(slot);
    return static_cast<std::uint32_t>(slot);
}

std::int32_t Win32ScriptServices::CallModuleService(std::uint32_t linkage, std::uint32_t k,
                                                    Address parameter) {
    // Noted before the lookup, so the trace shows the call even when slot k is empty and 0 is
    // returned.
    TheHubTrace().Note(HubTraceEvent::kModuleCalled, linkage, k, nullptr);
    const auto service = aerolane::sim::HostService<ModuleService>(Pointer<const void>(linkage), k);
    return service != nullptr ? service(Pointer<void>(parameter)) : 0;
}

}  // namespace aerolane::nexus
