// Client memory seen through a script's bounds: outside them nothing is
// mapped, so every read, write and jump of a descriptor's script stays in
// the body it came from. Unbounded scripts see the whole client memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "nexus/scene/client_memory.h"
#include "nexus/scripts/script_runner.h"

namespace aerolane::nexus {

inline bool Contains(ScriptBounds bounds, Address address) {
    return bounds.Unbounded() || (bounds.begin <= address && address < bounds.end);
}

class BoundedMemory final : public ClientMemory {
public:
    BoundedMemory(ClientMemory& inner, ScriptBounds bounds) : inner_(inner), bounds_(bounds) {}

    std::uint8_t* Bytes(Address address, std::size_t length) override {
        if (!bounds_.Unbounded()) {
            if (address < bounds_.begin || address > bounds_.end ||
                length > std::size_t{bounds_.end - address}) {
                return nullptr;
            }
        }
        return inner_.Bytes(address, length);
    }
    void FreeGlobal(Address address) override { inner_.FreeGlobal(address); }

    // A NUL-terminated text at `address`, all of it inside the bounds; null
    // otherwise. Unbounded texts are trusted to end.
    char* Text(Address address) {
        if (bounds_.Unbounded()) {
            return reinterpret_cast<char*>(inner_.Bytes(address, 1));  // NOLINT
        }
        if (address < bounds_.begin || address >= bounds_.end) {
            return nullptr;
        }
        const std::size_t room = bounds_.end - address;
        std::uint8_t* p = inner_.Bytes(address, room);
        if (p == nullptr || std::memchr(p, 0, room) == nullptr) {
            return nullptr;
        }
        return reinterpret_cast<char*>(p);  // NOLINT
    }

    ScriptBounds Bounds() const { return bounds_; }

private:
    ClientMemory& inner_;
    ScriptBounds bounds_;
};

}  // namespace aerolane::nexus
