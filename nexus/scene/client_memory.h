// Client memory by 32-bit address. In the module the address is the pointer;
// tests map a range of their own, so the scene's logic runs and is checked on
// any target. Every access names its length: a mapping may refuse it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nexus/layout/scene_layout.h"

namespace aerolane::nexus {

class ClientMemory {
public:
    virtual ~ClientMemory() = default;
    // The bytes [address, address + length), or null when they are not mapped.
    virtual std::uint8_t* Bytes(Address address, std::size_t length) = 0;
    // Frees memory the client allocated from the system's global memory.
    virtual void FreeGlobal(Address address) = 0;
};

}  // namespace aerolane::nexus
