// Client memory inside the simulator's process: on the module's 32-bit
// target an address is the pointer itself.
#pragma once

#include "nexus/scene/client_memory.h"

namespace aerolane::nexus {

class ModuleMemory final : public ClientMemory {
public:
    std::uint8_t* Bytes(Address address, std::size_t length) override;
    void FreeGlobal(Address address) override;
};

}  // namespace aerolane::nexus
