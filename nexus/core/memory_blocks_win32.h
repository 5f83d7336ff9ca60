// The client table, the path block and client bodies as global memory
// blocks; on the module's 32-bit target an address is the pointer itself.
#pragma once

#include "nexus/core/client_seams.h"

namespace aerolane::nexus {

class Win32MemoryBlocks final : public MemoryBlocks {
public:
    Address Allocate(std::size_t size) override;
    Address Resize(Address block, std::size_t size, bool movable) override;
    void Free(Address block) override;
    std::uint8_t* Bytes(Address address, std::size_t length) override;
};

}  // namespace aerolane::nexus
