/*
 * Checks indexes over one host-managed list and leaves growth, removal and release to the host's
 * list services.
 */
#include "nexus/host/host_record_store.h"

#include <cstddef>

#include "nexus/host/host_services.h"

namespace aerolane::nexus {

std::uint8_t* HostRecordStore::At(std::uint32_t index) {
    if (index >= list_.count || list_.elements == nullptr) {
        return nullptr;
    }
    // With elementSize 36, index 2 lies at byte 72. Append may move the array, so don't keep the
    // pointer across it.
    return list_.elements + std::size_t{index} * list_.elementSize;
}

std::uint8_t* HostRecordStore::Append() {
    return static_cast<std::uint8_t*>(host::ListAppend(list_));
}

void HostRecordStore::Remove(std::uint32_t index) {
    // An index out of range is ignored; after a removal the later indexes drop by one.
    if (std::uint8_t* element = At(index)) {
        host::ListRemove(list_, element);
    }
}

void HostRecordStore::Clear() {
    host::ListClear(list_);
}

void HostRecordStore::Free() {
    host::ListFree(list_);
}

}  // namespace aerolane::nexus
