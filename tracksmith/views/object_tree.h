// The object tree's nodes without any window: the airport (root), one node
// per list that held objects when the tree was built, and one numbered node
// per object. The tree view shows it; the rules of building, finding,
// removing and of the tree's command states live here so they are tested
// without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tracksmith/document/tracksmith_doc.h"
#include "tracksmith/document/update_hints.h"

namespace aerolane::tracksmith {

// Where a node is: the root (list < 0), a list node (object < 0) or the
// object node `object` of list node `list`, both counted in the tree's
// current order.
struct TreeNodeRef {
    int list = -1;
    int object = -1;
    bool IsRoot() const { return list < 0; }
    bool IsList() const { return list >= 0 && object < 0; }
    bool IsObject() const { return list >= 0 && object >= 0; }
    bool operator==(const TreeNodeRef&) const = default;
};

// Normal and selected image of a node (indices into the tree's 13 images).
struct TreeNodeImages {
    int normal = 0;
    int selected = 0;
    bool operator==(const TreeNodeImages&) const = default;
};

class ObjectTree {
public:
    struct ObjectEntry {
        TrafficObject* object = nullptr;
        std::uint32_t number = 0;  // the text, "%d"
    };
    struct ListGroup {
        int listIndex = 0;  // the list's index when the tree was built, kept
        std::string text;
        TreeNodeImages images;
        std::vector<ObjectEntry> objects;
    };

    // Builds the nodes from the document as it is now.
    void Build(const CTracksmithDoc& document);

    const std::string& RootText() const { return rootText_; }
    // The airport name hint.
    void SetRootName(const AirportHeader& header);

    std::span<const ListGroup> Lists() const { return lists_; }
    const ListGroup& List(int list) const { return lists_[static_cast<std::size_t>(list)]; }
    int ObjectCount(int list) const { return static_cast<int>(List(list).objects.size()); }

    // What a node stands for, its text and its images.
    SelectionTarget DataOf(TreeNodeRef node) const;
    std::string TextOf(TreeNodeRef node) const;
    TreeNodeImages ImagesOf(TreeNodeRef node) const;

    // The node a selection hint names: the root for the airport; otherwise
    // the first node, depth first, whose data equals `object`. Nothing for a
    // hint that names no node.
    std::optional<TreeNodeRef> FindTreeNode(const HintObject& object) const;

    // After the document removed the object of `node`: its following
    // siblings are numbered from `firstNumber` on (the removed object's
    // ordinal + 1, read before the removal), the node goes, and so does its
    // list node when it was the last. True when the list node went.
    bool RemoveObjectNode(TreeNodeRef node, std::uint32_t firstNumber);
    // The same in its three steps, for a model that reports each.
    void RenumberFollowing(TreeNodeRef node, std::uint32_t firstNumber);
    // True when the node's list node has no object left.
    bool EraseObjectNode(TreeNodeRef node);
    void EraseList(int list);

    // The current position of the list node built for list `listIndex`; -1
    // when it is gone.
    int ListPosition(int listIndex) const;

private:
    bool IsValid(TreeNodeRef node) const;

    std::string rootText_;
    std::vector<ListGroup> lists_;
};

// The tree's command states, from its current node data (nothing before a
// node was selected).
bool TreeCanDelete(const std::optional<SelectionTarget>& current);
bool TreeCanEditProperties(const std::optional<SelectionTarget>& current);
// Delete ILS Tracks: something generated to remove, and a manual object that
// keeps the file from being emptied by it.
bool CanDeleteIlsTracks(const CTracksmithDoc& document);

}  // namespace aerolane::tracksmith
