// The record-list services: growable arrays of fixed-size records whose
// header the owning module keeps (count at byte 0, element size at byte 4 set
// by the owner, element array pointer at byte 24). The host allocates and
// moves the element arrays; it never touches an array it did not allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "siminterface/record_list.h"

namespace aerolane::simhost {

using aerolane::sim::RecordList;

class RecordLists {
public:
    RecordLists() = default;
    RecordLists(const RecordLists&) = delete;
    RecordLists& operator=(const RecordLists&) = delete;
    ~RecordLists();

    // New zero-filled last element; nullptr when the list has no element
    // size, its array is not the host's, or memory runs out.
    void* Append(RecordList* list);
    // Releases the array; the list is empty and unallocated afterwards.
    void Free(RecordList* list);
    // Removes the element (which must be one of the list's); later elements
    // move forward by one.
    void Remove(RecordList* list, const void* element);
    // Count 0; the array stays for reuse.
    void Clear(RecordList* list);
    // First element whose keyLength bytes at keyOffset equal key; with
    // indirect = 1 the field at keyOffset points to the bytes to compare.
    // Bytes are compared up to the first difference only.
    void* Find(const RecordList* list, std::uint32_t keyOffset, const void* key,
               std::uint32_t keyLength, std::uint32_t indirect) const;

    // Arrays allocated and not yet freed.
    std::size_t Blocks() const { return blocks_.size(); }

    // Every list holding one of the host's arrays, in the order they were
    // first appended to, with the first u32 of each element (the "key": in
    // the hub's object list, the object block). Read from the host's own
    // arrays as the services last left them, never through the list header,
    // which lives in a module and may be gone.
    struct ListKeys {
        const RecordList* list;
        std::uint32_t elementSize;
        std::vector<std::uint32_t> keys;
    };
    std::vector<ListKeys> Keys() const;

private:
    struct Held {
        const std::uint8_t* elements;
        std::uint32_t count;
        std::uint32_t elementSize;
        std::uint64_t order;
    };
    bool Owns(const void* elements) const;
    void Hold(const RecordList* list);
    std::set<const void*> blocks_;
    std::map<const RecordList*, Held> held_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace aerolane::simhost
