// The object tree's nodes without a window: how they are built from the
// document, found for a selection hint, numbered again after a removal, and
// the tree's command states; and its 13 images.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/byte_stream.h"
#include "samples/generator/airport_generator.h"
#include "tracksmith/document/airport_file.h"
#include "tracksmith/views/object_tree.h"
#include "tracksmith/views/tests/map_test_support.h"
#include "tracksmith/views/tree_images.h"

namespace aerolane::tracksmith {
namespace {

using testing::TestDocument;

// The runway number is in the high byte and the side in the low one; 0x0403 reads as "4R" in the
// expected texts below.
constexpr std::uint16_t kRunway4R = (4 << 8) | 3;
constexpr std::uint16_t kRunway22 = 22 << 8;
constexpr std::uint16_t kGroundSlot = 0xFF00;

// A document with the given slot entries (the rest unused).
struct WithSlots : TestDocument {
    // Clears the slots the base class filled before writing its own, so that the entries after the
    // given ones are 0, which means unused. Slot n owns lists 2n and 2n + 1: with three slots, the
    // third has lists 4 and 5. The caller must not give more entries than the header has slots.
    WithSlots(std::initializer_list<std::uint16_t> slots) {
        std::memset(doc.Header().runwaySlots, 0, sizeof doc.Header().runwaySlots);
        int slot = 0;
        for (const std::uint16_t entry : slots) {
            doc.Header().runwaySlots[slot++] = entry;
        }
    }
};

// The first number of a node reference counts the list nodes shown, not the document's lists, and
// an object of -1 means the list node itself.
std::vector<std::string> ListTexts(const ObjectTree& tree) {
    std::vector<std::string> texts;
    for (int list = 0; list < static_cast<int>(tree.Lists().size()); ++list) {
        texts.push_back(tree.TextOf({list, -1}));
    }
    return texts;
}

std::vector<std::string> ObjectTexts(const ObjectTree& tree, int list) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(tree.ObjectCount(list)));
    for (int row = 0; row < tree.ObjectCount(list); ++row) {
        texts.push_back(tree.TextOf({list, row}));
    }
    return texts;
}

TEST(ObjectTree, ListNodesForNonEmptyListsOnlyWithTheirNamesAndImages) {
    // Lists 0 and 3 are left empty, so the four nodes shown stand for lists 1, 2, 4 and 5. This
    // makes a mix-up of node position and list index show.
    WithSlots t({kRunway4R, kRunway22, kGroundSlot});
    t.Add(1, {});  // 4R: a take-off, no approach
    t.Add(1, {});
    t.Add(2, {});  // 22: an approach, no take-off
    t.Add(4, {});  // statics
    t.Add(5, {});  // ground
    ObjectTree tree;
    tree.Build(t.doc);
    EXPECT_EQ(tree.RootText(), "Test Field");
    EXPECT_EQ(ListTexts(tree),
              (std::vector<std::string>{"4R - Takeoff", "22 - Approach", "Statics", "Ground"}));
    EXPECT_EQ(ObjectTexts(tree, 0), (std::vector<std::string>{"1", "2"}));
    std::vector<int> listIndices;
    for (const ObjectTree::ListGroup& group : tree.Lists()) {
        listIndices.push_back(group.listIndex);
    }
    EXPECT_EQ(listIndices, (std::vector<int>{1, 2, 4, 5}));

    struct Case {
        TreeNodeRef node;
        TreeNodeImages images;
    };
    for (const Case& c : {
             Case{{}, {0, 1}}, Case{{0, -1}, {2, 2}}, Case{{0, 0}, {5, 6}},  // take-off
             Case{{1, -1}, {2, 2}}, Case{{1, 0}, {3, 4}},                    // approach
             Case{{2, -1}, {7, 7}}, Case{{2, 0}, {8, 9}},                    // static
             Case{{3, -1}, {10, 10}}, Case{{3, 0}, {11, 12}},                // ground
         }) {
        // The first image is the node's normal one, the second its selected one. List nodes and
        // their objects differ, and list nodes use one image for both states.
        EXPECT_EQ(tree.ImagesOf(c.node), c.images) << c.node.list << "/" << c.node.object;
    }
    EXPECT_EQ(tree.DataOf({}), SelectionTarget(AirportNode{}));
    // The node at position 2 answers with list 4, the document's index, because positions 0 and 1
    // are taken by lists 1 and 2.
    EXPECT_EQ(tree.DataOf({2, -1}), SelectionTarget(ListNode{4}));
    EXPECT_EQ(tree.DataOf({0, 1}), SelectionTarget(t.doc.ListHead(1)->Next()));
}

TEST(ObjectTree, StopsAfterTheLastUsedSlot) {
    // Objects behind an unused slot entry are not the airport's.
    WithSlots t({kRunway4R});
    t.Add(0, {});
    // List 3 belongs to slot 1, whose entry is 0, so this object must not get a node.
    t.Add(3, {});
    ObjectTree tree;
    tree.Build(t.doc);
    EXPECT_EQ(ListTexts(tree), std::vector<std::string>{"4R - Approach"});
}

TEST(ObjectTree, RootShowsTheWholeStoredName) {
    TestDocument t;
    std::memset(t.doc.Header().name, 'N', sizeof t.doc.Header().name);  // no terminator
    ObjectTree tree;
    tree.Build(t.doc);
    // The name fills all 32 bytes, so the reading must be bounded by the array and not by a
    // terminator.
    EXPECT_EQ(tree.RootText(), std::string(32, 'N'));
    // The bytes after the new terminator are still 'N', so the text must also stop at the first
    // terminator. The root is renamed without building the tree again.
    std::strcpy(t.doc.Header().name, "Renamed");
    tree.SetRootName(t.doc.Header());
    EXPECT_EQ(tree.TextOf({}), "Renamed");
}

TEST(ObjectTree, FindsTheNodeAHintNames) {
    WithSlots t({kRunway4R, kGroundSlot});
    TrafficObject* approach = t.Add(0, {});
    t.Add(2, {});
    TrafficObject* second = t.Add(2, {});
    ObjectTree tree;
    // List 1 is empty, so list 2 is found at position 1. Objects are found by their pointer, and a
    // removed object is still found because its node stays until RemoveObjectNode is called.
    tree.Build(t.doc);
    struct Case {
        HintObject hint;
        std::optional<TreeNodeRef> node;
    };
    const Case cases[] = {
        {AirportNode{}, TreeNodeRef{}},
        {ListNode{0}, TreeNodeRef{0, -1}},
        {ListNode{2}, TreeNodeRef{1, -1}},
        {ListNode{1}, std::nullopt},  // an empty list has no node
        {approach, TreeNodeRef{0, 0}},
        {second, TreeNodeRef{1, 1}},
        {static_cast<TrafficObject*>(nullptr), std::nullopt},
        {RemovedObject{second}, TreeNodeRef{1, 1}},  // a redone removal
        {std::monostate{}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tree.FindTreeNode(c.hint), c.node) << c.hint.index();
    }
}

TEST(ObjectTree, ListNodesKeepTheirListIndexWhenSlotsMoveDown) {
    WithSlots t({kRunway4R, kGroundSlot});
    TrafficObject* only = t.Add(0, {});
    TrafficObject* parked = t.Add(2, {});
    t.Add(2, {});
    ObjectTree tree;
    tree.Build(t.doc);
    // This empties both lists of slot 0, so the slot goes and the ground slot's lists move from 2
    // and 3 to 0 and 1. The tree is not built again and must cope with its older numbering.
    ASSERT_TRUE(t.doc.RemoveTrafficObject(only, nullptr));
    ASSERT_EQ(t.doc.ListHead(0), parked);  // the statics are list 0 now
    // True says that the list node went along with its last object.
    EXPECT_TRUE(tree.RemoveObjectNode({0, 0}, 1));
    // The node moves up to position 0 but still answers to list 2, the index it was built with.
    // Were it renumbered with the document, hints using the index from before the removal would
    // miss it.
    EXPECT_EQ(tree.FindTreeNode(ListNode{2}), (TreeNodeRef{0, -1}));
    EXPECT_EQ(tree.FindTreeNode(ListNode{0}), std::nullopt);
    EXPECT_EQ(tree.FindTreeNode(parked), (TreeNodeRef{0, 0}));
    EXPECT_EQ(ListTexts(tree), std::vector<std::string>{"Statics"});
}

TEST(ObjectTree, RemovalNumbersTheFollowingNodesFromTheRemovedOrdinal) {
    // Tries the first, middle and last object, since the number of nodes to renumber differs:
    // three follow the first and none the last.
    for (std::uint32_t removed = 0; removed < 4; ++removed) {
        WithSlots t({kGroundSlot});
        std::vector<TrafficObject*> objects;
        objects.reserve(4);
        for (int i = 0; i < 4; ++i) {
            objects.push_back(t.Add(0, {}));
        }
        t.Add(1, {});
        ObjectTree tree;
        tree.Build(t.doc);
        TrafficObject* object = objects[removed];
        // Ordinals count from 0 and node texts from 1. Removing the second object gives 1 + 1 = 2,
        // so the nodes "3" and "4" become "2" and "3". It is read before the removal, while the
        // document still holds the object.
        const std::uint32_t firstNumber = object->Ordinal() + 1;
        ASSERT_TRUE(t.doc.RemoveTrafficObject(object, nullptr));
        // False, because three objects remain and the list node stays.
        EXPECT_FALSE(tree.RemoveObjectNode({0, static_cast<int>(removed)}, firstNumber));
        EXPECT_EQ(ObjectTexts(tree, 0), (std::vector<std::string>{"1", "2", "3"}))
            << "removed " << removed + 1;
        // Taken out of the expected objects too, so that row i is compared with the i-th survivor;
        // the right texts alone would not show that the wrong node went.
        objects.erase(objects.begin() + removed);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(tree.DataOf({0, row}), SelectionTarget(objects[row]));
        }
    }
}

TEST(ObjectTree, RemovingTheLastObjectOfAListRemovesItsNode) {
    WithSlots t({kRunway4R, kGroundSlot});
    t.Add(0, {});
    TrafficObject* takeoff = t.Add(1, {});
    t.Add(2, {});
    ObjectTree tree;
    tree.Build(t.doc);
    // The approach keeps slot 0 in use, so here no list changes its index.
    ASSERT_TRUE(t.doc.RemoveTrafficObject(takeoff, nullptr));
    EXPECT_TRUE(tree.RemoveObjectNode({1, 0}, 1));
    EXPECT_EQ(ListTexts(tree), (std::vector<std::string>{"4R - Approach", "Statics"}));
    // Nodes that are not there are left alone.
    EXPECT_FALSE(tree.RemoveObjectNode({5, 0}, 1));
    // The approach list has row 0 alone. The next call passes the list node itself, which this
    // method must not remove as if it were an object.
    EXPECT_FALSE(tree.RemoveObjectNode({0, 3}, 1));
    EXPECT_FALSE(tree.RemoveObjectNode({0, -1}, 1));
    EXPECT_EQ(tree.Lists().size(), 2U);
}

TEST(ObjectTree, DeleteAndPropertiesFollowTheCurrentNode) {
    TestDocument t;
    TrafficObject* object = t.Add(0, {});
    struct Case {
        std::optional<SelectionTarget> current;
        bool canDelete;
        bool canEdit;
    };
    // No current node is a different state from the airport node: the root has properties to edit,
    // while nothing can be done before a selection. A list node allows neither command.
    const Case cases[] = {
        {std::nullopt, false, false},  // before a node was selected
        {AirportNode{}, false, true},
        {ListNode{0}, false, false},
        {object, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TreeCanDelete(c.current), c.canDelete);
        EXPECT_EQ(TreeCanEditProperties(c.current), c.canEdit);
    }
}

TEST(ObjectTree, DeleteIlsTracksNeedsAGeneratedAndAManualObject) {
    struct Case {
        double generatedShare;
        bool enabled;
    };
    // The shares at both ends give objects of one kind alone, and the middle one gives both. The
    // counts are printed on failure, so a sample that came out without the mix can be told from a
    // wrong answer.
    for (const Case& c : {Case{0.0, false}, Case{0.5, true}, Case{1.0, false}}) {
        samples::AirportDescription description = samples::SmallAirport(4);
        description.generatedShare = c.generatedShare;
        const std::vector<std::uint8_t> bytes = samples::GenerateAirportFile(description);
        MemorySource source(bytes);
        CTracksmithDoc doc;
        ASSERT_TRUE(ReadAirportFile(source, "T.st", doc).Opened());
        EXPECT_EQ(CanDeleteIlsTracks(doc), c.enabled)
            << c.generatedShare << ": " << doc.GeneratedCount() << " / " << doc.ManualCount();
    }
}

TEST(TreeImages, FramedPictogramsInTheirColours) {
    struct Case {
        int index;
        std::uint32_t colour;  // the pictogram's own colour
        bool onWhite;
    };
    // Image 2, which the runway list nodes use, is absent here and checked on its own below, as
    // its colours differ.
    const Case cases[] = {
        {0, 0xFF000000, false},  {1, 0xFF808080, true},   {3, 0xFFFF0000, false},
        {4, 0xFFFFFF00, true},   {5, 0xFF00C000, false},  {6, 0xFF00FF00, true},
        {7, 0xFF000000, false},  {8, 0xFF800000, false},  {9, 0xFFFF0000, true},
        {10, 0xFF000000, false}, {11, 0xFF0000FF, false}, {12, 0xFF00FFFF, true},
    };
    for (const Case& c : cases) {
        const TreeImagePixels pixels = TreeImageAt(c.index);
        std::set<std::uint32_t> inside;
        for (int y = 0; y < kTreeImageSize; ++y) {
            for (int x = 0; x < kTreeImageSize; ++x) {
                const std::uint32_t pixel = pixels[TreeImagePixel(x, y)];
                // The frame is the outermost pixel on each side of a 14 x 14 image, so 13 must
                // follow kTreeImageSize if that changes. Frame pixels are kept out of `inside`;
                // otherwise their black would satisfy the colour check for the black pictograms.
                if (x == 0 || y == 0 || x == 13 || y == 13) {
                    EXPECT_EQ(pixel, 0xFF000000U) << c.index << " frame " << x << "," << y;
                } else {
                    inside.insert(pixel);
                }
            }
        }
        EXPECT_TRUE(inside.contains(c.colour)) << c.index;
        // The background: white for the selected forms, else transparent.
        EXPECT_TRUE(!c.onWhite || inside.contains(0xFFFFFFFF)) << c.index;
        // Checks both ways: a normal image must have a transparent pixel inside its frame, and a
        // selected one must have none.
        EXPECT_EQ(inside.contains(0), !c.onWhite) << c.index;
    }
    // The runway list: a black strip with its lights.
    const TreeImagePixels runway = TreeImageAt(kTreeImageRunwayList);
    // Compares the whole set, so a stray fifth colour fails as well as a missing one.
    EXPECT_EQ(std::set<std::uint32_t>(runway.begin(), runway.end()),
              (std::set<std::uint32_t>{0, 0xFF000000, 0xFFFFFFFF, 0xFFFFFF00}));
    // The count is one past the last index; such an index must give a wholly transparent image.
    const TreeImagePixels none = TreeImageAt(kTreeImageCount);
    EXPECT_EQ(std::set<std::uint32_t>(none.begin(), none.end()), std::set<std::uint32_t>{0});
}

}  // namespace
}  // namespace aerolane::tracksmith
