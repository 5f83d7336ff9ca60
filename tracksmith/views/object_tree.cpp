/*
 * Turns the document's object lists into groups of nodes and answers where a node is, what it
 * stands for and how it looks. Build fills lists_ and the other methods read or trim it, so a
 * group's position can change while its listIndex stays as built. Entries hold the document's
 * object pointers without owning them, and ImagesOf reads through them, so the node of a destroyed
 * object must be gone before its images are asked for. Removal has a fixed order: renumber the
 * later siblings, erase the entry, then erase the group if it is empty.
 */
#include "tracksmith/views/object_tree.h"

#include <cstring>

#include "tracksmith/document/object_kind.h"
#include "tracksmith/views/tree_images.h"

namespace aerolane::tracksmith {
namespace {

// The name may fill its whole field with no terminating zero, so the search stops at the field's
// size and the full size is then the length. A field that starts with "ABC" and a zero gives
// length 3.
std::string AirportName(const AirportHeader& header) {
    const void* end = std::memchr(header.name, 0, sizeof header.name);
    const std::size_t length = end != nullptr
                                   ? static_cast<std::size_t>(static_cast<const char*>(end) -
                                                              static_cast<const char*>(header.name))
                                   : sizeof header.name;
    return {header.name, length};
}

TreeNodeImages ListImages(std::uint16_t slotEntry, int listIndex) {
    // Both lists of a runway share one image. Only in the ground slot does the list's parity
    // choose: odd for ground, even for statics.
    if (RunwayOf(slotEntry) != kGroundSlotRunway) {
        return {kTreeImageRunwayList, kTreeImageRunwayList};
    }
    const int image = (listIndex & 1) != 0 ? kTreeImageGroundList : kTreeImageStaticsList;
    return {image, image};
}

TreeNodeImages ObjectImages(const TrafficObject& object) {
    // Starting from the approach image keeps the result defined should the kind match none of the
    // cases.
    int image = kTreeImageApproach;
    // The kind is worked out from the object on each call rather than stored at build time, so the
    // image follows the object's present slot and list.
    switch (ObjectKindOf(object.SlotEntry(), object.ListIndex())) {
        case ObjectKind::kApproach:
            image = kTreeImageApproach;
            break;
        case ObjectKind::kTakeoff:
            image = kTreeImageTakeoff;
            break;
        case ObjectKind::kStatic:
            image = kTreeImageStatic;
            break;
        case ObjectKind::kGround:
            image = kTreeImageGround;
            break;
    }
    // The selected image is taken as the one right after the normal image, so the image order has
    // to keep each such pair together.
    return {image, image + 1};
}

// An empty optional, the state before a selection, counts as no object.
bool IsObject(const std::optional<SelectionTarget>& target) {
    return target && std::holds_alternative<TrafficObject*>(*target);
}

}  // namespace

// Starts from an empty vector, so it can be called again. Any TreeNodeRef taken before the call
// may then name another node or none.
void ObjectTree::Build(const CTracksmithDoc& document) {
    SetRootName(document.Header());
    lists_.clear();
    const AirportHeader& header = document.Header();
    for (int list = 0; list < kListCount; ++list) {
        const std::span<TrafficObject* const> objects = document.ListObjects(list);
        if (!objects.empty()) {
            // Two neighbouring lists share one runway slot: lists 4 and 5 both use entry 2.
            const std::uint16_t slotEntry = header.runwaySlots[list / 2];
            ListGroup& group = lists_.emplace_back();
            group.listIndex = list;
            group.text = FormatListName(slotEntry, static_cast<std::uint16_t>(list));
            group.images = ListImages(slotEntry, list);
            group.objects.resize(objects.size());
            // Numbers shown to the user start at 1, while rows in the group start at 0.
            std::uint32_t number = 1;
            for (std::size_t i = 0; i < objects.size(); ++i) {
                group.objects[i] = {objects[i], number++};
            }
        }
        // The slots end at the first unused entry.
        if ((list & 1) != 0 && list + 1 < kListCount && header.runwaySlots[(list + 1) / 2] == 0) {
            // Reached only after an odd list, when both lists of a slot are done: after list 3,
            // entry (3 + 1) / 2 = 2 is tested. The first entry is not tested, so a zero there does
            // not end the walk.
            break;
        }
    }
}

void ObjectTree::SetRootName(const AirportHeader& header) {
    rootText_ = AirportName(header);
}

// The node must exist, because neither the list nor the object position is checked here. TextOf
// and ImagesOf have the same precondition.
SelectionTarget ObjectTree::DataOf(TreeNodeRef node) const {
    if (node.IsRoot()) {
        return AirportNode{};
    }
    const ListGroup& group = List(node.list);
    if (node.IsList()) {
        // Gives the list's index from build time, not its position. With lists 0, 2 and 5 built,
        // list 5 is at position 2, and at position 1 once list 2 is erased.
        return ::aerolane::tracksmith::ListNode{group.listIndex};
    }
    return group.objects[static_cast<std::size_t>(node.object)].object;
}

std::string ObjectTree::TextOf(TreeNodeRef node) const {
    if (node.IsRoot()) {
        return rootText_;
    }
    const ListGroup& group = List(node.list);
    if (node.IsList()) {
        return group.text;
    }
    return std::to_string(group.objects[static_cast<std::size_t>(node.object)].number);
}

TreeNodeImages ObjectTree::ImagesOf(TreeNodeRef node) const {
    if (node.IsRoot()) {
        return {kTreeImageAirport, kTreeImageAirport + 1};
    }
    const ListGroup& group = List(node.list);
    if (node.IsList()) {
        return group.images;
    }
    return ObjectImages(*group.objects[static_cast<std::size_t>(node.object)].object);
}

std::optional<TreeNodeRef> ObjectTree::FindTreeNode(const HintObject& object) const {
    if (std::holds_alternative<AirportNode>(object)) {
        return TreeNodeRef{};
    }
    const auto* listNode = std::get_if<::aerolane::tracksmith::ListNode>(&object);
    TrafficObject* const* target = std::get_if<TrafficObject*>(&object);
    const auto* removed = std::get_if<RemovedObject>(&object);
    // A removal hint names the node by the object's former address.
    const void* address = target != nullptr    ? *target
                          : removed != nullptr ? removed->formerAddress
                                               : nullptr;
    // A hint that holds a null object pointer ends here too, so null is never searched for.
    if (listNode == nullptr && address == nullptr) {
        return std::nullopt;
    }
    // Depth first from the root's first child: a list node, then its objects.
    for (std::size_t list = 0; list < lists_.size(); ++list) {
        const ListGroup& group = lists_[list];
        if (listNode != nullptr) {
            if (group.listIndex == listNode->listIndex) {
                return TreeNodeRef{static_cast<int>(list), -1};
            }
            continue;  // no object's data is a list index
        }
        for (std::size_t row = 0; row < group.objects.size(); ++row) {
            // Only addresses are compared and nothing is read through them, so the search also
            // works for an object that no longer exists.
            if (group.objects[row].object == address) {
                return TreeNodeRef{static_cast<int>(list), static_cast<int>(row)};
            }
        }
    }
    return std::nullopt;
}

// Returns false for an invalid node as well as for a list node that stays, so false does not tell
// whether anything was removed.
bool ObjectTree::RemoveObjectNode(TreeNodeRef node, std::uint32_t firstNumber) {
    if (!IsValid(node)) {
        return false;
    }
    // Renumbering must come first, since it finds the siblings from the node's row, which the
    // erasure gives to the next object. With rows numbered 1 2 3 4, node.object 1 and firstNumber
    // 2, the last two rows become 2 and 3, and the erasure leaves 1 2 3.
    RenumberFollowing(node, firstNumber);
    if (!EraseObjectNode(node)) {
        return false;
    }
    EraseList(node.list);
    return true;
}

// The list is tested before ObjectCount is called, because ObjectCount indexes lists_ unchecked.
bool ObjectTree::IsValid(TreeNodeRef node) const {
    return node.IsObject() && node.list < static_cast<int>(lists_.size()) &&
           node.object < ObjectCount(node.list);
}

void ObjectTree::RenumberFollowing(TreeNodeRef node, std::uint32_t firstNumber) {
    if (!IsValid(node)) {
        return;
    }
    std::vector<ObjectEntry>& objects = lists_[static_cast<std::size_t>(node.list)].objects;
    std::uint32_t number = firstNumber;
    for (auto following = objects.begin() + node.object + 1; following != objects.end();
         ++following) {
        following->number = number++;
    }
}

bool ObjectTree::EraseObjectNode(TreeNodeRef node) {
    if (!IsValid(node)) {
        return false;
    }
    std::vector<ObjectEntry>& objects = lists_[static_cast<std::size_t>(node.list)].objects;
    objects.erase(objects.begin() + node.object);
    return objects.empty();
}

// Later groups move down one position, so positions held by a caller go stale. Their listIndex
// does not change, and ListPosition finds them again. A position out of range is ignored.
void ObjectTree::EraseList(int list) {
    if (list >= 0 && list < static_cast<int>(lists_.size())) {
        lists_.erase(lists_.begin() + list);
    }
}

int ObjectTree::ListPosition(int listIndex) const {
    for (std::size_t list = 0; list < lists_.size(); ++list) {
        if (lists_[list].listIndex == listIndex) {
            return static_cast<int>(list);
        }
    }
    return -1;
}

bool TreeCanDelete(const std::optional<SelectionTarget>& current) {
    return IsObject(current);
}

// A list node offers neither command: it passes neither test.
bool TreeCanEditProperties(const std::optional<SelectionTarget>& current) {
    return IsObject(current) || (current && std::holds_alternative<AirportNode>(*current));
}

bool CanDeleteIlsTracks(const CTracksmithDoc& document) {
    return document.GeneratedCount() >= 1 && document.ManualCount() > 0;
}

}  // namespace aerolane::tracksmith
