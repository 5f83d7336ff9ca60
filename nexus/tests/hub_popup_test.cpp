/*
 * Checks how the hub's popup is built into a menu bar, how command ids lead back to items, and how
 * popups are torn down. A fake menu system logs building and destroying in a journal shared with
 * the switch and action fakes, while a real MenuItemTable supplies the client items. Build() works
 * on bar #1 and Command() sends an id relative to that bar's base; both clear the journal first.
 * An id is the bar's largest id plus one plus an offset: the slot number for client items, 64 to
 * 66 for the hub's own.
 */
#include "nexus/menu/hub_popup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace aerolane::nexus {
namespace {

using Calls = std::vector<std::string>;

struct Journal {
    Calls calls;
    void Add(std::string s) { calls.push_back(std::move(s)); }
};

std::string Hex(std::uint32_t v) {
    char text[16];
    // Pads to four digits and grows beyond that if needed; a 32-bit value takes at most 8 digits
    // and the terminator, which fits in 16.
    std::snprintf(text, sizeof text, "%04X", v);
    return text;
}

// Menus are numbers: the bar is #1, popups count from #2. Every call is
// journalled; `failAt` makes the n-th Append (from 1) fail.
class FakeMenuSystem final : public MenuSystem {
public:
    explicit FakeMenuSystem(Journal& j) : j_(j) {}

    static MenuHandle Menu(std::uintptr_t n) {
        // The number itself becomes the handle value. No menu object lies behind it, so it may be
        // compared and printed but not dereferenced.
        return reinterpret_cast<MenuHandle>(n);  // NOLINT(performance-no-int-to-ptr)
    }
    static std::uintptr_t Number(MenuHandle m) { return reinterpret_cast<std::uintptr_t>(m); }

    MenuBarScan ScanBar(MenuHandle bar, const char* hubTitle) override {
        j_.Add("scan #" + std::to_string(Number(bar)) + " " + hubTitle);
        // Returns what the test has set and takes no notice of popups appended earlier. A test
        // that wants a bar with the hub's popup already in it must set the flag itself.
        return scan;
    }
    MenuHandle CreatePopup() override {
        // Numbers are not reused after Destroy: once #2 and #3 were created, the next popup is #4.
        const std::uintptr_t n = next_++;
        alive_[n] = true;
        j_.Add("create #" + std::to_string(n));
        return Menu(n);
    }
    bool Append(MenuHandle menu, std::uint32_t flags, std::uintptr_t idOrPopup,
                const char* text) override {
        std::string call = "#" + std::to_string(Number(menu)) + " " + Hex(flags);
        // A submenu arrives in the same argument as a command id, so the # tells them apart: "#2
        // 0010 #3 Sub" against "#2 0000 166 Web".
        call += (flags & kMenuPopup) != 0 ? " #" : " ";
        call += std::to_string(idOrPopup);
        if (text != nullptr) {
            call += std::string(" ") + text;
        }
        j_.Add(call);
        // The count covers all menus of this fake and goes on after the failure, so one build
        // fails and the retry gets through. With failAt at 0 nothing fails, as the count is
        // already 1 at the first comparison.
        return ++appends_ != failAt;
    }
    void Destroy(MenuHandle menu) override {
        // Submenus are neither marked nor logged, so one shows up in the journal only if it is
        // destroyed by a call of its own.
        alive_[Number(menu)] = false;
        j_.Add("destroy #" + std::to_string(Number(menu)));
    }
    // Bars (the menus windows show) exist until listed as gone.
    bool Exists(MenuHandle menu) override {
        // The map is keyed by window, so a bar has to be searched by value. Other handles are
        // looked up among the popups, where an unknown number counts as not existing. This query
        // is not journalled, nor is BarOf.
        for (const auto& [window, bar] : bars) {
            if (bar == menu) {
                return gone.count(menu) == 0;
            }
        }
        return alive_[Number(menu)];
    }
    void TakeOutOfBar(MenuHandle bar, MenuHandle popup) override {
        j_.Add("take #" + std::to_string(Number(popup)) + " out of #" +
               std::to_string(Number(bar)));
    }
    // A window without an entry gives a null handle, because operator[] adds an empty one.
    MenuHandle BarOf(WindowHandle window) override { return bars[window]; }

    // By default the bar has no hub popup yet and its largest id is 100.
    MenuBarScan scan{false, 100};
    int failAt = 0;
    std::map<WindowHandle, MenuHandle> bars;
    std::set<MenuHandle> gone;

private:
    Journal& j_;
    std::uintptr_t next_ = 2;
    int appends_ = 0;
    std::map<std::uintptr_t, bool> alive_;
};

class FakeSwitch final : public MainSwitchControl {
public:
    explicit FakeSwitch(Journal& j) : j_(j) {}
    bool IsOn() const override { return on; }
    // Only logs; a test that needs the other state sets `on` itself.
    void Toggle() override { j_.Add("toggle"); }
    bool on = true;

private:
    Journal& j_;
};

// Serves both interfaces, which is why the tests pass the same object twice to HubPopup.
class FakeActions final : public MenuActions, public MenuItemHandlers {
public:
    explicit FakeActions(Journal& j) : j_(j) {}
    void OpenWebSite(WindowHandle) override { j_.Add("web site"); }
    void ShowAbout(WindowHandle) override { j_.Add("about"); }
    void RunScript(const void* script) override {
        // The cast holds because the tests register null-terminated texts as handlers.
        j_.Add(std::string("script ") + static_cast<const char*>(script));
    }
    void CallFunction(const void* function, WindowHandle, std::uint32_t slot,
                      std::uint32_t* itemFlags, MenuSlot* item) override {
        j_.Add(std::string("function ") + static_cast<const char*>(function) + " slot " +
               std::to_string(slot) + " " + item->text);
        // Kept so a test can check that the pointers lead into the item table itself and not to a
        // copy.
        lastFlags = itemFlags;
        lastItem = item;
    }
    std::uint32_t* lastFlags = nullptr;
    MenuSlot* lastItem = nullptr;

private:
    Journal& j_;
};

class NoSound final : public MenuSound {
public:
    void Play(const char*) override {}
    void StopAll() override {}
};

// Scripts and functions are texts here, so the journal can name them.
constexpr char kScript[] = "S";
constexpr char kFunction[] = "F";

class HubPopupTest : public ::testing::Test {
protected:
    HubPopupTest() {
        // This title is both what the bar is scanned for and the text of the entry appended to it.
        items_.SetRootTitle("&VEXO");
        system_.bars[kWindow] = kBar;
    }

    void Build() {
        journal_.calls.clear();
        popup_.EnsureHubMenu(kBar, kTexts);
    }
    // Fits only bar #1 with its base of 101: Command(2) sends 103, the id of slot 2.
    bool Command(std::uint32_t offset) {
        journal_.calls.clear();
        return popup_.HandleMenuCommand(kWindow, kBase + offset);
    }

    // The fixed items with the bar's largest id 100.
    static constexpr std::uint32_t kBase = 101;
    inline static const HubItemTexts kTexts{"Switch", "Web", "About"};
    // Not constexpr, because a reinterpret_cast is not allowed in a constant expression.
    inline static const MenuHandle kBar = FakeMenuSystem::Menu(1);
    inline static const WindowHandle kWindow = reinterpret_cast<WindowHandle>(0x77);

    Journal journal_;
    NoSound sound_;
    MenuItemTable items_{sound_};
    FakeMenuSystem system_{journal_};
    FakeSwitch switch_{journal_};
    FakeActions actions_{journal_};
    HubPopup popup_{{items_, system_, switch_, actions_, actions_}};
};

TEST_F(HubPopupTest, WithoutClientItemsTheThreeFixedItems) {
    struct Case {
        const char* what;
        bool on;
        const char* switchItem;
    };
    const Case cases[] = {{"switch on: checked", true, "#2 0008 165 Switch"},
                          {"switch off", false, "#2 0000 165 Switch"}};
    for (const Case& c : cases) {
        // A new system for each case starts the popup numbers at #2 again, so both cases can
        // expect the same entries.
        FakeMenuSystem system(journal_);
        HubPopup popup({items_, system, switch_, actions_, actions_});
        switch_.on = c.on;
        journal_.calls.clear();
        popup.EnsureHubMenu(kBar, kTexts);
        // The base is 101, so offsets 64 to 66 give the ids 165 to 167. No separators appear, as
        // there are no client items to set apart.
        EXPECT_EQ(journal_.calls,
                  (Calls{"scan #1 &VEXO", "create #2", c.switchItem, "#2 0000 166 Web",
                         "#2 0000 167 About", "#1 0010 #2 &VEXO"}))
            << c.what;
        EXPECT_EQ(popup.CommandBase(), kBase);
    }
}

TEST_F(HubPopupTest, NoBuildWhenTheBarHasThePopupOrNoIds) {
    // In the first scan the bar already has the hub's popup, in the second it has no ids to count
    // from; either way the build ends after the scan.
    const MenuBarScan scans[] = {{true, 100}, {false, 0}};
    for (const MenuBarScan& scan : scans) {
        system_.scan = scan;
        Build();
        EXPECT_EQ(journal_.calls, (Calls{"scan #1 &VEXO"}));
        EXPECT_EQ(popup_.Popup(), nullptr);
    }
}

TEST_F(HubPopupTest, ClientItemsBetweenSeparatorsGreyedWhileTheSwitchIsOff) {
    // Root: line(1, separator), Plain(2), Always(3, stays enabled),
    // Sub(4){line(5), Inner(6)}, Empty(7, popup), Drawn(8, owner-draw).
    items_.Add(0, "line", nullptr, kMenuSeparator);
    items_.Add(0, "Plain", kFunction, kMenuChecked);
    items_.Add(0, "Always", kFunction, kItemEnabledWhenOff);
    items_.Add(0, "Sub", nullptr, kMenuPopup);
    items_.Add(4, "line", nullptr, kMenuSeparator);
    items_.Add(4, "Inner", kScript, kItemScript);
    items_.Add(0, "Empty", nullptr, kMenuPopup);
    items_.Add(0, "Drawn", kFunction, kMenuOwnerDraw | kMenuBitmap);
    switch_.on = false;
    Build();
    // Slot n gets id 101 + n, so Plain in slot 2 is 103; checked and greyed give 8 + 1 = 0009. A
    // separator that would open its list is left out, as is the popup without items. Sub itself is
    // not greyed, only Inner. Drawn loses its owner-draw and bitmap flags and goes in as text. #3
    // is filled before it is attached to #2.
    EXPECT_EQ(journal_.calls,
              (Calls{"scan #1 &VEXO", "create #2", "#2 0000 165 Switch", "#2 0800 0",
                     "#2 0009 103 Plain", "#2 0000 104 Always", "create #3", "#3 0001 107 Inner",
                     "#2 0010 #3 Sub", "#2 0001 109 Drawn", "#2 0800 0", "#2 0000 166 Web",
                     "#2 0000 167 About", "#1 0010 #2 &VEXO"}));

    // With the switch on nothing is greyed; a separator later in a list stays.
    popup_.DestroyAll();
    items_.Remove(0, "line", 0);
    // The new separator takes the freed slot 1, hence id 102 below, but goes to the end of the
    // root's list: slot numbers do not give the display order.
    items_.Add(0, "line", nullptr, kMenuSeparator);
    switch_.on = true;
    Build();
    // Guards the indexed reads below. Entry 4 is the first client item, after the scan, the
    // create, the switch item and the separator.
    ASSERT_EQ(journal_.calls.size(), 15U);
    EXPECT_EQ(journal_.calls[4], "#4 0008 103 Plain");
    EXPECT_EQ(journal_.calls[10], "#4 0800 102 line") << "the re-added separator, now last";
}

TEST_F(HubPopupTest, AFailedBuildLeavesNothingAndIsRetried) {
    items_.Add(0, "Sub", nullptr, kMenuPopup);
    items_.Add(1, "Inner", kScript, kItemScript);
    struct Case {
        const char* what;
        int failAt;
        Calls destroyed;
    };
    // The appends are: 1 switch, 2 separator, 3 Inner, 4 Sub, 5 separator, 6 Web, 7 About, 8 the
    // bar. When 3 or 4 fails, #3 is not yet part of #2 and needs a destroy of its own. At 8 it is
    // attached, so the destroy of #2 is expected to cover it.
    const Case cases[] = {
        {"the switch item", 1, {"destroy #2"}},
        {"inside the submenu", 3, {"destroy #3", "destroy #2"}},
        {"the submenu into the popup", 4, {"destroy #3", "destroy #2"}},
        {"the popup into the bar", 8, {"destroy #2"}},
    };
    for (const Case& c : cases) {
        FakeMenuSystem system(journal_);
        system.failAt = c.failAt;
        HubPopup popup({items_, system, switch_, actions_, actions_});
        journal_.calls.clear();
        popup.EnsureHubMenu(kBar, kTexts);
        Calls destroyed;
        for (const std::string& call : journal_.calls) {
            if (call.rfind("destroy", 0) == 0) {
                destroyed.push_back(call);
            }
        }
        EXPECT_EQ(destroyed, c.destroyed) << c.what;
        EXPECT_EQ(popup.Popup(), nullptr) << c.what;
        EXPECT_FALSE(popup.HandleMenuCommand(kWindow, kBase + kMainSwitchCommand)) << c.what;

        popup.EnsureHubMenu(kBar, kTexts);  // the next repaint
        EXPECT_NE(popup.Popup(), nullptr) << c.what;
    }
}

TEST_F(HubPopupTest, TheHubsOwnCommands) {
    EXPECT_FALSE(Command(kMainSwitchCommand)) << "no popup yet";
    Build();
    struct Case {
        std::uint32_t offset;
        bool handled;
        Calls calls;
    };
    // An offset inside the hub's range counts as handled even if no item is there. Offset 67 lies
    // past the last hub command and is left to the window.
    const Case cases[] = {
        {kMainSwitchCommand, true, {"toggle"}},
        {kWebSiteCommand, true, {"web site"}},
        {kAboutCommand, true, {"about"}},
        {kAboutCommand + 1, false, {}},
        {0, true, {}},  // the root's slot: nothing
        {5, true, {}},  // a free slot
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Command(c.offset), c.handled) << c.offset;
        EXPECT_EQ(journal_.calls, c.calls) << c.offset;
    }
    journal_.calls.clear();
    // Id 100 is the largest one the bar had before the build, so it is not the hub's to handle.
    EXPECT_FALSE(popup_.HandleMenuCommand(kWindow, kBase - 1));
}

TEST_F(HubPopupTest, ClientItemsRunTheirScriptOrFunction) {
    items_.Add(0, "One", kFunction, 0);
    items_.Add(0, "Two", kScript, kItemScript);
    items_.Add(0, "Three", kFunction, 0);
    items_.Add(0, "Silent", nullptr, 0);
    Build();
    EXPECT_TRUE(Command(2));
    EXPECT_EQ(journal_.calls, (Calls{"script S"}));
    EXPECT_TRUE(Command(4));
    EXPECT_TRUE(journal_.calls.empty()) << "no handler";

    // Item 3 still works after 1 and 2 are gone, with its own flags and slot.
    items_.Remove(0, "One", 0);
    items_.Remove(0, "Two", 0);
    // Removing items does not renumber the rest: Three keeps slot 3 and id 104, which the popup
    // already shows.
    EXPECT_TRUE(Command(3));
    EXPECT_EQ(journal_.calls, (Calls{"function F slot 3 Three"}));
    EXPECT_EQ(actions_.lastItem, &items_.Slot(3));
    EXPECT_EQ(actions_.lastFlags, &items_.Slot(3).itemFlags);
}

TEST_F(HubPopupTest, ACommandForAFreedSlotRunsNothing) {
    items_.Add(0, "One", kFunction, 0);
    Build();
    items_.Remove(0, "One", 0);
    // The id lies in the hub's range, so it is reported as handled although nothing runs.
    EXPECT_TRUE(Command(1));
    EXPECT_TRUE(journal_.calls.empty()) << "removed";

    // The popup still shows "One" at slot 1; the slot now holds another item.
    items_.Add(0, "Other", kScript, kItemScript);
    // Matching by slot number alone would run Other's script here: it sits in slot 1, and 101 + 1
    // = 102 is the id shown for One.
    EXPECT_TRUE(Command(1));
    EXPECT_TRUE(journal_.calls.empty()) << "not the item the popup shows";
    items_.Add(0, "Later", kScript, kItemScript);
    EXPECT_TRUE(Command(2));
    EXPECT_TRUE(journal_.calls.empty()) << "added after the build: not in the popup";

    // A popup built now shows them, and runs them.
    system_.scan = {false, 100};
    popup_.DestroyAll();
    Build();
    EXPECT_TRUE(Command(1));
    EXPECT_EQ(journal_.calls, (Calls{"script S"}));
}

TEST_F(HubPopupTest, EachBarKeepsItsBaseUntilDestroyed) {
    Build();
    const WindowHandle otherWindow = reinterpret_cast<WindowHandle>(0x78);
    const MenuHandle otherBar = FakeMenuSystem::Menu(9);
    system_.bars[otherWindow] = otherBar;
    system_.scan = {false, 500};
    popup_.EnsureHubMenu(otherBar, kTexts);
    EXPECT_EQ(popup_.CommandBase(), 501U);

    journal_.calls.clear();
    EXPECT_TRUE(popup_.HandleMenuCommand(kWindow, kBase + kAboutCommand));
    EXPECT_TRUE(popup_.HandleMenuCommand(otherWindow, 501 + kAboutCommand));
    // Id 167 is the about item in the first window, but here it lies below the base of 501.
    EXPECT_FALSE(popup_.HandleMenuCommand(otherWindow, kBase + kAboutCommand));
    EXPECT_EQ(journal_.calls, (Calls{"about", "about"}));

    system_.gone.insert(kBar);  // bar #1 is gone; its popup is destroyed on its own
    journal_.calls.clear();
    popup_.DestroyAll();
    // A popup in a living bar is taken out before it is destroyed, so the bar keeps no entry for a
    // dead menu. For #2 there is no bar left to take it out of.
    EXPECT_EQ(journal_.calls, (Calls{"destroy #2", "take #3 out of #9", "destroy #3"}));
    // The window still reports bar #1, yet id 167 is refused: the base is forgotten along with the
    // popup.
    EXPECT_FALSE(popup_.HandleMenuCommand(kWindow, kBase + kAboutCommand));
}

}  // namespace
}  // namespace aerolane::nexus
