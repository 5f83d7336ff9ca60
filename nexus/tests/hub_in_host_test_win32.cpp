// Nexus.dll inside the stand-in simulator host: start-up with and without its
// settings file, the main-window hook, the main switch, shut-down, and the
// host-variable and position services called through the Linkage record.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "simhost/sim_host.h"
#include "siminterface/host_services.h"
#include "siminterface/nexus_services.h"

namespace {

namespace fs = std::filesystem;
namespace sim = aerolane::sim;
namespace ns = aerolane::sim::nexus_services;
using aerolane::PositionRecord;

// Positions are 64-bit with the whole units in the upper half, so 100 * kUnit moves a coordinate
// by 100 units and leaves the fraction alone.
constexpr std::int64_t kUnit = std::int64_t{1} << 32;
constexpr sim::EventHandler kNone = nullptr;

std::string ModuleBesideTest() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return (fs::path(std::string(path, n)).parent_path() / "Nexus.dll").string();
}

// Binary mode keeps the line ends as they are in the file, so comparisons are byte for byte. A
// file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A 2 x 2 24-bit device-independent bitmap file; with a 12-byte core header
// instead of the 40-byte one when `coreHeader`; `pixels` bytes of pixel data
// (the picture needs 16).
std::string BitmapFile(bool coreHeader, std::uint32_t pixels = 16) {
    std::string bytes;
    auto put = [&bytes](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    const std::uint32_t header = coreHeader ? 12 : 40;
    // The file header takes 2 + 4 + 4 + 4 = 14 bytes and ends with the offset of the pixels. With
    // the 40-byte header and 16 bytes of pixels the file has 14 + 40 + 16 = 70 bytes.
    bytes += "BM";
    put(14 + header + pixels, 4);
    put(0, 4);
    put(14 + header, 4);
    put(header, 4);
    if (coreHeader) {
        put(2, 2), put(2, 2), put(1, 2), put(24, 2);
    } else {
        put(2, 4), put(2, 4), put(1, 2), put(24, 2), put(0, 4), put(16, 4);
        put(0, 4), put(0, 4), put(0, 4), put(0, 4);
    }
    // A row of two 3-byte pixels is 6 bytes, padded to 8, so two rows need 16. With 15 the last
    // row is cut short while the file size in the header still matches the file.
    bytes.append(pixels, '\x40');
    return bytes;
}

// One menu entry as read back from the real menu. For an entry that opens a submenu, GetMenuItemID
// gives -1, so id means nothing there.
struct MenuItem {
    std::string text;
    UINT id;
    bool checked;
    bool greyed = false;
    bool separator = false;
    bool popup = false;
};

// A client's item function, called through the hub's window procedure.
struct ItemCall {
    HWND window;
    std::uint32_t slot;
    std::uint32_t* flags;
    const void* item;
};
// The item function has no argument of the test's own, so its calls go into a global list. It
// outlasts a test, which is why a test clears it before it counts calls.
std::vector<ItemCall> gItemCalls;
std::int32_t SIMCALL OnItem(HWND window, std::uint32_t slot, std::uint32_t* flags,
                            const void* item) {
    // The pointers are kept, not what they point to: read them before the item is changed or
    // removed.
    gItemCalls.push_back({window, slot, flags, item});
    return 0;
}

using AddMenuItemFn = std::uint32_t(SIMCALL*)(std::uint32_t, const char*, const void*,
                                              std::uint32_t);
using ChangeMenuItemFn = std::uint32_t(SIMCALL*)(std::uint32_t, const char*, const char*,
                                                 const void*, std::uint32_t, void*);
using RemoveMenuItemFn = std::int32_t(SIMCALL*)(std::uint32_t, const char*, std::uint32_t);

// Runs the DLL in a host on a folder of its own. A test writes the files it needs, calls Start,
// drives the hub through its services and window messages, and checks what the host recorded.
// StopHost and Start can be repeated within one test, so a table of cases can have a fresh host
// for each row.
class HubInHost : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("nexus-host-" + std::to_string(GetCurrentProcessId()) +
                                         "-" + std::to_string(GetTickCount()));
        fs::create_directories(folder_ / "ORB");
    }
    void TearDown() override {
        StopHost();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Ends the run; the hub must pass the host's checks (stack, unserved
    // slots, what is left at deinit).
    void StopHost() {
        if (host_ != nullptr) {
            host_->Deinit();
            for (const aerolane::simhost::HostFailure& f : host_->Failures()) {
                ADD_FAILURE() << "host check failed: " << f.text;
            }
        }
        host_.reset();
    }

    fs::path SettingsFile() const { return folder_ / "ORB" / "_ORB.INI"; }
    // Replaces the whole file. The hub takes its switch from it at start-up, so write it before
    // Start.
    void WriteSettings(const std::string& text) const {
        std::ofstream(SettingsFile(), std::ios::binary) << text;
    }

    // beforeInit: what the simulator does between loading and init.
    void Start(void (*beforeInit)(aerolane::simhost::Host&) = nullptr) {
        aerolane::simhost::HostOptions options;
        options.showWindow = false;
        host_ = std::make_unique<aerolane::simhost::Host>(folder_, options);
        // The stack bytes of the services the tests call, as other modules
        // push them: calls through the host then check the hub pops them.
        constexpr std::uint32_t kNo = aerolane::simhost::Host::kNotChecked;
        // Four bytes for each parameter: ChangeMenuItemFn has six, hence 24. An entry has to
        // follow its function type when that changes.
        std::vector<std::uint32_t> bytes(ns::kCount, kNo);
        bytes[ns::kAddMenuItem] = 16;
        bytes[ns::kChangeMenuItem] = 24;
        bytes[ns::kRemoveMenuItem] = 12;
        bytes[ns::kSelectHostObjectByName] = 12;
        bytes[ns::kPlaySoundByName] = 4;
        bytes[ns::kReadHostVariable] = 4;
        bytes[ns::kWriteHostVariable] = 8;
        bytes[ns::kOffsetPosition] = 24;
        bytes[ns::kOffsetFromUser] = 20;
        bytes[ns::kNoOperation] = 4;
        bytes[ns::kAddSceneObject] = 4;
        bytes[ns::kSetObjectVar32] = 12;
        bytes[ns::kRemoveSceneObject] = 4;
        bytes[ns::kSetObjectVar16] = 12;
        bytes[ns::kGetObjectVar16] = 8;
        bytes[ns::kRunScript] = 4;
        bytes[ns::kStartThread] = 12;
        bytes[ns::kWakeThread] = 8;
        bytes[ns::kStopThread] = 4;
        host_->DeclareServices(sim::kModuleNexus, bytes);
        ASSERT_TRUE(host_->LoadModule(ModuleBesideTest()));
        // Runs while the DLL is loaded but its init has not yet hooked the window, the moment at
        // which another add-on can hook first.
        if (beforeInit != nullptr) {
            beforeInit(*host_);
        }
        ASSERT_TRUE(host_->Init());
        linkage_ = host_->ModuleRecord(sim::kModuleNexus);
        ASSERT_NE(linkage_, nullptr);
    }

    template <typename Fn>
    Fn Service(std::size_t k) const {
        return sim::HostService<Fn>(linkage_, k);
    }

    // The frame repaints: the hub makes sure its popup is in the bar.
    void RepaintFrame() { host_->SendToMainWindow(WM_NCPAINT, 1, 0); }

    // Looks in the bar now shown; without a repaint first it may find nothing.
    std::optional<HMENU> HubPopup() const { return HubPopupIn(host_->MenuBar()); }
    static std::optional<HMENU> HubPopupIn(HMENU bar) {
        for (int i = 0; i < GetMenuItemCount(bar); ++i) {
            char title[32] = {};
            GetMenuStringA(bar, static_cast<UINT>(i), title, sizeof title, MF_BYPOSITION);
            if (std::string(title) == "&VEXO" && GetSubMenu(bar, i) != nullptr) {
                return GetSubMenu(bar, i);
            }
        }
        return std::nullopt;
    }

    static std::vector<MenuItem> Items(HMENU popup) {
        std::vector<MenuItem> items;
        for (int i = 0; i < GetMenuItemCount(popup); ++i) {
            char text[64] = {};
            GetMenuStringA(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            const UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
            items.push_back({text, GetMenuItemID(popup, i), (state & MF_CHECKED) != 0,
                             (state & MF_GRAYED) != 0, (state & MF_SEPARATOR) != 0,
                             GetSubMenu(popup, i) != nullptr});
        }
        return items;
    }

    // The hub builds its popup on a repaint but does not rebuild one that is there, so the check
    // mark is the one from the time the popup was built, which may differ from the switch as it is
    // now.
    bool MainSwitchChecked() {
        RepaintFrame();
        const auto popup = HubPopup();
        return popup && !Items(*popup).empty() && Items(*popup)[0].checked;
    }

    UINT MainSwitchCommand() {
        RepaintFrame();
        const auto popup = HubPopup();
        return popup ? GetMenuItemID(*popup, 0) : 0;
    }

    // Covers the four events listed here, so 0 says nothing about handlers for other events.
    std::size_t AttachedHandlers() const {
        std::size_t n = 0;
        for (std::uint32_t event :
             {sim::kEventFrame, sim::kEventTimer, sim::kEventPeriodic, sim::kEventSceneDraw}) {
            n += host_->HandlerCount(event);
        }
        return n;
    }

    fs::path folder_;
    std::unique_ptr<aerolane::simhost::Host> host_;
    const void* linkage_ = nullptr;
};

TEST_F(HubInHost, StartsWithoutSettingsFileAndBuildsItsPopup) {
    Start();
    EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host_->MainWindow(), GWLP_WNDPROC)),
              host_->OriginalWindowProc());
    EXPECT_EQ(AttachedHandlers(), 0U) << "no clients, no handlers";
    EXPECT_FALSE(HubPopup()) << "the popup waits for the frame to repaint";

    RepaintFrame();
    const auto popup = HubPopup();
    ASSERT_TRUE(popup);
    // Commands count from one past the bar's largest id.
    const UINT base = aerolane::simhost::kMenuHelpAbout + 1;
    // Client items use base plus their slot number, and the hub's own three items have base + 64,
    // 65 and 66.
    const std::vector<MenuItem> items = Items(*popup);
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0].text, "Livescape");
    EXPECT_EQ(items[0].id, base + 64);
    EXPECT_FALSE(items[0].checked);
    EXPECT_EQ(items[1].text, "VEXO &Web Site...");
    EXPECT_EQ(items[1].id, base + 65);
    EXPECT_EQ(items[2].text, "&About Livescape...");
    EXPECT_EQ(items[2].id, base + 66);

    // A second repaint finds the popup and adds no other.
    const int count = GetMenuItemCount(host_->MenuBar());
    RepaintFrame();
    EXPECT_EQ(GetMenuItemCount(host_->MenuBar()), count);
    EXPECT_FALSE(fs::exists(SettingsFile())) << "reading the settings creates nothing";
}

// Client items through services 0-2: the popup built on the next frame
// repaint shows them, and their commands reach the hub through its window
// procedure.
TEST_F(HubInHost, ClientItemsInTheRealMenuBar) {
    Start();
    auto add = Service<AddMenuItemFn>(ns::kAddMenuItem);
    auto change = Service<ChangeMenuItemFn>(ns::kChangeMenuItem);
    auto remove = Service<RemoveMenuItemFn>(ns::kRemoveMenuItem);
    ASSERT_NE(add, nullptr);
    ASSERT_NE(change, nullptr);
    ASSERT_NE(remove, nullptr);
    const void* item = reinterpret_cast<const void*>(&OnItem);
    // Slots are numbered from 1 in the order of adding, and submenu entries draw on the same
    // numbers: the leading separator gets 1, the popup 5 and the item inside it 6.
    ASSERT_EQ(add(0, "---", nullptr, MF_SEPARATOR), 1U);
    ASSERT_EQ(add(0, "One", item, 0), 2U);
    ASSERT_EQ(add(0, "Two", item, 0x20000), 3U);
    ASSERT_EQ(add(0, "Three", item, 0), 4U);
    const std::uint32_t sub = add(0, "Airports", nullptr, MF_POPUP);
    ASSERT_EQ(sub, 5U);
    ASSERT_EQ(add(sub, "Inner", item, 0), 6U);
    // A text that is already in that menu adds nothing: the call gives the old slot with 0x10000
    // set, here 0x10002.
    EXPECT_EQ(add(0, "One", nullptr, 0), 2U | 0x10000U) << "an existing text";
    // The service fills in the item's former state, so the buffer must hold three words; the flags
    // are the third.
    std::uint32_t before[3] = {};
    EXPECT_EQ(change(0, "Three", "Three", item, 0x40000, before), 4U);
    EXPECT_EQ(before[2], 0U) << "the old flags";

    RepaintFrame();
    const auto popup = HubPopup();
    ASSERT_TRUE(popup);
    const UINT base = aerolane::simhost::kMenuHelpAbout + 1;
    const std::vector<MenuItem> items = Items(*popup);
    // Nine entries: the main switch, a separator, One, Two, Three, Airports, a second separator,
    // the web site and the about item. Inner is inside Airports, and the client's leading
    // separator adds no entry.
    ASSERT_EQ(items.size(), 9U);
    EXPECT_EQ(items[0].id, base + 64);
    EXPECT_TRUE(items[1].separator) << "the hub's, not the client's leading one";
    // With the main switch off, an item is greyed unless its flags hold 0x20000: Two has it, while
    // One has 0 and Three 0x40000.
    const struct {
        const char* text;
        UINT slot;
        bool greyed;
    } expected[] = {{"One", 2, true}, {"Two", 3, false}, {"Three", 4, true}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(items[2 + i].text, expected[i].text);
        EXPECT_EQ(items[2 + i].id, base + expected[i].slot);
        EXPECT_EQ(items[2 + i].greyed, expected[i].greyed) << expected[i].text << ": switch off";
    }
    EXPECT_EQ(items[5].text, "Airports");
    EXPECT_TRUE(items[5].popup);
    EXPECT_FALSE(items[5].greyed) << "popups are never greyed";
    EXPECT_TRUE(items[6].separator);
    EXPECT_EQ(items[7].id, base + 65);
    EXPECT_EQ(items[8].id, base + 66);

    // Items 1 and 2 (slots 2, 3) go; item 3's command still arrives. A
    // greyed item is not chosen by a user, but its command works all the same.
    EXPECT_EQ(remove(0, "One", 0), 1);
    // With a null text the slot number picks the item; with a text the name does.
    EXPECT_EQ(remove(0, nullptr, 3), 1);
    EXPECT_EQ(remove(0, "One", 0), 0) << "gone";
    gItemCalls.clear();
    host_->ClearReceivedMessages();
    EXPECT_EQ(host_->SendToMainWindow(WM_COMMAND, base + 4, 0), 0);
    ASSERT_EQ(gItemCalls.size(), 1U);
    EXPECT_EQ(gItemCalls[0].window, host_->MainWindow());
    EXPECT_EQ(gItemCalls[0].slot, 4U);
    ASSERT_NE(gItemCalls[0].flags, nullptr);
    EXPECT_EQ(*gItemCalls[0].flags, 0x40000U);
    EXPECT_STREQ(*static_cast<const char* const*>(gItemCalls[0].item), "Three")
        << "the slot starts with its text";

    // The freed slot's command is the hub's, and runs nothing.
    EXPECT_EQ(host_->SendToMainWindow(WM_COMMAND, base + 2, 0), 0);
    EXPECT_EQ(gItemCalls.size(), 1U);
    EXPECT_TRUE(host_->ReceivedMessages(WM_COMMAND).empty());

    // Removing the popup frees its subtree: the lowest slots are taken again.
    EXPECT_EQ(remove(0, "Airports", 0), 1);
    // Slot 1 still holds the separator and 4 holds Three, so the free ones are 2, 3, 5 and 6,
    // given out from the lowest.
    EXPECT_EQ(add(0, "A", item, 0), 2U);
    EXPECT_EQ(add(0, "B", item, 0), 3U);
    EXPECT_EQ(add(0, "C", item, 0), 5U);
    EXPECT_EQ(add(0, "D", item, 0), 6U);
}

TEST_F(HubInHost, AboutShowsTheVersionText) {
    Start();
    RepaintFrame();
    const auto popup = HubPopup();
    ASSERT_TRUE(popup);
    // The box is modal and opens inside the SendToMainWindow below, so its answer has to wait in
    // the queue beforehand.
    host_->QueueDialogAnswer(IDOK);
    EXPECT_EQ(host_->SendToMainWindow(WM_COMMAND, Items(*popup)[2].id, 0), 0);
    ASSERT_EQ(host_->Dialogs().size(), 1U);
    const aerolane::simhost::DialogRecord& box = host_->Dialogs()[0];
    EXPECT_EQ(box.title, "VEXO Livescape Manager");
    bool version = false;
    for (const aerolane::simhost::DialogControl& control : box.controls) {
        version = version || control.text.find("Version 2.0.1") != std::string::npos;
    }
    EXPECT_TRUE(version);
}

TEST_F(HubInHost, PopupIsRebuiltWhenTheBarLosesIt) {
    Start();
    const UINT command = MainSwitchCommand();
    ASSERT_NE(command, 0U);
    host_->SendToMainWindow(WM_COMMAND, command, 0);  // on
    EXPECT_FALSE(Items(*HubPopup())[0].checked) << "an existing popup is not rebuilt";

    // The simulator rebuilds its bar without the hub's popup.
    HMENU bar = host_->MenuBar();
    const int last = GetMenuItemCount(bar) - 1;
    ASSERT_EQ(GetSubMenu(bar, last), *HubPopup());
    // Unlike DeleteMenu, RemoveMenu takes the submenu out of the bar without destroying it, so the
    // hub's handle stays valid.
    RemoveMenu(bar, static_cast<UINT>(last), MF_BYPOSITION);
    ASSERT_FALSE(HubPopup());

    EXPECT_TRUE(MainSwitchChecked()) << "the new popup shows the switch as it is now";
    EXPECT_EQ(MainSwitchCommand(), command) << "same bar, same base";
}

TEST_F(HubInHost, EveryBarKeepsAWorkingPopupUntilDeinit) {
    Start();
    const UINT firstCommand = MainSwitchCommand();
    ASSERT_NE(firstCommand, 0U);

    // The simulator shows its other bar, then the first one again.
    host_->ShowOtherMenuBar();
    RepaintFrame();
    const auto other = HubPopupIn(host_->OtherMenuBar());
    ASSERT_TRUE(other);
    // The base comes from the largest id of each bar, so the same item has another command id
    // here. Both popups exist side by side, and both must stay alive.
    EXPECT_EQ(Items(*other)[0].id, aerolane::simhost::kMenuOtherWorldGo + 1 + 64)
        << "the other bar's ids";
    host_->ShowFirstMenuBar();
    RepaintFrame();

    const auto first = HubPopup();
    ASSERT_TRUE(first);
    EXPECT_TRUE(IsMenu(*first)) << "the first bar's popup is still alive";
    ASSERT_EQ(Items(*first).size(), 3U);
    EXPECT_EQ(Items(*first)[0].id, firstCommand);
    host_->ClearReceivedMessages();
    EXPECT_EQ(host_->SendToMainWindow(WM_COMMAND, firstCommand, 0), 0);
    EXPECT_TRUE(host_->ReceivedMessages(WM_COMMAND).empty()) << "the first bar's command is ours";
    EXPECT_NE(ReadText(SettingsFile()).find("MainSwitch=1"), std::string::npos);

    const int firstCount = GetMenuItemCount(host_->MenuBar());
    const int otherCount = GetMenuItemCount(host_->OtherMenuBar());
    host_->Deinit();
    EXPECT_EQ(GetMenuItemCount(host_->MenuBar()), firstCount - 1);
    EXPECT_EQ(GetMenuItemCount(host_->OtherMenuBar()), otherCount - 1);
    EXPECT_FALSE(IsMenu(*first));
    EXPECT_FALSE(IsMenu(*other));
}

TEST_F(HubInHost, SecondInitKeepsTheOneHook) {
    Start();
    const UINT command = MainSwitchCommand();
    const LONG_PTR hooked = GetWindowLongPtrA(host_->MainWindow(), GWLP_WNDPROC);
    // If init hooked again, the hub could take its own procedure for the one to pass messages to
    // and call itself without end.
    ASSERT_TRUE(host_->InitModuleAgain("Nexus"));
    EXPECT_EQ(GetWindowLongPtrA(host_->MainWindow(), GWLP_WNDPROC), hooked);

    host_->ClearReceivedMessages();
    // A command of the simulator's must arrive there once; the hub's own command after it must not
    // raise the count.
    EXPECT_EQ(host_->SendToMainWindow(WM_COMMAND, aerolane::simhost::kMenuOptionsSound, 0), 0);
    EXPECT_EQ(host_->ReceivedMessages(WM_COMMAND).size(), 1U);
    EXPECT_EQ(host_->SendToMainWindow(WM_COMMAND, command, 0), 0);
    EXPECT_EQ(host_->ReceivedMessages(WM_COMMAND).size(), 1U) << "still the hub's command";

    host_->Deinit();
    EXPECT_FALSE(host_->HookLeftAtDeinit());
}

// Another add-on subclasses the main window before or after the hub and
// unwinds its hook the naive way; the simulator's procedure keeps getting
// every message and deinit leaves the window as the simulator made it.
TEST_F(HubInHost, ForeignSubclassUnwoundInEitherOrder) {
    struct Case {
        const char* what;
        bool foreignFirst;
    };
    const Case cases[] = {{"foreign before the hub", true}, {"foreign after the hub", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.foreignFirst) {
            Start([](aerolane::simhost::Host& host) { ASSERT_TRUE(host.AddForeignSubclass()); });
        } else {
            Start();
            ASSERT_TRUE(host_->AddForeignSubclass());
        }
        RepaintFrame();
        // The add-on writes back the procedure it found when it hooked. In the first case that is
        // the simulator's, which drops the hub's later hook from the window; in the second it is
        // the hub's.
        ASSERT_TRUE(host_->RemoveForeignSubclass());

        host_->ClearReceivedMessages();
        host_->SendToMainWindow(WM_COMMAND, aerolane::simhost::kMenuOptionsSound, 0);
        host_->SendToMainWindow(WM_NCPAINT, 1, 0);
        // Exactly one: 0 would mean a lost message, 2 a message passed on twice.
        EXPECT_EQ(host_->ReceivedMessages(WM_COMMAND).size(), 1U);
        EXPECT_EQ(host_->ReceivedMessages(WM_NCPAINT).size(), 1U);

        host_->Deinit();
        EXPECT_FALSE(host_->HookLeftAtDeinit());
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host_->MainWindow(), GWLP_WNDPROC)),
                  host_->OriginalWindowProc());
        // The host's checks for each case, not only for the last one TearDown sees.
        StopHost();
    }
}

// Another add-on hooks over the hub and is still on top when the simulator
// unloads Nexus: the hub cannot leave the chain, so its procedure must stay
// callable, and every message must still reach the simulator.
TEST_F(HubInHost, ForeignSubclassOnTopOutlivesTheUnloadedModule) {
    Start();
    ASSERT_TRUE(host_->AddForeignSubclass());
    // The unload service is called with the address of a variable that holds the module's record
    // pointer, not with the pointer itself.
    auto slot = reinterpret_cast<std::uintptr_t>(linkage_);
    sim::HostService<sim::UnloadModuleFn>(host_->ModuleRecord(sim::kModuleCore),
                                          sim::kUnloadModule)(&slot);
    ASSERT_TRUE(host_->Modules().empty()) << "Nexus.dll unloaded";

    host_->ClearReceivedMessages();
    // These messages go through the add-on into the hub's procedure; if its code were gone from
    // memory, they would crash here.
    host_->SendToMainWindow(WM_COMMAND, aerolane::simhost::kMenuOptionsSound, 0);
    host_->SendToMainWindow(WM_NCPAINT, 1, 0);
    EXPECT_EQ(host_->ReceivedMessages(WM_COMMAND).size(), 1U);
    EXPECT_EQ(host_->ReceivedMessages(WM_NCPAINT).size(), 1U);

    // Unwound, the add-on puts the hub's procedure back; the next message
    // takes the hub out of the chain.
    ASSERT_TRUE(host_->RemoveForeignSubclass());
    host_->SendToMainWindow(WM_NCPAINT, 1, 0);
    EXPECT_EQ(host_->ReceivedMessages(WM_NCPAINT).size(), 2U);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host_->MainWindow(), GWLP_WNDPROC)),
              host_->OriginalWindowProc());
}

TEST_F(HubInHost, MainSwitchFromTheSettingsFile) {
    struct Case {
        const char* what;
        const char* text;
        bool on;
    };
    // Just the key under [General] counts, and 5 turns the switch on as well as 1 does.
    const Case cases[] = {
        {"no [General]", "[CollisionCheck]\r\nMainSwitch=1\r\n", false},
        {"0 is off", "[General]\r\nMainSwitch=0\r\n", false},
        {"5 is on", "[General]\r\nMainSwitch=5\r\n", true},
    };
    for (const Case& c : cases) {
        WriteSettings(c.text);
        Start();
        EXPECT_EQ(MainSwitchChecked(), c.on) << c.what;
        StopHost();
    }
}

TEST_F(HubInHost, OtherMessagesReachTheSimulatorUnchanged) {
    Start();
    const UINT hubCommand = MainSwitchCommand();
    ASSERT_NE(hubCommand, 0U);
    host_->ClearReceivedMessages();

    // The hub answers this message itself with 1, and the simulator does not see it, as checked
    // below.
    EXPECT_EQ(host_->SendToMainWindow(WM_COPYDATA, 0, 0), 1);
    EXPECT_EQ(host_->SendToMainWindow(WM_COMMAND, aerolane::simhost::kMenuOptionsSound, 0), 0);
    // The whole first parameter decides: an accelerator's (high word 1) is not the hub's.
    EXPECT_EQ(host_->SendToMainWindow(WM_COMMAND, MAKEWPARAM(hubCommand, 1), 0), 0);
    EXPECT_EQ(host_->SendToMainWindow(WM_COMMAND, hubCommand + 1, 0), 0);  // web site: taken

    // Of the three commands sent, the simulator gets the sound command and the accelerator's, in
    // that order; hubCommand + 1 stays with the hub.
    const std::vector<aerolane::simhost::WindowMessage> commands =
        host_->ReceivedMessages(WM_COMMAND);
    ASSERT_EQ(commands.size(), 2U);
    EXPECT_EQ(commands[0].wParam, WPARAM{aerolane::simhost::kMenuOptionsSound});
    EXPECT_EQ(commands[1].wParam, MAKEWPARAM(hubCommand, 1));
    EXPECT_TRUE(host_->ReceivedMessages(WM_COPYDATA).empty());
    RepaintFrame();
    EXPECT_FALSE(host_->ReceivedMessages(WM_NCPAINT).empty()) << "repaint is passed on";
}

TEST_F(HubInHost, TogglingWritesOnlyTheMainSwitch) {
    // The key MainSwitch stands in two sections, so a search by name alone could change the wrong
    // one; the comment, the other keys and the line ends must come through unchanged.
    const std::string before =
        "; hub settings\r\n[General]\r\nMainSwitch=1\r\nWebSite=x\r\n"
        "[CollisionCheck]\r\nMainSwitch=2\r\nRadius=200\r\n";
    WriteSettings(before);
    Start();
    const UINT command = MainSwitchCommand();
    ASSERT_NE(command, 0U);
    host_->ClearReceivedMessages();

    EXPECT_EQ(host_->SendToMainWindow(WM_COMMAND, command, 0), 0);
    std::string off = before;
    // find gives the first match, the one under [General], and 12 is the length of MainSwitch=1.
    off.replace(off.find("MainSwitch=1"), 12, "MainSwitch=0");
    EXPECT_EQ(ReadText(SettingsFile()), off);

    EXPECT_EQ(host_->SendToMainWindow(WM_COMMAND, command, 0), 0);
    EXPECT_EQ(ReadText(SettingsFile()), before);

    EXPECT_TRUE(host_->ReceivedMessages(WM_COMMAND).empty()) << "the hub's command stays with it";
    // No Menu.WAV is written here, so the test counts attempts to load it, not sounds played.
    std::size_t menuSounds = 0;
    for (const aerolane::simhost::SoundCall& s : host_->Sounds()) {
        if (s.op == aerolane::simhost::SoundCall::Op::kLoad && s.name == "ORB\\Menu") {
            ++menuSounds;
        }
    }
    EXPECT_GE(menuSounds, 1U) << "each toggle asks for the menu sound";
}

TEST_F(HubInHost, MenuSoundPlaysAndEndsThroughTheHost) {
    std::ofstream(folder_ / "ORB" / "Menu.WAV", std::ios::binary) << "RIFF";
    Start();
    const UINT command = MainSwitchCommand();
    ASSERT_NE(command, 0U);
    host_->SendToMainWindow(WM_COMMAND, command, 0);
    host_->SendToMainWindow(WM_COMMAND, command, 0);  // waits for the first
    EXPECT_EQ(host_->SoundsPlaying(), 1U);
    host_->StepFrames(60);
    EXPECT_EQ(host_->SoundsPlaying(), 0U);
    std::size_t starts = 0;
    std::size_t frees = 0;
    for (const aerolane::simhost::SoundCall& s : host_->Sounds()) {
        starts += s.op == aerolane::simhost::SoundCall::Op::kStart ? 1 : 0;
        frees += s.op == aerolane::simhost::SoundCall::Op::kFree ? 1 : 0;
    }
    EXPECT_EQ(starts, 2U);
    EXPECT_EQ(frees, 2U);

    // A sound still playing at shut-down is freed, so its end never calls
    // into the unloaded module.
    host_->SendToMainWindow(WM_COMMAND, command, 0);
    EXPECT_EQ(host_->SoundsPlaying(), 1U);
    host_->Deinit();
    EXPECT_EQ(host_->SoundsPlaying(), 0U);
    // Runs the host on past the sound's normal end, where a callback left behind would reach into
    // the hub.
    host_->StepFrames(60);
}

TEST_F(HubInHost, DeinitUndoesStartUp) {
    Start();
    RepaintFrame();
    ASSERT_TRUE(HubPopup());
    // Counted before Deinit, so that the 0 below shows blocks given back and not a cache that was
    // empty all along.
    EXPECT_GE(host_->RecordListBlocks(), 1U) << "the picture cache's first entry";

    host_->Deinit();
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host_->MainWindow(), GWLP_WNDPROC)),
              host_->OriginalWindowProc());
    EXPECT_EQ(AttachedHandlers(), 0U);
    EXPECT_FALSE(HubPopup()) << "the popup is taken out of the bar and destroyed";
    EXPECT_EQ(host_->RecordListBlocks(), 0U) << "pictures released, cache freed";
}

TEST_F(HubInHost, DefaultPictureFromTheBannerFile) {
    struct Case {
        const char* what;
        // Three states: no value writes no file, false writes the 40-byte header and true the
        // 12-byte one. The if below tests whether there is a value, not what it is.
        std::optional<bool> coreHeader;  // none: no file
        std::uint32_t pixels;
        std::size_t cacheBlocks;  // the cache holds an entry or is empty
    };
    // A missing file still gives one cache entry, while a file that is there but unusable gives
    // none; init goes on in each case.
    const Case cases[] = {
        {"no file: the UNKNOWN entry", std::nullopt, 16, 1},
        {"a bitmap file", false, 16, 1},
        {"a 12-byte header is no default picture", true, 16, 0},
        {"pixels cut short are no default picture", false, 15, 0},
    };
    for (const Case& c : cases) {
        const fs::path banner = folder_ / "ORB" / "Banner.SUR";
        fs::remove(banner);
        if (c.coreHeader) {
            std::ofstream(banner, std::ios::binary) << BitmapFile(*c.coreHeader, c.pixels);
        }
        Start();
        RepaintFrame();
        EXPECT_TRUE(HubPopup()) << c.what << ": init went on";
        EXPECT_EQ(host_->RecordListBlocks(), c.cacheBlocks) << c.what;
        // StopHost calls Deinit once more, so the host must allow a second call.
        host_->Deinit();
        EXPECT_EQ(host_->RecordListBlocks(), 0U) << c.what;
        StopHost();
    }
}

TEST_F(HubInHost, HostVariables) {
    Start();
    using Read = std::uint32_t(SIMCALL*)(std::uint32_t);
    using Write = std::int32_t(SIMCALL*)(std::uint32_t, std::uint32_t);
    auto read = Service<Read>(ns::kReadHostVariable);
    auto write = Service<Write>(ns::kWriteHostVariable);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(write, nullptr);

    // An id has the width code in its top byte and the byte offset in the other 24 bits:
    // 0x03000010 is a 16-bit field at byte 16.
    host_->Write<std::uint32_t>(16, 0x1234FFFEU);
    host_->Write<std::uint8_t>(15, 0x77);
    EXPECT_EQ(read(0x03000010), 0x0000FFFEU) << "16-bit, zero-extended";
    EXPECT_EQ(read(0x04000010), 0x1234FFFEU);
    EXPECT_EQ(read(0x05000010), 0U);

    EXPECT_EQ(write(0x03000010, 0xABCD5678U), 0);
    EXPECT_EQ(host_->Read<std::uint32_t>(16), 0x12345678U) << "only the low 16 bits";
    EXPECT_EQ(host_->Read<std::uint8_t>(15), 0x77);
    EXPECT_EQ(write(0x05000010, 0xFFFFFFFFU), 0);
    EXPECT_EQ(host_->Read<std::uint32_t>(16), 0x12345678U) << "width 5 writes nothing";
    EXPECT_EQ(write(0x04000010, 0xCAFEF00DU), 0);
    EXPECT_EQ(host_->Read<std::uint32_t>(16), 0xCAFEF00DU);

    // An id reaches any 24-bit offset, far beyond the fields named so far.
    for (const std::uint32_t offset : {0x2000U, 0x123456U, 0xFFFFFCU}) {
        SCOPED_TRACE(offset);
        // 0xFFFFFC is the last offset at which a 32-bit field fits: 0xFFFFFC + 4 = 0x1000000, the
        // size of the block.
        host_->Write<std::uint32_t>(offset, 0x89ABCDEFU);
        EXPECT_EQ(read(0x04000000 | offset), 0x89ABCDEFU);
        EXPECT_EQ(write(0x03000000 | offset, 0x1234U), 0);
        EXPECT_EQ(host_->Read<std::uint32_t>(offset), 0x89AB1234U);
    }
    // 0xFFFFFE + 2 reaches the end exactly; four bytes from there would run two past it and so
    // read as 0.
    host_->Write<std::uint16_t>(0xFFFFFE, 0xBEEF);
    EXPECT_EQ(read(0x03FFFFFE), 0xBEEFU) << "the last 16-bit field";
    EXPECT_EQ(read(0x04FFFFFE), 0U) << "a 32-bit field past the block";

    using NoOperation = std::int32_t(SIMCALL*)(std::uint32_t);
    EXPECT_EQ(Service<NoOperation>(ns::kNoOperation)(123), 1);
}

TEST_F(HubInHost, PositionsNearABaseAndNearTheUser) {
    Start();
    using FromUser = std::int32_t(SIMCALL*)(std::int32_t, std::uint32_t, std::int32_t,
                                            PositionRecord*, std::uint32_t);
    using Offset = std::int32_t(SIMCALL*)(std::int32_t, std::uint32_t, std::int32_t,
                                          const PositionRecord*, PositionRecord*, std::uint32_t);
    auto fromUser = Service<FromUser>(ns::kOffsetFromUser);
    auto offset = Service<Offset>(ns::kOffsetPosition);
    ASSERT_NE(fromUser, nullptr);
    ASSERT_NE(offset, nullptr);

    // The user heads east (a quarter turn).
    const PositionRecord user{5000 * kUnit, 300 * kUnit, 1000 * kUnit, 0, 0, 0x40000000U};
    host_->SetUserPosition(user);

    PositionRecord out{};
    // Flag 0x40 makes the bearing absolute; without it, in the next call, the bearing is counted
    // from the user's heading.
    EXPECT_EQ(fromUser(100, 0, 0, &out, 0x40), 0);
    EXPECT_EQ(out.latitude, user.latitude + 100 * kUnit) << "absolute bearing 0 is north";
    EXPECT_EQ(out.longitude, user.longitude);
    EXPECT_EQ(out.altitude, user.altitude);

    out = {};
    EXPECT_EQ(fromUser(100, 0, 0, &out, 0), 0);
    EXPECT_EQ(out.latitude, user.latitude) << "bearing 0 follows the user's heading";
    EXPECT_GT(out.longitude, user.longitude);

    // With distance 0 the bearing must not matter, and the odd low bits, 5 and 9, would show a
    // coordinate that lost precision on the way.
    const PositionRecord base{-70 * kUnit + 5, 1234 * kUnit + 9, 0, 1, 2, 3};
    // Angles set beforehand show that the service leaves those of the output alone: 7 and 9 stay,
    // and the base's 1 and 3 are not copied.
    out = {0, 0, 0, 7, 8, 9};
    EXPECT_EQ(offset(0, 0x2345, 10, &base, &out, 0), 0);
    EXPECT_EQ(out.latitude, base.latitude);
    EXPECT_EQ(out.longitude, base.longitude);
    // The height offset is scaled by 65536, not by kUnit: 10 gives 655360.
    EXPECT_EQ(out.altitude, 10 * 65536);
    EXPECT_EQ(out.pitch, 7);
    EXPECT_EQ(out.heading, 9U);
}

TEST_F(HubInHost, SelectHostObjectByName) {
    Start();
    using Select = std::int32_t(SIMCALL*)(const char*, char*, std::uint32_t);
    auto select = Service<Select>(ns::kSelectHostObjectByName);
    ASSERT_NE(select, nullptr);
    host_->SetHostObjects({"Cessna", "Learjet"});
    host_->SelectHostObject(std::nullopt);

    char previous[32] = "?";
    // The former selection's name is written to the buffer, and the result tells whether the new
    // name was found.
    EXPECT_EQ(select("Learjet", previous, sizeof previous), 1);
    EXPECT_STREQ(previous, "UNKNOWN");
    EXPECT_EQ(host_->SelectedHostObject(), std::optional<std::string>("Learjet"));

    EXPECT_EQ(select("Cessna", previous, sizeof previous), 1);
    EXPECT_STREQ(previous, "Learjet");
    EXPECT_EQ(select("Boeing", nullptr, 0), 0) << "the host does not report that name";
}

}  // namespace

// A client's object block with its models inside it, as offsets.
struct alignas(8) ClientObject {
    // The two models, and motion when it is not 0, are offsets from the start of the object. The
    // hub turns them into addresses while the object is in the scene and back into offsets when it
    // leaves.
    std::uint32_t farModel = 64;
    std::uint32_t nearModel = 80;
    std::uint32_t visibleRange = 5000;
    std::uint16_t nearRange = 1000;
    std::uint16_t objectFlags = 0;
    std::uint32_t motion = 0;
    PositionRecord position{};
    // Starts at byte 56, so the models at 64 and 80 lie inside this array.
    std::uint8_t rest[104] = {};  // variables, then the models at 64 and 80
};
// The services take the object as an untyped pointer, so a change in layout must fail at compile
// time: 20 + 36 + 104 = 160.
static_assert(offsetof(ClientObject, position) == 20 && sizeof(ClientObject) == 160);

TEST_F(HubInHost, SceneObjectsThroughTheServices) {
    Start();
    using ObjectFn = std::int32_t(SIMCALL*)(void*);
    using SetFn = std::int32_t(SIMCALL*)(void*, std::uint32_t, std::uint32_t);
    using GetFn = std::uint32_t(SIMCALL*)(void*, std::uint32_t);
    auto add = Service<ObjectFn>(ns::kAddSceneObject);
    auto remove = Service<ObjectFn>(ns::kRemoveSceneObject);
    auto set32 = Service<SetFn>(ns::kSetObjectVar32);
    auto set16 = Service<SetFn>(ns::kSetObjectVar16);
    auto get16 = Service<GetFn>(ns::kGetObjectVar16);
    ASSERT_TRUE(add && remove && set32 && set16 && get16);
    const auto base = [](const ClientObject& o) {
        return reinterpret_cast<const std::uint8_t*>(&o);
    };

    ClientObject still;
    still.objectFlags = 0x0100;  // scaled variables
    // The object sits where the user is, so its distance is 0, within nearRange, and the near
    // model is the one drawn.
    still.position = host_->UserPosition();
    ClientObject moving;
    // An offset other than 0 gives the object a motion program, which needs the frame event; the
    // other object has none.
    moving.motion = 96;
    moving.position = host_->UserPosition();

    EXPECT_EQ(get16(&still, 36), 0U) << "not present";
    ASSERT_EQ(add(&still), 1);
    // A second add succeeds without a second entry: the object is drawn once below.
    ASSERT_EQ(add(&still), 1);
    EXPECT_EQ(still.nearModel, reinterpret_cast<std::uintptr_t>(base(still) + 80));
    EXPECT_EQ(host_->HandlerCount(sim::kEventSceneDraw), 1U);
    EXPECT_EQ(host_->HandlerCount(sim::kEventFrame), 0U) << "nothing moves";
    // With flag 0x0100 set, the value 400 written to variable 36 reads back as 100.
    EXPECT_EQ(set16(&still, 36, 400), 1);
    EXPECT_EQ(get16(&still, 36), 100U);
    // The 32-bit variable 1 covers bytes 4 to 7 and the 16-bit variable 2 bytes 4 and 5, so the
    // latter reads the low half.
    EXPECT_EQ(set32(&still, 1, 0xAABBCCDD), 1);
    EXPECT_EQ(get16(&still, 2), 0xCCDDU);

    host_->ClearRecords();
    host_->StepFrames(1);
    ASSERT_EQ(host_->Draws().size(), 1U);
    EXPECT_EQ(host_->Draws()[0].model, base(still) + 80) << "the near model, once";
    EXPECT_EQ(host_->Draws()[0].position, still.position);

    // Until motion programs run, a program ends at once: the object leaves
    // at the end of its first frame, and the frame handler with it.
    ASSERT_EQ(add(&moving), 1);
    EXPECT_EQ(host_->HandlerCount(sim::kEventFrame), 1U);
    host_->StepFrames(1);
    EXPECT_EQ(host_->HandlerCount(sim::kEventFrame), 0U);
    EXPECT_EQ(moving.motion, 96U) << "an offset again";
    EXPECT_EQ(moving.objectFlags, 0U);

    EXPECT_EQ(remove(&still), 1);
    EXPECT_EQ(still.nearModel, 80U);
    EXPECT_EQ(AttachedHandlers(), 0U);

    // Objects left at shut-down go with it, their lists freed.
    ASSERT_EQ(add(&still), 1);
    ASSERT_EQ(add(&moving), 1);
    // Deinit is called here and not left to TearDown, because the objects are locals and must be
    // alive while the hub restores their offsets.
    host_->Deinit();
    EXPECT_EQ(AttachedHandlers(), 0U);
    EXPECT_EQ(host_->RecordListBlocks(), 0U);
    EXPECT_EQ(still.farModel, 64U);
    EXPECT_EQ(moving.motion, 96U);
}

// A script of three instructions: wait n, store 7 into `stored`, end.
struct WaitThenStore {
    // An instruction begins with a word holding its code in the low half and its length in bytes
    // in the high half. The lengths 8, 12 and 4 add up to the 24 bytes of words.
    explicit WaitThenStore(std::int32_t n) {
        const auto at = [this](const void* p) {
            return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p) -
                                              reinterpret_cast<std::uintptr_t>(this));
        };
        words[0] = 0x00080100;  // 0x0100, length 8
        words[1] = static_cast<std::uint32_t>(n);
        words[2] = 0x000C080A;  // 0x080A, length 12, at byte 8
        // The target is given relative to its own instruction: stored lies at byte 24 and the
        // instruction at byte 8, so the word is 16.
        words[3] = at(&stored) - 8;
        words[4] = 7;
        words[5] = 0x00040340;  // 0x0340, length 4
    }
    // Must stay the first member, since the test passes the address of the object as that of the
    // script.
    std::uint32_t words[6] = {};
    std::int32_t stored = 0;
};

TEST_F(HubInHost, ThreadsThroughTheServicesRunOnTheHostsTimer) {
    Start();
    using ScriptFn = std::int32_t(SIMCALL*)(const void*);
    using StartFn = std::int32_t(SIMCALL*)(const void*, const void*, const void*);
    using WakeFn = std::int32_t(SIMCALL*)(const void*, std::uint32_t);
    auto run = Service<ScriptFn>(ns::kRunScript);
    auto start = Service<StartFn>(ns::kStartThread);
    auto wake = Service<WakeFn>(ns::kWakeThread);
    auto stop = Service<ScriptFn>(ns::kStopThread);
    ASSERT_TRUE(run && start && wake && stop);
    host_->Write<std::uint16_t>(0x0C1A, 1);  // rate 1: a count of 1 waits 6 ticks

    // Run directly, the script does not wait for its count of 100 and needs no timer handler.
    WaitThenStore once(100);
    EXPECT_EQ(run(&once), 1);
    EXPECT_EQ(once.stored, 7) << "at once, the wait skipped";
    EXPECT_EQ(host_->HandlerCount(sim::kEventTimer), 0U);

    // The three scripts differ in how their threads end: one by its own short wait, one woken
    // early, one stopped. They are locals, so the threads must be over before the test returns.
    WaitThenStore waits(1);
    WaitThenStore woken(1000);
    WaitThenStore stopped(1000);
    ASSERT_EQ(start(&waits, nullptr, nullptr), 1);
    ASSERT_EQ(start(&woken, nullptr, nullptr), 1);
    ASSERT_EQ(start(&stopped, nullptr, nullptr), 1);
    EXPECT_EQ(host_->HandlerCount(sim::kEventTimer), 1U);
    // Three frames make one timer tick, so the 3 * 6 frames below are six ticks, one short of the
    // end of the wait.
    host_->StepFrames(3);  // tick 1: created, each waits
    host_->StepFrames(3 * 6);
    EXPECT_EQ(waits.stored, 0);
    // A count of 1000 would last far beyond this test, so the 7 found in woken below is due to
    // this call.
    EXPECT_EQ(wake(&woken, 0x09), 1);
    EXPECT_EQ(stop(&stopped), 1);
    host_->StepFrames(3);  // the seventh tick after the wait began
    EXPECT_EQ(waits.stored, 7);
    EXPECT_EQ(woken.stored, 7);
    host_->StepFrames(3 * 2);
    EXPECT_EQ(stopped.stored, 0);
    EXPECT_EQ(host_->HandlerCount(sim::kEventTimer), 0U) << "no thread left: detached";

    // Leaves a thread waiting when the hub shuts down; Deinit runs while the script is still
    // alive.
    ASSERT_EQ(start(&stopped, nullptr, nullptr), 1);
    host_->Deinit();
    EXPECT_EQ(AttachedHandlers(), 0U);
}
