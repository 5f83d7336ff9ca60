// Update hints the document sends to its views, and the observer interface the
// views implement. A hint names what changed; its object says which thing.
#pragma once

#include <cstdint>
#include <variant>

#include "common/airport_header.h"

namespace aerolane::tracksmith {

class TrafficObject;

enum Hint : int {
    HINT_SELECT_OBJECT = 1,   // object: a TrafficObject*, AirportNode or ListNode
    HINT_OBJECT_REMOVED = 2,  // object: RemovedObject (already freed)
    HINT_AIRPORT_NAME = 3,    // object: const AirportHeader*
    HINT_AIRPORT_POSITION =
        4,                    // object: const AirportHeader*; once for latitude, once for longitude
    HINT_CHANNEL_DELAY = 5,   // object: ChannelDelayValue
    HINT_OBJECT_CHANGED = 6,  // object: TrafficObject*
    // Undo or redo put back an object's bytes, or the object itself into its
    // list: views take it up again. object: TrafficObject*
    HINT_OBJECT_RESTORED = 7,
};

// The airport itself (the tree's root).
struct AirportNode {
    bool operator==(const AirportNode&) const = default;
};

// A list that is no object (a group node of the tree), 0 to 31.
struct ListNode {
    int listIndex = 0;
    bool operator==(const ListNode&) const = default;
};

// The former address of a removed object. It is freed: compare, never use.
struct RemovedObject {
    const void* formerAddress = nullptr;
    bool Is(const TrafficObject* object) const { return object == formerAddress; }
    bool operator==(const RemovedObject&) const = default;
};

struct ChannelDelayValue {
    std::uint32_t seconds = 0;
    bool operator==(const ChannelDelayValue&) const = default;
};

// What the user may point at: an object, the airport or a list.
using SelectionTarget = std::variant<TrafficObject*, AirportNode, ListNode>;

using HintObject = std::variant<std::monostate, TrafficObject*, AirportNode, ListNode,
                                RemovedObject, const AirportHeader*, ChannelDelayValue>;

HintObject ToHintObject(const SelectionTarget& target);

// The object a hint names, or null when it names something else.
inline TrafficObject* HintTrafficObject(const HintObject& object) {
    const auto* p = std::get_if<TrafficObject*>(&object);
    return p != nullptr ? *p : nullptr;
}

// A view of the document. It learns about every change made by others through
// OnUpdate; the view that made the change (the sender) is not told.
class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    virtual void OnUpdate(DocumentObserver* sender, int hint, const HintObject& object) = 0;

protected:
    DocumentObserver() = default;
    DocumentObserver(const DocumentObserver&) = default;
    DocumentObserver& operator=(const DocumentObserver&) = default;
};

}  // namespace aerolane::tracksmith
