// Selecting the simulator's host object (data block 0x11E0) by name and
// reporting the name it had before.
#pragma once

#include <cstdint>

#include "common/byte_order.h"

namespace aerolane::nexus {

// The host's object services.
class HostObjects {
public:
    virtual ~HostObjects() = default;
    virtual void SelectByName(const char* name) = 0;
    // Writes the object's name (NUL-terminated, at most size bytes).
    virtual void GetName(const void* object, char* buffer, std::uint32_t size) = 0;
};

// Text stored in `previous` when the host object has no name to report.
inline constexpr char kUnknownHostObjectName[] = "UNKNOWN";

// previous (may be 0) receives at most `size` bytes, always NUL-terminated
// when size > 0. Returns 1 when the host now reports `name` exactly, else 0.
std::int32_t SelectHostObjectByName(aerolane::ByteSpan dataBlock, HostObjects& host,
                                    const char* name, char* previous, std::uint32_t size);

}  // namespace aerolane::nexus
