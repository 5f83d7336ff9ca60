/*
 * Allocates each traffic object as one block, a fixed head followed directly by its data bytes.
 * The creating functions return it in an owning pointer whose deleter matches the raw allocation,
 * and report failure as null instead of throwing. Compile-time checks pin the offsets that the
 * data placement and the raw export image depend on.
 */
#include "tracksmith/document/traffic_object.h"

#include <cstring>
#include <new>
#include <type_traits>

namespace aerolane::tracksmith {

void TrafficObject::CheckLayout() {
    static_assert(std::is_standard_layout_v<TrafficObject>);
    static_assert(offsetof(TrafficObject, head_) + sizeof(RecordHead) == kDataOffset);
    static_assert(sizeof(TrafficObject) == kDataOffset, "data follows the head directly");
    static_assert(std::is_trivially_destructible_v<TrafficObject>);
    // The raw export image starts at the slot entry and runs to the data.
    static_assert(offsetof(TrafficObject, slotEntry_) == kDataOffset - kRawHeadSize);
    static_assert(offsetof(TrafficObject, listIndex_) - offsetof(TrafficObject, slotEntry_) == 2);
    static_assert(offsetof(TrafficObject, ordinal_) - offsetof(TrafficObject, slotEntry_) == 4);
    static_assert(offsetof(TrafficObject, duration_) - offsetof(TrafficObject, slotEntry_) == 8);
    static_assert(offsetof(TrafficObject, head_) - offsetof(TrafficObject, slotEntry_) == 12);
}

TrafficObject::TrafficObject(std::uint32_t dataSize) {
    head_.dataSize = dataSize;
    head_.cogHeight = kIgnoreAngle;
    head_.pitch = kIgnoreAngle;
}

// The data bytes are left uninitialised, so the caller must write them before anything reads them;
// Create zeroes them instead.
TrafficObjectPtr TrafficObject::CreateUnfilled(std::uint32_t dataSize) noexcept {
    const std::size_t bytes = kDataOffset + static_cast<std::size_t>(dataSize);
    // Where size_t has 32 bits the sum can wrap. A wrapped sum is smaller than either term, so
    // comparing it with kDataOffset catches this before too small a block is allocated.
    if (bytes < kDataOffset) {
        return nullptr;
    }
    void* storage = ::operator new(bytes, std::nothrow);
    if (storage == nullptr) {
        return nullptr;
    }
    return TrafficObjectPtr(new (storage) TrafficObject(dataSize));
}

TrafficObjectPtr TrafficObject::Create(std::uint32_t dataSize) noexcept {
    TrafficObjectPtr object = CreateUnfilled(dataSize);
    if (object && dataSize != 0) {
        std::memset(object->DataPointer(), 0, dataSize);
    }
    return object;
}

void TrafficObjectDeleter::operator()(TrafficObject* object) const noexcept {
    // Trivially destructible: releasing the storage is all there is.
    ::operator delete(static_cast<void*>(object));
}

}  // namespace aerolane::tracksmith
