// Record lists: host-managed arrays of fixed-size records. The owner keeps
// the header, sets elementSize before first use and leaves the rest to the
// host: u32 count at byte 0; the element array (its address) at byte 24,
// elements contiguous, count of them, reallocated by the host as it grows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace aerolane::sim {

struct RecordList {
    std::uint32_t count;        // 0
    std::uint32_t elementSize;  // 4: bytes per element, set by the owner
    std::uint32_t capacity;     // 8: host's bookkeeping
    std::uint32_t reserved[3];  // 12-23: host's bookkeeping
    std::uint8_t* elements;     // 24: element array, 0 when empty and unallocated
};

inline constexpr std::size_t kRecordListCountOffset = 0;
inline constexpr std::size_t kRecordListElementsOffset = 24;
static_assert(offsetof(RecordList, count) == kRecordListCountOffset);
static_assert(offsetof(RecordList, elementSize) == 4);

#if defined(__i386__) || defined(_M_IX86)
static_assert(offsetof(RecordList, elements) == kRecordListElementsOffset);
static_assert(sizeof(RecordList) == 28);
#endif

}  // namespace aerolane::sim
