#include "nexus/core/memory_blocks_win32.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace aerolane::nexus {
namespace {

static_assert(sizeof(void*) == sizeof(Address), "client addresses are the module's pointers");

void* Pointer(Address address) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));  // NOLINT
}

Address AddressOf(void* p) {
    return static_cast<Address>(reinterpret_cast<std::uintptr_t>(p));  // NOLINT
}

// A block of no bytes (a table emptied by rejected files, an empty body)
// still has an address of its own.
SIZE_T AtLeastOne(std::size_t size) {
    return std::max<std::size_t>(size, 1);
}

}  // namespace

// Fixed blocks: the handle is the pointer.
Address Win32MemoryBlocks::Allocate(std::size_t size) {
    return AddressOf(GlobalAlloc(GMEM_FIXED, AtLeastOne(size)));
}

Address Win32MemoryBlocks::Resize(Address block, std::size_t size, bool movable) {
    return AddressOf(GlobalReAlloc(Pointer(block), AtLeastOne(size), movable ? GMEM_MOVEABLE : 0));
}

void Win32MemoryBlocks::Free(Address block) {
    GlobalFree(Pointer(block));
}

std::uint8_t* Win32MemoryBlocks::Bytes(Address address, std::size_t /*length*/) {
    // The hub's own blocks: the core keeps every access inside them.
    return static_cast<std::uint8_t*>(Pointer(address));
}

}  // namespace aerolane::nexus
