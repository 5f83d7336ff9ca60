// The command table's consistency: what the frame builds its actions, menus
// and toolbars from.
#include "tracksmith/commands/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tracksmith/commands/command_ids.h"

namespace aerolane::tracksmith {
namespace {

// Checks that the command table, the two menu bars and the toolbars agree with one another. A
// recursive walk gathers the menu ids of both bars into one set, the toolbar ids are read from the
// table in row order, and the tests compare these with the rows FindCommandRow returns. A new
// command therefore needs a unique id, a text, and a menu entry, a toolbar or a shortcut.
void CollectMenuIds(const MenuLayout& menu, std::set<int>& ids) {
    for (const MenuItem& item : menu.items) {
        // An item that opens a submenu carries the separator id, so the pointer is what tells it
        // from a plain separator.
        if (item.submenu != nullptr) {
            EXPECT_EQ(item.id, kMenuSeparator) << menu.title;
            CollectMenuIds(*item.submenu, ids);
        } else if (item.id > 0) {
            ids.insert(item.id);
        }
    }
}

std::set<int> MenuIds() {
    std::set<int> ids;
    for (const auto bar : {FrameMenuBar(), DocumentMenuBar()}) {
        for (const MenuLayout* menu : bar) {
            CollectMenuIds(*menu, ids);
        }
    }
    return ids;
}

TEST(CommandTable, EveryRowIsOnceInTheTableAndReachable) {
    std::set<int> ids;
    std::set<std::string> shortcuts;
    const std::set<int> inMenus = MenuIds();
    for (const CommandRow& row : CommandTable()) {
        EXPECT_TRUE(ids.insert(row.id).second) << "twice: " << row.id;
        EXPECT_NE(std::string(row.text), "") << row.id;
        if (*row.shortcut != '\0') {
            // Shortcuts are compared as whole strings, a list such as "Ctrl+Y; Ctrl+Shift+Z"
            // counting as one entry.
            EXPECT_TRUE(shortcuts.insert(row.shortcut).second) << "key twice: " << row.shortcut;
        }
        // A command the user cannot reach is a row too many.
        EXPECT_TRUE(inMenus.contains(row.id) || row.toolbar != Toolbar::kNone ||
                    *row.shortcut != '\0')
            << row.id;
        // A gap is drawn before a toolbar button, so a row without a toolbar may not ask for one.
        EXPECT_TRUE(!row.gapBefore || row.toolbar != Toolbar::kNone) << row.id;
        // The lookup must return the address of the table's own row, not an equal copy.
        EXPECT_EQ(FindCommandRow(row.id), &row);
    }
    for (int id : inMenus) {
        EXPECT_NE(FindCommandRow(id), nullptr) << "menu item without a row: " << id;
    }
    // Each menu id was just shown to have a row, so an id without one is in neither menu bar.
    EXPECT_EQ(FindCommandRow(ID_FILE_MRU_FILE1), nullptr);
}

TEST(CommandTable, FrameworkEditingKeysAreThereWithoutMenusOrButtons) {
    const std::set<int> inMenus = MenuIds();
    struct Key {
        int id;
        const char* shortcut;
    };
    for (const Key& key : {Key{ID_FILE_NEW, "Ctrl+N"}, Key{ID_EDIT_COPY, "Ctrl+C"},
                           Key{ID_EDIT_CUT, "Ctrl+X"}, Key{ID_EDIT_PASTE, "Ctrl+V"}}) {
        const CommandRow* row = FindCommandRow(key.id);
        ASSERT_NE(row, nullptr) << key.shortcut;
        EXPECT_EQ(std::string(row->shortcut), key.shortcut);
        EXPECT_EQ(row->toolbar, Toolbar::kNone);
        EXPECT_FALSE(inMenus.contains(key.id)) << key.shortcut;
    }
}

TEST(CommandTable, UndoAndRedoAreInTheEditMenuWithTheirKeys) {
    const std::set<int> inMenus = MenuIds();
    for (const auto& [id, shortcut] :
         {std::pair{ID_EDIT_UNDO, "Ctrl+Z"}, std::pair{ID_EDIT_REDO, "Ctrl+Y; Ctrl+Shift+Z"}}) {
        const CommandRow* row = FindCommandRow(id);
        ASSERT_NE(row, nullptr) << shortcut;
        EXPECT_EQ(std::string(row->shortcut), shortcut);
        EXPECT_TRUE(inMenus.contains(id)) << shortcut;
    }
}

// The buttons of each toolbar by id, 0 for a separator.
std::vector<int> Buttons(Toolbar bar) {
    std::vector<int> buttons;
    for (const CommandRow& row : CommandTable()) {
        if (row.toolbar == bar) {
            if (row.gapBefore) {
                // The gap goes in ahead of its button, so rows 32773 and 57664, the latter with a
                // gap, read 32773, 0, 57664.
                buttons.push_back(0);
            }
            buttons.push_back(row.id);
        }
    }
    return buttons;
}

TEST(CommandTable, ToolbarsShowTheirButtonsInOrder) {
    ASSERT_EQ(Toolbars().size(), 3U);
    EXPECT_EQ(std::string(Toolbars()[0].title), "Standard");
    EXPECT_EQ(std::string(Toolbars()[1].title), "MapView");
    EXPECT_EQ(std::string(Toolbars()[2].title), "Selection");
    EXPECT_EQ(Buttons(Toolbar::kStandard),
              (std::vector<int>{57601, 57603, 57604, 57607, 0, 32772, 32773, 0, 57664, 57669}));
    EXPECT_EQ(Buttons(Toolbar::kMapView),
              (std::vector<int>{32774, 32775, 32776, 0, 32777, 32778, 32779, 32780}));
    EXPECT_EQ(Buttons(Toolbar::kSelection), (std::vector<int>{32781, 32782, 32783, 32784, 0, 32785,
                                                              32786, 32787, 32788, 0, 32802}));
}

TEST(CommandTable, MenusBothBarsShowAreOneLayout) {
    const auto frame = FrameMenuBar();
    const auto document = DocumentMenuBar();
    ASSERT_EQ(frame.size(), 4U);
    ASSERT_EQ(document.size(), 6U);
    // These are pointers: both bars must share one MenuLayout object, equal contents would not do.
    EXPECT_EQ(frame[2], document[3]);  // Options
    EXPECT_EQ(frame[3], document[5]);  // Help
    int windowLists = 0;
    for (const MenuLayout* menu : document) {
        windowLists += menu->listsWindows ? 1 : 0;
    }
    EXPECT_EQ(windowLists, 1);
}

}  // namespace
}  // namespace aerolane::tracksmith
