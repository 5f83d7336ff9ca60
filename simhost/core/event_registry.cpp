/*
 * Keeps a list of attachments per event, in the order they were added, and calls them when the
 * event fires. Each attachment gets a serial number that is not used again, which is how Fire
 * tells a handler still attached from one removed and added anew during the same firing.
 */
#include "simhost/core/event_registry.h"

#include <algorithm>

namespace aerolane::simhost {

bool EventRegistry::Add(std::uint32_t event, EventHandler handler) {
    if (handler == nullptr) {
        return false;
    }
    handlers_[event].push_back({handler, nextSerial_++});
    return true;
}

bool EventRegistry::Remove(std::uint32_t event, EventHandler handler) {
    auto it = handlers_.find(event);
    if (it == handlers_.end()) {
        return false;
    }
    auto& list = it->second;
    auto found = std::find_if(list.begin(), list.end(),
                              [handler](const Attachment& a) { return a.handler == handler; });
    if (found == list.end()) {
        return false;
    }
    // The event keeps its entry even when the list becomes empty; Count gives 0 in both cases.
    list.erase(found);
    return true;
}

std::size_t EventRegistry::Count(std::uint32_t event) const {
    auto it = handlers_.find(event);
    return it == handlers_.end() ? 0 : it->second.size();
}

std::size_t EventRegistry::Total() const {
    std::size_t total = 0;
    for (const auto& [event, list] : handlers_) {
        total += list.size();
    }
    return total;
}

std::size_t EventRegistry::RemoveInRange(std::uintptr_t begin, std::uintptr_t end) {
    std::size_t removed = 0;
    for (auto& [event, list] : handlers_) {
        removed += std::erase_if(list, [begin, end](const Attachment& a) {
            // The end is exclusive: for 0x1000 to 0x2000, a handler at 0x2000 stays.
            const auto address = reinterpret_cast<std::uintptr_t>(a.handler);
            return address >= begin && address < end;
        });
    }
    return removed;
}

void EventRegistry::Fire(std::uint32_t event) {
    Fire(event, [](EventHandler handler) { handler(); });
}

void EventRegistry::Fire(std::uint32_t event, const std::function<void(EventHandler)>& call) {
    auto it = handlers_.find(event);
    if (it == handlers_.end()) {
        return;
    }
    // Handlers may attach and detach while they run: walk a snapshot of the
    // serials and call only those still attached.
    std::vector<std::uint64_t> serials;
    serials.reserve(it->second.size());
    for (const auto& a : it->second) {
        serials.push_back(a.serial);
    }
    for (const std::uint64_t serial : serials) {
        // Looked up again for every serial, because the previous handler may have changed the list
        // and made iterators into it invalid. If the map was cleared meanwhile, this yields an
        // empty list and the remaining serials find nothing.
        const auto& list = handlers_[event];
        auto found = std::find_if(list.begin(), list.end(),
                                  [serial](const Attachment& a) { return a.serial == serial; });
        if (found != list.end()) {
            call(found->handler);
        }
    }
}

}  // namespace aerolane::simhost
