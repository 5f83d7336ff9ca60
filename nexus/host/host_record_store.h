// A record list of the host's (its List services), as the scene keeps its
// object and mover lists.
#pragma once

#include <cstdint>

#include "nexus/scene/record_store.h"
#include "siminterface/record_list.h"

namespace aerolane::nexus {

class HostRecordStore final : public RecordStore {
public:
    explicit HostRecordStore(std::uint32_t elementSize) { list_.elementSize = elementSize; }

    std::uint32_t Count() const override { return list_.count; }
    std::uint8_t* At(std::uint32_t index) override;
    std::uint8_t* Append() override;
    void Remove(std::uint32_t index) override;
    void Clear() override;
    void Free() override;

private:
    aerolane::sim::RecordList list_{};
};

}  // namespace aerolane::nexus
