// Finding the hub's popup and the largest command id in real menus.
#include "nexus/menu/menu_bar_scan_win32.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace aerolane::nexus {
namespace {

// A popup of plain items with the given ids.
HMENU Popup(std::initializer_list<UINT> ids) {
    HMENU popup = CreatePopupMenu();
    for (UINT id : ids) {
        AppendMenuA(popup, MF_STRING, id, "item");
    }
    return popup;
}

// Attaching hands the popup over to `menu`, whose destruction takes it along, so popups added here
// need no destroy call of their own.
void AddPopup(HMENU menu, HMENU popup, const char* title) {
    AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), title);
}

TEST(MenuBarScan, LargestIdAndHubPresence) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain pointer, so a row's menu is built only
        // when its turn comes.
        HMENU (*build)();
        bool present;
        UINT largest;
    };
    const Case cases[] = {
        {"empty bar", [] { return CreateMenu(); }, false, 0},
        {"ids across popups",
         [] {
             HMENU bar = CreateMenu();
             AddPopup(bar, Popup({10, 300}), "&File");
             AddPopup(bar, Popup({20}), "&Help");
             return bar;
         },
         false, 300},
        {"nested popups count",
         [] {
             HMENU bar = CreateMenu();
             HMENU outer = Popup({5});
             AddPopup(outer, Popup({900}), "&More");
             AddPopup(bar, outer, "&View");
             return bar;
         },
         false, 900},
        {"plain items in the bar count",
         [] {
             HMENU bar = CreateMenu();
             AppendMenuA(bar, MF_STRING, 77, "&Go");
             return bar;
         },
         false, 77},
        {"the hub's popup in the bar",
         [] {
             HMENU bar = CreateMenu();
             AddPopup(bar, Popup({10}), "&File");
             AddPopup(bar, Popup({5000}), "&VEXO");
             return bar;
         },
         true, 0},
        {"matched by its first three characters",
         [] {
             // "&VExtra" and "&VEXO" share "&VE", so the ampersand is one of the three characters
             // compared.
             HMENU bar = CreateMenu();
             AddPopup(bar, Popup({10}), "&VExtra");
             return bar;
         },
         true, 0},
        {"a nested popup with the hub's title adds nothing of its parent",
         [] {
             // The expected 30 comes from Help alone. The popup holding 4000 is left out together
             // with the nested 8000, because it contains a popup with the hub's title; that title
             // below the bar does not count as the hub being present either.
             HMENU bar = CreateMenu();
             HMENU outer = Popup({4000});
             AddPopup(outer, Popup({8000}), "&VEXO");
             AddPopup(bar, outer, "&Tools");
             AddPopup(bar, Popup({30}), "&Help");
             return bar;
         },
         false, 30},
    };
    for (const Case& c : cases) {
        HMENU bar = c.build();
        const MenuBarScan scan = ScanMenuBar(bar, "&VEXO");
        EXPECT_EQ(scan.hubPresent, c.present) << c.what;
        // With the hub's popup in the bar the largest id is not compared, so the 0 in those rows
        // is a filler and no promise about the scan.
        if (!c.present) {
            EXPECT_EQ(scan.largestId, c.largest) << c.what;
        }
        // Frees the whole tree, nested popups included.
        DestroyMenu(bar);
    }
}

}  // namespace
}  // namespace aerolane::nexus
