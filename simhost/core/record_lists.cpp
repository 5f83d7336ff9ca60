/*
 * Grows, edits and searches record arrays whose headers belong to the caller. blocks_ holds the
 * address of each array allocated here and not yet freed; held_ keeps a snapshot of each list's
 * array pointer, count and element size. Append, Remove and Clear refresh the snapshot through
 * Hold, and Free drops it. Keys works from the snapshots, so a count that a module changes in its
 * own header shows up only after the next such call.
 */
#include "simhost/core/record_lists.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace aerolane::simhost {
namespace {

// No list grows beyond this; a runaway append fails instead of eating memory.
constexpr std::size_t kMaxArrayBytes = std::size_t{256} << 20;
constexpr std::uint32_t kFirstCapacity = 8;

// Stops at the first difference: an indirect field is often a shorter text
// than the key, and nothing past its terminator is its owner's.
bool SameBytes(const void* a, const void* b, std::size_t length) {
    const auto* p = static_cast<const std::uint8_t*>(a);
    const auto* q = static_cast<const std::uint8_t*>(b);
    // A length of 0 counts as equal.
    for (std::size_t i = 0; i < length; ++i) {
        if (p[i] != q[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

RecordLists::~RecordLists() {
    // Arrays belong to lists the modules still hold; they die with the
    // process like the simulator's would.
}

bool RecordLists::Owns(const void* elements) const {
    return blocks_.count(elements) != 0;
}

void* RecordLists::Append(RecordList* list) {
    if (list == nullptr || list->elementSize == 0) {
        return nullptr;
    }
    // realloc is valid only for arrays allocated here, so a foreign pointer is refused.
    if (list->elements != nullptr && !Owns(list->elements)) {
        return nullptr;
    }
    // Without an array, leftover counts in the header mean nothing; zeroing them forces the
    // allocation below.
    if (list->elements == nullptr) {
        list->count = 0;
        list->capacity = 0;
    }
    const std::size_t size = list->elementSize;
    if (list->count >= list->capacity) {
        const std::size_t capacity =
            list->capacity == 0 ? kFirstCapacity : std::size_t{list->capacity} * 2;
        // Dividing avoids overflow in capacity * size. With 1 MiB elements, 256 are allowed and
        // the step to 512 fails, leaving the list intact.
        if (capacity > kMaxArrayBytes / size) {
            return nullptr;
        }
        // Acts as malloc for a null pointer. The array may move, so element pointers handed out
        // earlier can become invalid; on failure the old array stays valid.
        void* grown = std::realloc(list->elements, capacity * size);
        if (grown == nullptr) {
            return nullptr;
        }
        blocks_.erase(list->elements);
        blocks_.insert(grown);
        list->elements = static_cast<std::uint8_t*>(grown);
        list->capacity = static_cast<std::uint32_t>(capacity);
    }
    std::uint8_t* element = list->elements + std::size_t{list->count} * size;
    // realloc does not zero new memory, and slots reused after Clear still hold old records.
    std::memset(element, 0, size);
    ++list->count;
    Hold(list);
    return element;
}

void RecordLists::Free(RecordList* list) {
    if (list == nullptr) {
        return;
    }
    // An array that is not the host's is only detached from the header, not freed.
    if (list->elements != nullptr && Owns(list->elements)) {
        blocks_.erase(list->elements);
        std::free(list->elements);
    }
    list->elements = nullptr;
    list->count = 0;
    list->capacity = 0;
    held_.erase(list);
}

void RecordLists::Remove(RecordList* list, const void* element) {
    if (list == nullptr || element == nullptr || list->elements == nullptr ||
        list->elementSize == 0) {
        return;
    }
    const auto* first = list->elements;
    const auto* target = static_cast<const std::uint8_t*>(element);
    const std::size_t size = list->elementSize;
    if (target < first) {
        return;
    }
    const auto offset = static_cast<std::size_t>(target - first);
    // With size 12 and count 3, offset 24 is index 2; 30 falls inside an element and 36 is past
    // the end.
    if (offset % size != 0 || offset / size >= list->count) {
        return;
    }
    const std::size_t index = offset / size;
    const std::size_t after = (list->count - index - 1) * size;
    // The ranges overlap, hence memmove. Removing index 1 of 5 moves three elements.
    std::memmove(list->elements + index * size, list->elements + (index + 1) * size, after);
    --list->count;
    std::memset(list->elements + std::size_t{list->count} * size, 0, size);
    Hold(list);
}

void RecordLists::Clear(RecordList* list) {
    if (list != nullptr) {
        list->count = 0;
        Hold(list);
    }
}

void RecordLists::Hold(const RecordList* list) {
    if (list->elements == nullptr || !Owns(list->elements)) {
        // Dropping the snapshot keeps Keys from reading an array the host does not own.
        held_.erase(list);
        return;
    }
    // An existing entry keeps its order number; a list freed and appended to again gets a new one.
    auto [it, added] = held_.try_emplace(list, Held{nullptr, 0, 0, nextOrder_});
    if (added) {
        ++nextOrder_;
    }
    it->second.elements = list->elements;
    it->second.count = list->count;
    it->second.elementSize = list->elementSize;
}

std::vector<RecordLists::ListKeys> RecordLists::Keys() const {
    std::vector<std::pair<std::uint64_t, ListKeys>> ordered;
    ordered.reserve(held_.size());
    for (const auto& [list, held] : held_) {
        ListKeys entry{list, held.elementSize, {}};
        entry.keys.reserve(held.count);
        // Shorter elements are zero-extended: bytes 34 12 give key 0x1234.
        const std::size_t width = std::min<std::size_t>(held.elementSize, 4);
        for (std::size_t i = 0; i < held.count; ++i) {
            std::uint8_t bytes[4] = {};
            std::memcpy(bytes, held.elements + i * held.elementSize, width);
            entry.keys.push_back(static_cast<std::uint32_t>(bytes[0]) |
                                 static_cast<std::uint32_t>(bytes[1]) << 8 |
                                 static_cast<std::uint32_t>(bytes[2]) << 16 |
                                 static_cast<std::uint32_t>(bytes[3]) << 24);
        }
        ordered.emplace_back(held.order, std::move(entry));
    }
    // held_ is sorted by header address, so the order of first append is restored here.
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ListKeys> result;
    result.reserve(ordered.size());
    for (auto& [order, entry] : ordered) {
        result.push_back(std::move(entry));
    }
    return result;
}

void* RecordLists::Find(const RecordList* list, std::uint32_t keyOffset, const void* key,
                        std::uint32_t keyLength, std::uint32_t indirect) const {
    if (list == nullptr || list->elements == nullptr || key == nullptr) {
        return nullptr;
    }
    const std::size_t size = list->elementSize;
    const std::size_t field = indirect == 1 ? sizeof(void*) : keyLength;
    // Written as a subtraction so that a large offset cannot wrap. Size 16, offset 12 and field 8
    // fail, as only 4 bytes remain.
    if (keyOffset > size || field > size - keyOffset) {
        return nullptr;
    }
    for (std::size_t i = 0; i < list->count; ++i) {
        std::uint8_t* element = list->elements + i * size;
        const void* bytes = element + keyOffset;
        if (indirect == 1) {
            void* target = nullptr;
            // Copied out because the field may not be aligned for a pointer.
            std::memcpy(&target, bytes, sizeof(target));
            // A null field matches no key.
            if (target == nullptr) {
                continue;
            }
            bytes = target;
        }
        if (SameBytes(bytes, key, keyLength)) {
            return element;
        }
    }
    return nullptr;
}

}  // namespace aerolane::simhost
