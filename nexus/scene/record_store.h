// A list of fixed-size records: in the module the host's record list (its
// List services), in tests one of their own. Elements may move whenever the
// list grows, so nobody keeps an element's address across an Append.
#pragma once

#include <cstdint>

namespace aerolane::nexus {

class RecordStore {
public:
    virtual ~RecordStore() = default;
    virtual std::uint32_t Count() const = 0;
    // Element `index`, or null past the end.
    virtual std::uint8_t* At(std::uint32_t index) = 0;
    // A new zero-filled last element, or null when memory runs out.
    virtual std::uint8_t* Append() = 0;
    // Later elements move forward by one.
    virtual void Remove(std::uint32_t index) = 0;
    // Count 0; the storage stays for reuse.
    virtual void Clear() = 0;
    // Releases the storage; the list is empty afterwards.
    virtual void Free() = 0;
};

}  // namespace aerolane::nexus
