#include "nexus/scene/module_memory_win32.h"

#include <windows.h>

#include <cstdint>

namespace aerolane::nexus {

static_assert(sizeof(void*) == sizeof(Address), "client addresses are the module's pointers");

std::uint8_t* ModuleMemory::Bytes(Address address, std::size_t /*length*/) {
    // The client keeps its memory alive and well formed; there is nothing to check against.
    return reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(address));  // NOLINT
}

void ModuleMemory::FreeGlobal(Address address) {
    // A moveable block's pointer is not its handle; GlobalHandle finds it.
    void* p = reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));  // NOLINT
    if (HGLOBAL handle = GlobalHandle(p)) {
        GlobalFree(handle);
    }
}

}  // namespace aerolane::nexus
