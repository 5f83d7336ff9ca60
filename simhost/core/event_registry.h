// Event handlers attached by modules (4/0 AddEventHandler, 4/1
// RemoveEventHandler). A handler attached twice is called twice; removing
// takes off its first attachment. Handlers attached while an event is being
// fired wait for the next firing; handlers removed meanwhile are not called.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "siminterface/host_services.h"

namespace aerolane::simhost {

using aerolane::sim::EventHandler;

class EventRegistry {
public:
    bool Add(std::uint32_t event, EventHandler handler);
    bool Remove(std::uint32_t event, EventHandler handler);
    std::size_t Count(std::uint32_t event) const;
    std::size_t Total() const;
    void Fire(std::uint32_t event);
    // The same, each handler called through `call` (which checks the call).
    void Fire(std::uint32_t event, const std::function<void(EventHandler)>& call);
    // Detaches every handler whose address lies in [begin, end); returns how
    // many (the code is about to be unloaded).
    std::size_t RemoveInRange(std::uintptr_t begin, std::uintptr_t end);
    void Clear() { handlers_.clear(); }

private:
    struct Attachment {
        EventHandler handler;
        std::uint64_t serial;
    };
    std::map<std::uint32_t, std::vector<Attachment>> handlers_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace aerolane::simhost
