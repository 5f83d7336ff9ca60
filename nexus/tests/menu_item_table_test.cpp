/*
 * Pins down the hub's menu item table, a fixed set of slots linked into a tree by first-child and
 * next-sibling numbers, with slot 0 as the root. The tests build small trees with Add, alter them
 * with Remove, Change or Clear, and read the outcome back through the slots, the in-use count and
 * the sounds played. Add takes the lowest free slot, and many expected numbers rest on that. The
 * table keeps the callers' text pointers, so texts have to outlive their use in it.
 */
#include "nexus/menu/menu_item_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace aerolane::nexus {
namespace {

// Records the names the table asks to play, so a test can check both how often a sound was
// requested and which one.
class CountingSound final : public MenuSound {
public:
    void Play(const char* name) override { played.emplace_back(name); }
    void StopAll() override {}
    std::vector<std::string> played;
};

// Handlers are only compared, never called.
const int kHandlerA = 0;
// A second object is needed although the value is the same: kA and kB differ by address, and only
// the addresses are compared.
const int kHandlerB = 0;
const void* const kA = &kHandlerA;
const void* const kB = &kHandlerB;

class MenuItemTableTest : public ::testing::Test {
protected:
    // The texts under `parent` in sibling order.
    std::vector<std::string> Children(std::uint32_t parent) const {
        std::vector<std::string> texts;
        // The root is nobody's child, so slot 0 can serve as the end mark of a sibling chain.
        for (std::uint32_t s = table_.Slot(parent).firstChild; s != 0;
             s = table_.Slot(s).nextSibling) {
            texts.emplace_back(table_.Slot(s).text);
        }
        return texts;
    }

    // Declared before the table, which is built on it; members are destroyed in reverse order, so
    // the sound outlives the table.
    CountingSound sound_;
    MenuItemTable table_{sound_};
};

TEST_F(MenuItemTableTest, AnExistingTextReturnsItsSlotAndChangesNothing) {
    ASSERT_EQ(table_.Add(0, "Traffic", kA, 0), 1U);
    // The result holds the slot in its low bits and kItemExisted as a flag on top. The handler and
    // flags of this second call are dropped.
    EXPECT_EQ(table_.Add(0, "Traffic", kB, kMenuChecked), 1U | kItemExisted);
    EXPECT_EQ(table_.Slot(1).handler, kA);
    EXPECT_EQ(table_.Slot(1).itemFlags, 0U);
    // The root counts as used, so a single item makes 2.
    EXPECT_EQ(table_.Used(), 2U);

    // Texts compare exactly; the same text under another parent is another item.
    EXPECT_EQ(table_.Add(0, "traffic", kA, 0), 2U);
    const std::uint32_t popup = table_.Add(0, "More", nullptr, kMenuPopup);
    ASSERT_EQ(popup, 3U);
    // A result of Add can be passed back as a parent unchanged: the flag is ignored, and 3 |
    // 0x10000 still names slot 3.
    EXPECT_EQ(table_.Add(popup | kItemExisted, "Traffic", kA, 0), 4U) << "0x10000 of a parent";
    EXPECT_EQ(table_.FindChild(popup, "Traffic"), 4U);
    EXPECT_EQ(table_.FindChild(0, "Traffic"), 1U);

    // Query only: finds, adds nothing.
    EXPECT_EQ(table_.Add(0, "Traffic", kB, kItemQueryOnly), 1U);
    EXPECT_EQ(table_.Add(0, "Nothing", kB, kItemQueryOnly), 0U);
    EXPECT_EQ(table_.Used(), 5U);
}

TEST_F(MenuItemTableTest, AddsThatFail) {
    const std::uint32_t plain = table_.Add(0, "Plain", kA, 0);
    ASSERT_NE(plain, 0U);
    struct Case {
        const char* what;
        std::uint32_t parent;
        const char* text;
    };
    // Slots run from 0 to 63, so 64 is the first number past the table, while 9 is within it but
    // not in use.
    const Case cases[] = {
        {"no text", 0, nullptr},
        {"a parent that is no popup", plain, "Child"},
        {"a free parent", 9, "Child"},
        {"a parent past the table", 64, "Child"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table_.Add(c.parent, c.text, kA, 0), 0U) << c.what;
    }
    EXPECT_EQ(table_.Used(), 2U);
}

TEST_F(MenuItemTableTest, TheSixtyFourthAddFails) {
    // The table keeps the callers' texts, so they outlive it here.
    std::vector<std::string> texts;
    // All texts are made before the first c_str() is taken. Growing the vector afterwards could
    // move the strings and leave the table with dangling pointers.
    for (std::uint32_t i = 0; i < kMenuSlotCount; ++i) {
        texts.push_back("item " + std::to_string(i));
    }
    // The root holds slot 0, so 63 adds fill slots 1 to 63. texts[0] is kept back for the add that
    // finds no room.
    for (std::uint32_t i = 1; i < kMenuSlotCount; ++i) {
        ASSERT_EQ(table_.Add(0, texts[i].c_str(), kA, 0), i);
    }
    EXPECT_EQ(table_.Used(), kMenuSlotCount);
    EXPECT_EQ(table_.Add(0, texts[0].c_str(), kA, 0), 0U);
    EXPECT_EQ(table_.Add(0, texts[0].c_str(), kA, kItemSound), 0U);
    EXPECT_TRUE(sound_.played.empty()) << "a failed add plays nothing";

    ASSERT_TRUE(table_.Remove(0, texts[40].c_str(), 0));
    EXPECT_EQ(table_.Add(0, texts[0].c_str(), kA, 0), 40U) << "the freed slot";
}

TEST_F(MenuItemTableTest, RemovingAPopupFreesItsSubtreeForReuseFromTheLowest) {
    // Root: A(1), P(2){B(3), Q(4){C(5)}}, D(6).
    ASSERT_EQ(table_.Add(0, "A", kA, 0), 1U);
    ASSERT_EQ(table_.Add(0, "P", nullptr, kMenuPopup), 2U);
    ASSERT_EQ(table_.Add(2, "B", kA, 0), 3U);
    ASSERT_EQ(table_.Add(2, "Q", nullptr, kMenuPopup), 4U);
    ASSERT_EQ(table_.Add(4, "C", kA, 0), 5U);
    ASSERT_EQ(table_.Add(0, "D", kA, 0), 6U);
    // Taken from C, two levels below the popup to be removed, so the later comparison shows that
    // freeing reaches the whole subtree.
    const std::uint32_t generation = table_.Generation(5);

    EXPECT_TRUE(table_.Remove(0, "P", 0));
    // Seven slots were in use with the root; P, B, Q and C go, which leaves 3.
    EXPECT_EQ(table_.Used(), 3U);
    EXPECT_EQ(Children(0), (std::vector<std::string>{"A", "D"}));
    for (std::uint32_t slot : {2U, 3U, 4U, 5U}) {
        EXPECT_FALSE(table_.InUse(slot)) << slot;
    }
    EXPECT_NE(table_.Generation(5), generation) << "a freed slot is another item's next";

    // Slots 2 to 5 are free and the lowest goes first, but a new item joins the end of its
    // siblings. Slot order and menu order therefore part: E in slot 2 comes after D in slot 6.
    EXPECT_EQ(table_.Add(0, "E", kA, 0), 2U);
    EXPECT_EQ(table_.Add(0, "F", kA, 0), 3U);
    EXPECT_EQ(Children(0), (std::vector<std::string>{"A", "D", "E", "F"}));
}

TEST_F(MenuItemTableTest, RemoveUnlinksFromAnywhereInTheSiblings) {
    struct Case {
        const char* what;
        const char* text;  // else by slot
        std::vector<std::string> left;
        std::uint32_t slot;
    };
    const Case cases[] = {
        {"the first", "A", {"B", "C"}, 0},
        {"the middle", "B", {"A", "C"}, 0},
        {"the last", "C", {"A", "B"}, 0},
        {"by slot", nullptr, {"A", "C"}, 2},
        {"by slot as Add returned it", nullptr, {"A", "B"}, 3 | kItemExisted},
    };
    for (const Case& c : cases) {
        // A new table for each row puts A, B and C in slots 1, 2 and 3 again, which the rows that
        // remove by slot depend on.
        MenuItemTable table(sound_);
        table.Add(0, "A", kA, 0);
        table.Add(0, "B", kA, 0);
        table.Add(0, "C", kA, 0);
        EXPECT_TRUE(table.Remove(0, c.text, c.slot)) << c.what;
        std::vector<std::string> left;
        for (std::uint32_t s = table.Slot(0).firstChild; s != 0; s = table.Slot(s).nextSibling) {
            left.emplace_back(table.Slot(s).text);
        }
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(table.Used(), 3U) << c.what;
    }
}

TEST_F(MenuItemTableTest, RemovesThatFail) {
    EXPECT_FALSE(table_.Remove(0, nullptr, 1)) << "only the root";
    // P takes slot 1 and Inner slot 2, so the row with slot 2 names an item that is in use but has
    // P as its parent, not the root.
    table_.Add(0, "P", nullptr, kMenuPopup);
    table_.Add(1, "Inner", kA, 0);
    // Under the root.
    struct Case {
        const char* what;
        const char* text;
        std::uint32_t slot;
    };
    const Case cases[] = {
        {"text of another parent's child", "Inner", 0},
        {"no such text", "Nothing", 0},
        {"a slot not under the parent", nullptr, 2},
        {"the root", nullptr, 0},
        {"a free slot", nullptr, 7},
        {"a slot past the table", nullptr, 64},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(table_.Remove(0, c.text, c.slot)) << c.what;
    }
    EXPECT_FALSE(table_.Remove(2, nullptr, 1)) << "a parent that is no popup";
    EXPECT_EQ(table_.Used(), 3U);
}

TEST_F(MenuItemTableTest, AnItemChangedFromPopupToPlainTakesItsChildrenAlong) {
    table_.Add(0, "P", nullptr, kMenuPopup);
    table_.Add(1, "Inner", kA, 0);
    // P stops being a popup while it has a child in slot 2. Removing P must still leave only the
    // root in use: Inner could no longer be removed through P, as a parent that is no popup is
    // refused.
    ASSERT_EQ(table_.Change(0, "P", "P", kA, 0, nullptr), 1U);
    EXPECT_TRUE(table_.Remove(0, "P", 0));
    EXPECT_EQ(table_.Used(), 1U);
    EXPECT_FALSE(table_.InUse(2));
}

TEST_F(MenuItemTableTest, ChangeReportsTheOldItemAndStoresTheNew) {
    const std::uint32_t slot = table_.Add(0, "Old", kA, kMenuChecked);
    MenuItemBefore before{};
    EXPECT_EQ(table_.Change(0, "Old", "New", kB, kItemScript, &before), slot);
    EXPECT_STREQ(before.text, "Old");
    EXPECT_EQ(before.handler, kA);
    EXPECT_EQ(before.itemFlags, kMenuChecked);
    EXPECT_STREQ(table_.Slot(slot).text, "New");
    EXPECT_EQ(table_.Slot(slot).handler, kB);
    EXPECT_EQ(table_.Slot(slot).itemFlags, kItemScript);
    EXPECT_TRUE(sound_.played.empty());

    // Query only: reports, changes nothing.
    before = {};
    EXPECT_EQ(table_.Change(0, "New", "Other", kA, kItemQueryOnly, &before), slot);
    EXPECT_EQ(before.handler, kB);
    EXPECT_STREQ(table_.Slot(slot).text, "New");

    // A separator has no handler; a missing new text keeps the item's own.
    EXPECT_EQ(table_.Change(0, "New", nullptr, kA, kMenuSeparator | kItemSound, nullptr), slot);
    EXPECT_STREQ(table_.Slot(slot).text, "New");
    EXPECT_EQ(table_.Slot(slot).handler, nullptr);
    EXPECT_EQ(sound_.played, (std::vector<std::string>{"ORB\\Menu"}));

    // The lookup goes by the current text, and the slot that was "Old" has been called "New" since
    // the first change.
    EXPECT_EQ(table_.Change(0, "Old", "X", kA, 0, &before), 0U) << "no such text";
    EXPECT_EQ(table_.Change(5, "New", "X", kA, 0, &before), 0U) << "no such parent";
}

TEST_F(MenuItemTableTest, AddStoresSeparatorsWithoutHandlerAndPlaysOnRequest) {
    const std::uint32_t line = table_.Add(0, "line", kA, kMenuSeparator);
    EXPECT_EQ(table_.Slot(line).handler, nullptr);
    table_.Add(0, "Loud", kA, kItemSound);
    table_.Add(0, "Loud", kA, kItemSound);  // already there: still plays
    EXPECT_EQ(sound_.played.size(), 2U);
}

TEST_F(MenuItemTableTest, ClearEndsEveryItemButTheRoot) {
    // The root's title is no item: Clear drops the root's child link but leaves this text in
    // place.
    table_.SetRootTitle("&VEXO");
    table_.Add(0, "P", nullptr, kMenuPopup);
    table_.Add(1, "Inner", kA, 0);
    table_.Clear();
    EXPECT_EQ(table_.Used(), 1U);
    EXPECT_EQ(table_.Slot(0).firstChild, 0U);
    EXPECT_STREQ(table_.Slot(0).text, "&VEXO");
    EXPECT_EQ(table_.Add(0, "Again", kA, 0), 1U);
}

}  // namespace
}  // namespace aerolane::nexus
