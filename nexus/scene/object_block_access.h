// Reads and writes of an object block's fields through client memory. Each
// access maps the bytes it touches first; an unmapped block reads as nothing
// and takes no writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/byte_order.h"
#include "common/position.h"
#include "nexus/layout/scene_layout.h"
#include "nexus/scene/client_memory.h"

namespace aerolane::nexus {

// An empty result means the bytes are not mapped, which a caller can tell apart from a position of
// zeros.
inline std::optional<aerolane::PositionRecord> LoadObjectPosition(ClientMemory& memory,
                                                                  Address object) {
    // Only the position's own bytes are asked for, not the whole block.
    std::uint8_t* p =
        memory.Bytes(object + offsetof(ObjectBlock, position), aerolane::kPositionRecordSize);
    if (p == nullptr) {
        return std::nullopt;
    }
    return aerolane::LoadPositionRecord({p, aerolane::kPositionRecordSize}, 0);
}

// True when the record was written; an unmapped block gives false before the store is tried.
inline bool StoreObjectPosition(ClientMemory& memory, Address object,
                                const aerolane::PositionRecord& position) {
    std::uint8_t* p =
        memory.Bytes(object + offsetof(ObjectBlock, position), aerolane::kPositionRecordSize);
    return p != nullptr &&
           aerolane::StorePositionRecord({p, aerolane::kPositionRecordSize}, 0, position);
}

// Works on a plain address, so the caller adds the field's offset. The unchecked load relies on
// the mapping of sizeof(T) bytes just above it.
template <aerolane::LittleEndianValue T>
std::optional<T> LoadClientValue(ClientMemory& memory, Address address) {
    const std::uint8_t* p = memory.Bytes(address, sizeof(T));
    if (p == nullptr) {
        return std::nullopt;
    }
    return aerolane::LoadLEUnchecked<T>(p);
}

// The width written follows from T, so the type of the value passed decides how many bytes change.
template <aerolane::LittleEndianValue T>
bool StoreClientValue(ClientMemory& memory, Address address, T value) {
    std::uint8_t* p = memory.Bytes(address, sizeof(T));
    if (p == nullptr) {
        return false;
    }
    aerolane::StoreLEUnchecked(p, value);
    return true;
}

}  // namespace aerolane::nexus
