// Planewright.dll end to end in the stand-in host with Nexus: a client's
// script loads the module and calls service 0, dialog 101 is driven as a
// user would (selections, Install, Done), the files on disk are checked,
// then service 1 resets everything.
#include <windows.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "planewright/conversion/class_library_reader.h"
#include "planewright/registry/converted_record.h"
#include "planewright/registry/registry_layout.h"
#include "planewright/tests/module_screen_shot_win32.h"
#include "planewright/ui/converter_controls.h"
#include "planewright/ui/converter_texts.h"
#include "samples/generator/test_aircraft.h"
#include "simhost/sim_host.h"
#include "siminterface/host_services.h"
#include "siminterface/nexus_services.h"

namespace aerolane::planewright {
namespace {

namespace fs = std::filesystem;
namespace ns = aerolane::sim::nexus_services;

// The driver finds the converter window by this exact title and MessageTitles leaves it out by the
// same text, so it must match the dialog's real caption. If it did not, OnTimer would never find
// the dialog and no step would run.
constexpr const char* kCaption = "VEXO Livescape - Aerolane Aircraft Converter";
// Each title is "Aerolane " plus one of the folder names in SetUp, where it is written into
// aircraft.cfg. The two places must change together, as "Test Plain" gives "Aerolane Test Plain".
constexpr const char* kPlainTitle = "Aerolane Test Plain";
constexpr const char* kTexturesTitle = "Aerolane Test Textures";
constexpr const char* kUnsupportedTitle = "Aerolane Test Unsupported";
// The hub's message box shows its title and text in these controls.
constexpr int kHubBoxTitleId = 1000;
constexpr int kHubBoxTextId = 1001;

// Builds the path from the running executable's own folder, so the DLLs are found whatever the
// current directory is.
std::string BesideTest(const char* name) {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return (fs::path(std::string(path, n)).parent_path() / name).string();
}

// A file that can't be opened yields an empty vector and no error, so the size and content checks
// below fail on a missing file just as they do on a wrong one.
std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode keeps the "\r\n" in the text as written; text mode would turn each into "\r\r\n".
// Missing parent folders are made first, because opening the stream does not create them.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// What a client script does to reach a module's service: load_module
// "Planewright" into a slot, call_service k with a block whose first word
// is the picture, end.
struct ServiceScript {
    // Works out a distance from an instruction's first byte to a field of this object. The member
    // initializers have already run by the time the words are filled in, and because the distances
    // are relative they don't depend on where the script lies in memory.
    explicit ServiceScript(std::uint32_t service) {
        const auto at = [this](const void* p, std::size_t instruction) {
            return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p) -
                                              reinterpret_cast<std::uintptr_t>(this) - instruction);
        };
        // The high half of an instruction word is its length in bytes and the low half its code:
        // 0x000C0404 is 12 bytes, words 0 to 2, so the next instruction starts at byte 12.
        words[0] = 0x000C0404;  // load_module, length 12
        // The nine words take 36 bytes, so name lies at 36, slot at 48, block at 52 and result at
        // 68. Here that gives 36 and 48; the second instruction subtracts its own start, so slot
        // becomes 48 - 12 = 36, block 40 and result 56.
        words[1] = at(name, 0);
        words[2] = at(&slot, 0);
        // 20 bytes from byte 12 end at byte 32, which is words[8], the end instruction. Adding or
        // resizing an instruction shifts this and the second argument given to `at`.
        words[3] = 0x00140406;  // call_service, length 20, at byte 12
        words[4] = at(&slot, 12);
        words[5] = service;
        words[6] = at(block, 12);
        words[7] = at(&result, 12);
        words[8] = 0x00040340;  // end
    }
    std::uint32_t words[9] = {};
    // Eleven letters and the terminating zero fill the array exactly; a longer name needs a larger
    // array, which moves the fields after it, and `at` follows that by itself.
    char name[12] = "Planewright";
    std::uint32_t slot = 0;
    std::uint32_t block[4] = {0, 0x11111111, 0x22222222, 0x33333333};
    // Starts as a failure value, as slot starts at 0, so a script that stops before the call can't
    // be taken for one whose service returned 0.
    std::int32_t result = -1;
};

// Runs steps on dialog 101 from a thread timer, inside its modal loop, one
// per tick while the dialog is enabled (no box of its own open); and hands
// the first box that opens over it to `onBox`. Each waits until the host's
// answerer has seen its window (`seen`: how many dialogs it has recorded),
// so the answers queued for later boxes go to them.
class ConverterDriver {
public:
    using Step = std::function<void(HWND)>;
    using Seen = std::function<std::size_t()>;
    ConverterDriver(Seen seen, std::vector<Step> steps, Step onBox = {})
        : seen_(std::move(seen)), steps_(std::move(steps)), onBox_(std::move(onBox)) {
        // A timer procedure gets no user pointer, so the current driver is reached through this
        // static. That allows one driver at a time, and it must be set before the timer starts.
        active = this;
        // With no window given, the timer's messages go to the calling thread's queue and are
        // dispatched by whichever modal loop runs there. The steps therefore run on the test's own
        // thread, inside CallService, and may use its locals by reference.
        timer_ = SetTimer(nullptr, 0, 30, &OnTimer);
    }
    ConverterDriver(const ConverterDriver&) = delete;
    ConverterDriver& operator=(const ConverterDriver&) = delete;
    ~ConverterDriver() {
        KillTimer(nullptr, timer_);
        active = nullptr;
    }
    std::size_t StepsLeft() const { return steps_.size() - next_; }
    // True once the box callback has been taken out and cleared. It is also true when the driver
    // was built without one, so it proves something only in a test that passes onBox.
    bool BoxHandled() const { return !onBox_; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        if (active == nullptr) {
            return;
        }
        HWND dialog = FindWindowA("#32770", kCaption);
        if (dialog == nullptr) {
            return;
        }
        Found found{dialog, nullptr};
        // A box counts only if it belongs to this thread, so dialogs of other programs don't hold
        // the steps up.
        EnumThreadWindows(GetCurrentThreadId(), &OnWindow, reinterpret_cast<LPARAM>(&found));
        if (found.box != nullptr) {
            // Steps wait while a box is open over the dialog.
            if (active->onBox_ && active->seen_() >= 2) {
                // The callback is moved out and the member cleared before the call, so it runs
                // once even if a further tick arrives meanwhile. The explicit nullptr matters
                // because a moved-from std::function has an unspecified state. The threshold of 2
                // in the condition counts the converter's own record and then the box's.
                const Step onBox = std::move(active->onBox_);
                active->onBox_ = nullptr;
                onBox(found.box);
            }
            return;
        }
        // A modal box disables its owner, so a disabled converter means a box is up or about to
        // appear. At least one recorded dialog shows that the host has dealt with the converter
        // itself before a step touches it.
        if (!IsWindowEnabled(dialog) || active->next_ >= active->steps_.size() ||
            active->seen_() < 1) {
            return;
        }
        // The step may open boxes whose loops fire this timer again.
        const Step step = active->steps_[active->next_++];
        // The step was copied out and next_ already advanced, so a nested tick during a long step
        // can't start the same step again. With Install this is what happens: the failure box's
        // loop re-enters OnTimer while the second step is still waiting in Press.
        step(dialog);
    }
    struct Found {
        HWND converter;
        HWND box;
    };
    static BOOL CALLBACK OnWindow(HWND window, LPARAM param) {
        auto* found = reinterpret_cast<Found*>(param);
        char cls[16] = {};
        GetClassNameA(window, cls, sizeof cls);
        // Hidden dialogs and disabled ones, such as a box with another box over it, are passed
        // over. The first match ends the enumeration by returning FALSE.
        if (window != found->converter && std::strcmp(cls, "#32770") == 0 &&
            IsWindowVisible(window) && IsWindowEnabled(window)) {
            found->box = window;
            return FALSE;
        }
        return TRUE;
    }

    static inline ConverterDriver* active = nullptr;
    Seen seen_;
    std::vector<Step> steps_;
    Step onBox_;
    std::size_t next_ = 0;
    UINT_PTR timer_ = 0;
};

LRESULT Send(HWND dialog, int control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessageA(dialog, control, message, wParam, lParam);
}

void Press(HWND dialog, int control, int notification = BN_CLICKED) {
    // SendMessage returns only after the dialog has handled the command. Pressing Install
    // therefore covers the whole batch, boxes included, and the lines after it see the finished
    // state.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(control, notification),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, control)));
}

// Presses the box's button with this caption.
void PressCaption(HWND box, const char* caption) {
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        char text[32] = {};
        GetWindowTextA(child, text, sizeof text);
        // Button captions carry an ampersand before their shortcut letter, so it is dropped before
        // comparing: "&OK" and "OK" both match "OK". The comparison ignores case, and if no child
        // matches nothing is posted.
        std::string plain;
        for (const char* c = text; *c != '\0'; ++c) {
            if (*c != '&') {
                plain += *c;
            }
        }
        if (lstrcmpiA(plain.c_str(), caption) == 0) {
            // Posted, not sent, so the timer callback returns first and the box then ends from its
            // own message loop.
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(child), BN_CLICKED),
                         reinterpret_cast<LPARAM>(child));
            return;
        }
    }
}

std::vector<std::string> ListTexts(HWND dialog, int list) {
    std::vector<std::string> texts;
    const int count = static_cast<int>(Send(dialog, list, LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        Send(dialog, list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

void SelectTitle(HWND dialog, int list, const char* title) {
    // A start index of -1 searches the list from its top, and the match is on the whole string.
    // The ASSERT leaves only this helper when the title is missing; the calling step goes on.
    const LRESULT index = Send(dialog, list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(title));
    ASSERT_NE(index, LB_ERR) << title;
    // LB_SETSEL changes a multiple-selection list without notifying its parent. The LBN_SELCHANGE
    // sent afterwards tells the dialog of it, as a user's click would.
    Send(dialog, list, LB_SETSEL, TRUE, index);
    Press(dialog, list, LBN_SELCHANGE);
}

bool Visible(HWND dialog, int control) {
    // Reads the control's own style bit where IsWindowVisible would also depend on its parents
    // being shown. A control that doesn't exist reads as not visible, since the style of a null
    // window is 0.
    return (GetWindowLongA(GetDlgItem(dialog, control), GWL_STYLE) & WS_VISIBLE) != 0;
}

// The simulator folder as the uninstaller's Tidyup finds it, for one test:
// the FS98 key's Path, held under the mutex Tidyup's own tests take (they
// share the Wine registry) and removed again afterwards.
class ModuleTidyupKey {
public:
    explicit ModuleTidyupKey(const fs::path& folder) {
        // The mutex is taken before the key is looked at and released last in the destructor, so
        // another holder can't create or remove the key between the check and the clean-up.
        mutex_ = CreateMutexA(nullptr, FALSE, "TidyupTestsSimulatorKey");
        WaitForSingleObject(mutex_, INFINITE);
        HKEY key = nullptr;
        // Must be asked before RegCreateKeyExA, which opens or creates the key and would make it
        // exist either way. The answer decides whether the destructor removes just the Path value
        // or the whole key.
        existed_ = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
        if (existed_) {
            RegCloseKey(key);
        }
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) == ERROR_SUCCESS) {
            const std::string path = folder.string();
            // The size of a REG_SZ value includes the terminating zero, hence the extra byte.
            RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                           static_cast<DWORD>(path.size() + 1));
            RegCloseKey(key);
        }
    }
    ModuleTidyupKey(const ModuleTidyupKey&) = delete;
    ModuleTidyupKey& operator=(const ModuleTidyupKey&) = delete;
    ~ModuleTidyupKey() {
        if (existed_) {
            HKEY key = nullptr;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
                RegDeleteValueA(key, "Path");
                RegCloseKey(key);
            }
        } else {
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey);
        }
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
    }

private:
    static constexpr const char* kKey =
        "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\6.1";
    HANDLE mutex_ = nullptr;
    bool existed_ = false;
};

// Tidyup.dll as the uninstaller calls it; true when it returned 0.
bool RunTidyup() {
    using UninstInitializeFn = LONG(WINAPI*)(HWND, HINSTANCE, LONG);
    // A DLL that doesn't load, a missing export and a non-zero result all come back as false, so
    // the caller's ASSERT covers the three.
    HMODULE tidyup = LoadLibraryA(BesideTest("Tidyup.dll").c_str());
    if (tidyup == nullptr) {
        return false;
    }
    // The cast goes through void (*)(), which GCC accepts as a match for any function type, so the
    // change of signature draws no cast warning.
    const auto initialize = reinterpret_cast<UninstInitializeFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(tidyup, "UninstInitialize")));
    const bool ran =
        initialize != nullptr && initialize(nullptr, GetModuleHandleA(nullptr), 0) == 0;
    FreeLibrary(tidyup);
    return ran;
}

bool Enabled(HWND dialog, int control) {
    return IsWindowEnabled(GetDlgItem(dialog, control)) != FALSE;
}

// Gives each test a fresh simulator folder and a host with Nexus loaded and initialised.
// Planewright.dll is only copied into the folder here; the client script in CallService has it
// loaded. Files the module reads when it loads must therefore be in place before a test's first
// CallService.
class ModuleInHost : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder named from outside is emptied at the start and left in place by TearDown, so
        // its files can be inspected after the run. Otherwise the process id and tick count keep
        // the temporary folders of parallel runs apart.
        if (const char* kept = std::getenv("PLANEWRIGHT_END_TO_END_FOLDER")) {
            folder_ = kept;
            keep_ = true;
            fs::remove_all(folder_);
        } else {
            folder_ = fs::temp_directory_path() /
                      ("planewright-module-" + std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(GetTickCount()));
        }
        for (const char* sub : {"ORB\\Common", "ORB\\Aerlan\\Scenery", "ORB\\Aerlan\\Texture"}) {
            fs::create_directories(folder_ / sub);
        }
        samples::WriteTestAircraft(folder_);
        // Three of the generator's test aircraft as the simulator lists
        // them; the last one's model has an instruction the player lacks.
        for (const char* name : {"Test Plain", "Test Textures", "Test Unsupported"}) {
            const fs::path aircraft = folder_ / "Aircraft" / name;
            WriteText(aircraft / "aircraft.cfg", std::string("[fltsim.0]\r\ntitle=Aerolane ") +
                                                     name + "\r\nmodel=\r\ntexture=\r\n");
            WriteText(aircraft / "Model" / "model.cfg",
                      std::string("[models]\r\nnormal=") + name + "\r\n");
        }
        // An area's code is its region number times 256 plus its place in the region: Alitalia is
        // 1 * 256 + 1 = 257, Lufthansa 258 and Delta 2 * 256 + 1 = 513. The tests below expect
        // these numbers, so reordering the entries changes them.
        WriteText(folder_ / "ORB" / "Common" / "Areas.CFG",
                  "[Region1]\r\nName=Europe\r\nArea1=Alitalia\r\nArea2=Lufthansa\r\n"
                  "[Region2]\r\nName=America\r\nArea1=Delta\r\n");
        fs::copy_file(BesideTest("Planewright.dll"), folder_ / "Planewright.dll",
                      fs::copy_options::overwrite_existing);

        simhost::HostOptions options;
        options.showWindow = std::getenv("PLANEWRIGHT_SHOW_WINDOW") != nullptr;
        host_ = std::make_unique<simhost::Host>(folder_, options);
        // Every service starts as not checked and four get a byte count. The 4 for kRunScript
        // agrees with the single 32-bit pointer that RunScriptFn takes.
        std::vector<std::uint32_t> bytes(ns::kCount, simhost::Host::kNotChecked);
        bytes[ns::kRunScript] = 4;
        bytes[ns::kShowDialog] = 12;
        bytes[ns::kOpenProgressBox] = 24;
        bytes[ns::kShowMessageById] = 20;
        host_->DeclareServices(sim::kModuleNexus, bytes);
        ASSERT_TRUE(host_->LoadModule(BesideTest("Nexus.dll")));
        ASSERT_TRUE(host_->Init());
    }

    void TearDown() override {
        if (host_ != nullptr) {
            // Shutting down comes before the failures are read, so that checks failing during
            // Deinit are reported too.
            host_->Deinit();
            for (const simhost::HostFailure& f : host_->Failures()) {
                ADD_FAILURE() << "host check failed: " << f.text;
            }
        }
        // The host goes before its folder is deleted, because Windows won't delete a DLL that is
        // still loaded. Anything left behind is ignored and doesn't fail the test.
        host_.reset();
        if (!keep_) {
            std::error_code ignored;
            fs::remove_all(folder_, ignored);
        }
    }

    // Runs a client script calling the service; true when it returned 0.
    bool CallService(std::uint32_t service) {
        using RunScriptFn = std::int32_t(SIMCALL*)(const void*);
        const auto run =
            sim::HostService<RunScriptFn>(host_->ModuleRecord(sim::kModuleNexus), ns::kRunScript);
        if (run == nullptr) {
            return false;
        }
        ServiceScript script(service);
        // Blocks until the service returns, which for service 0 means until the dialog's modal
        // loop has ended. The script can live on the stack for that reason.
        run(&script);
        // The slot shows that load_module filled in the module, and the result that the service
        // ran and reported 0; both are written into the script through its relative offsets.
        return script.slot != 0 && script.result == 0;
    }

    // The titles the hub's message boxes showed (dialog 101 left out).
    std::vector<std::string> MessageTitles() const {
        std::vector<std::string> titles;
        for (const simhost::DialogRecord& record : host_->Dialogs()) {
            if (!record.modal || record.title == kCaption) {
                continue;
            }
            for (const simhost::DialogControl& control : record.controls) {
                if (control.id == kHubBoxTitleId) {
                    titles.push_back(control.text);
                }
            }
        }
        return titles;
    }

    // Whether a progress box with this text opened and closed again.
    bool ProgressBoxCameAndWent(const std::string& text) const {
        bool opened = false;
        bool closed = false;
        for (const simhost::DialogRecord& record : host_->Dialogs()) {
            for (const simhost::DialogControl& control : record.controls) {
                // One record can set only one of the two flags, so the answer is true only if the
                // host holds two records with this text: one taken while the box was open and one
                // marked closed.
                if (!record.modal && control.text == text) {
                    (record.closed ? closed : opened) = true;
                }
            }
        }
        return opened && closed;
    }

    fs::path Path(const std::string& relative) const { return folder_ / relative; }

    ConverterDriver::Seen AnswererSaw() const {
        // Counts the records afresh at each tick, the converter's own included. It refers to the
        // fixture's host, so ClearRecords would set the driver's count back to zero.
        return [this] { return host_->Dialogs().size(); };
    }

    fs::path folder_;
    bool keep_ = false;
    std::unique_ptr<simhost::Host> host_;
};

TEST_F(ModuleInHost, DialogOneHundredOneHasTheTablesControlsAndStates) {
    // Filled in while the dialog is up and checked after it has closed. The flags start at the
    // opposite of what is expected, so a step that never ran can't pass as a correct dialog.
    struct Seen {
        std::string caption;
        LONG style = 0;
        RECT client{};
        RECT expected{};
        std::vector<std::string> aircraft;
        std::vector<std::string> areas;
        bool mediumChecked = false;
        bool installEnabled = true, removeEnabled = true, assignEnabled = true;
        bool progressVisible = true, libraryVisible = true, idVisible = true;
        std::string area;
    } seen;
    host_->QueueDialogLeftOpen();
    ConverterDriver driver(
        AnswererSaw(), {[&](HWND dialog) {
            char caption[128] = {};
            GetWindowTextA(dialog, caption, sizeof caption);
            seen.caption = caption;
            seen.style = GetWindowLongA(dialog, GWL_STYLE);
            GetClientRect(dialog, &seen.client);
            seen.expected = {0, 0, 414, 270};
            // Turns 414 by 270 dialog units into pixels using the dialog's own font, so the size
            // check holds whatever font metrics the machine has.
            MapDialogRect(dialog, &seen.expected);
            seen.aircraft = ListTexts(dialog, kAircraftListId);
            const int count = static_cast<int>(Send(dialog, kAreaComboId, CB_GETCOUNT));
            for (int i = 0; i < count; ++i) {
                char text[64] = {};
                Send(dialog, kAreaComboId, CB_GETLBTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(text));
                seen.areas.push_back(std::string(text) + " " +
                                     std::to_string(Send(dialog, kAreaComboId, CB_GETITEMDATA,
                                                         static_cast<WPARAM>(i))));
            }
            seen.mediumChecked = IsDlgButtonChecked(dialog, kDefaultClassRadioId) == BST_CHECKED;
            seen.installEnabled = Enabled(dialog, kInstallId);
            seen.removeEnabled = Enabled(dialog, kRemoveId);
            seen.assignEnabled = Enabled(dialog, kAssignId);
            seen.progressVisible = Visible(dialog, kProgressId);
            seen.libraryVisible =
                Visible(dialog, kLibraryNameId) || Visible(dialog, kLibraryLabelId);
            seen.idVisible = Visible(dialog, kExplicitIdId) || Visible(dialog, kExplicitIdLabelId);
            // Every control of the table, by id, with its text.
            for (int id : {kAircraftListId, kConvertedListId, kProgressId, kLibraryNameId,
                           kExplicitIdId, kAreaComboId, kAreaTextId}) {
                EXPECT_NE(GetDlgItem(dialog, id), nullptr) << id;
            }
            const std::vector<std::pair<int, std::string>> labelled = {
                {kInstallId, ">> &Install >>"},
                {kRemoveId, "<< &Remove <<"},
                {kAssignId, ">> A&ssign >>"},
                {kHelpId, "&Help"},
                {kDoneId, "&Done"},
                {1004, "Executive"},
                {1005, "Small Liner"},
                {1006, "Medium Liner"},
                {1007, "Large Liner"},
                {1008, "Tourism"},
                {1009, "Military"},
                {1010, "Helicopter"},
                {1011, "Historical"},
                {1012, "Glider, baloon, ultralight"},
                {1013, "Commuter"},
                {1014, "Cargo"},
                {1015, "User defined"},
                {1018, "Ground"},
                {kLibraryLabelId, "&BGL fname:"},
                {kExplicitIdLabelId, "ID:"}};
            for (const auto& [id, text] : labelled) {
                char buffer[64] = {};
                // GetDlgItemTextA returns the number of characters copied, so 0 means the control
                // is missing or has no text.
                EXPECT_NE(GetDlgItemTextA(dialog, id, buffer, sizeof buffer), 0U) << id;
                EXPECT_EQ(std::string(buffer), text) << id;
            }
            EXPECT_EQ(GetDlgItem(dialog, 1016), nullptr);
            EXPECT_EQ(GetDlgItem(dialog, 1017), nullptr);
            // Escape and the close command leave it open; only Done ends it.
            Press(dialog, IDCANCEL);
            SendMessageA(dialog, WM_CLOSE, 0, 0);
            EXPECT_TRUE(IsWindow(dialog));
            Press(dialog, kDoneId);
        }});
    ASSERT_TRUE(CallService(0));
    EXPECT_EQ(driver.StepsLeft(), 0U);
    EXPECT_EQ(seen.caption, kCaption);
    EXPECT_EQ(seen.style & WS_SYSMENU, 0);
    EXPECT_EQ(seen.client.right, seen.expected.right);
    EXPECT_EQ(seen.client.bottom, seen.expected.bottom);
    EXPECT_EQ(seen.aircraft,
              (std::vector<std::string>{kPlainTitle, kTexturesTitle, kUnsupportedTitle}));
    // Each entry is the combo's text, a space and its item data. The first is therefore the text "
    // ---" with the value 0, and the names come in alphabetical order, not in the order of
    // Areas.CFG.
    EXPECT_EQ(seen.areas,
              (std::vector<std::string>{" --- 0", "Alitalia 257", "Delta 513", "Lufthansa 258"}));
    EXPECT_TRUE(seen.mediumChecked);
    EXPECT_FALSE(seen.installEnabled || seen.removeEnabled || seen.assignEnabled);
    EXPECT_FALSE(seen.progressVisible || seen.libraryVisible || seen.idVisible);

    // Done without change: no file written, nothing asked.
    EXPECT_TRUE(MessageTitles().empty());
    EXPECT_EQ(FileBytes(Path("ORB\\Common\\Aircraft.REG")).size(), kRegistryHeaderSize);
    EXPECT_FALSE(fs::exists(Path("ORB\\Common\\Areas.REG")));
}

TEST_F(ModuleInHost, ConvertsAircraftThenResetsEverything) {
    std::vector<std::string> converted;
    std::vector<std::string> left;
    std::string area;
    std::string errorText;
    bool progressCompleted = false;
    bool progressDuringBatch = false;
    // The answers are used in the order the windows open, so these three lines must follow the
    // order of the dialogs in the run.
    host_->QueueDialogLeftOpen();     // dialog 101: the driver's
    host_->QueueDialogLeftOpen();     // the failed conversion's box: the driver's
    host_->QueueDialogCaption("No");  // the restart question
    const auto onBox = [&](HWND box) {
        // The batch is under way: Done gives its place to the progress bar.
        HWND dialog = FindWindowA("#32770", kCaption);
        // At three steps per aircraft, the two that convert have brought the bar to 6 when the
        // third one's failure box opens.
        progressDuringBatch = Visible(dialog, kProgressId) && !Visible(dialog, kDoneId) &&
                              Send(dialog, kProgressId, PBM_GETPOS) == 6;
        char text[512] = {};
        GetDlgItemTextA(box, kHubBoxTextId, text, sizeof text);
        errorText = text;
        testing::ModuleShotWhenAsked("converter-installing");
        PressCaption(box, "OK");
    };
    ConverterDriver driver(
        AnswererSaw(),
        {[](HWND dialog) {
             for (const char* title : {kPlainTitle, kTexturesTitle, kUnsupportedTitle}) {
                 SelectTitle(dialog, kAircraftListId, title);
             }
             EXPECT_TRUE(Enabled(dialog, kInstallId));
             // Picks the entry without a CBN_SELCHANGE, so Install has to find the area from the
             // combo's current selection.
             Send(dialog, kAreaComboId, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                  reinterpret_cast<LPARAM>("Delta"));
             testing::ModuleShotWhenAsked("converter-before-install");
         },
         [&](HWND dialog) {
             Press(dialog, kInstallId);
             // Three steps per aircraft, all done.
             progressCompleted = Send(dialog, kProgressId, PBM_GETRANGE, FALSE, 0) == 9 &&
                                 Send(dialog, kProgressId, PBM_GETPOS) == 9;
             converted = ListTexts(dialog, kConvertedListId);
             left = ListTexts(dialog, kAircraftListId);
             EXPECT_FALSE(Enabled(dialog, kInstallId));
             EXPECT_TRUE(Visible(dialog, kDoneId));
             EXPECT_FALSE(Visible(dialog, kProgressId));
             // A user's click moves the caret as well as the selection, so both are set on the
             // first converted aircraft before the change is announced. The area text should then
             // show what was chosen at Install.
             Send(dialog, kConvertedListId, LB_SETCARETINDEX, 0, FALSE);
             Send(dialog, kConvertedListId, LB_SETSEL, TRUE, 0);
             Press(dialog, kConvertedListId, LBN_SELCHANGE);
             char text[64] = {};
             GetDlgItemTextA(dialog, kAreaTextId, text, sizeof text);
             area = text;
             Press(dialog, kDoneId);
         }},
        onBox);
    ASSERT_TRUE(CallService(0));
    EXPECT_EQ(driver.StepsLeft(), 0U);
    EXPECT_TRUE(driver.BoxHandled());
    EXPECT_TRUE(progressCompleted);
    EXPECT_TRUE(progressDuringBatch);
    // The failed one is told with its number and leaves the list all the same.
    EXPECT_NE(errorText.find(kUnsupportedTitle), std::string::npos) << errorText;
    EXPECT_NE(errorText.find("(Error 16)"), std::string::npos) << errorText;
    // The steps leave the class buttons alone, so the default class applies. It shows as "ML - "
    // in the list, as class number 2 in the records and as 02 in the library's file name.
    EXPECT_EQ(converted, (std::vector<std::string>{std::string("ML - ") + kPlainTitle,
                                                   std::string("ML - ") + kTexturesTitle}));
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(area, "Delta");
    EXPECT_EQ(MessageTitles(), (std::vector<std::string>{kErrorTitleText, kWarningTitleText}));
    // The restart question was answered "No", so the simulator must not have been asked to end.
    EXPECT_EQ(host_->EndSimulatorCalls(), 0U);

    // The class library holds both in slots 1 and 2.
    const std::vector<std::uint8_t> library = FileBytes(Path("ORB\\Aerlan\\Scenery\\VEXOTr02.BGL"));
    const LibraryReport report = CheckClassLibrary(library);
    EXPECT_EQ(report.verdict, LibraryVerdict::kIntact);
    ASSERT_EQ(report.objects.size(), 2U);
    EXPECT_EQ(report.objects[0].title, kPlainTitle);
    EXPECT_EQ(report.objects[0].entry.slot, 1);
    EXPECT_EQ(report.objects[1].title, kTexturesTitle);
    EXPECT_EQ(report.objects[1].entry.slot, 2);
    // The registry, its station files and the area index.
    const std::vector<std::uint8_t> registry = FileBytes(Path(kRegistryPath));
    const std::vector<ConvertedRecord> records = DecodeConvertedRecords(registry);
    ASSERT_EQ(records.size(), 2U);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].classNumber, 2U);
        EXPECT_EQ(records[i].slot, i + 1);
        EXPECT_EQ(records[i].serial, i + 1);
        EXPECT_EQ(records[i].areaCode, 513);
        EXPECT_TRUE(fs::exists(Path(StationFilePath(2, static_cast<std::uint32_t>(i + 1)))));
    }
    EXPECT_TRUE(fs::exists(Path(kAreaIndexPath)));
    // The textured aircraft's textures under its class and serial, and the log.
    bool renamed = false;
    for (const auto& entry : fs::directory_iterator(Path("ORB\\Aerlan\\Texture"))) {
        // rfind with position 0 can match only at the start of the name, so this is a prefix test:
        // class 02, then serial 0002, which belongs to the textured aircraft as the second one
        // converted.
        renamed = renamed || entry.path().filename().string().rfind("020002", 0) == 0;
    }
    EXPECT_TRUE(renamed);
    EXPECT_TRUE(fs::exists(Path("ORB\\Common\\AddBMP.LOG")));
    if (keep_) {
        return;  // the script checks this state with bgllib
    }

    // Drops the records of the conversion, so the title and progress checks that follow see just
    // what service 1 showed.
    host_->ClearRecords();
    host_->QueueDialogCaption("Yes");
    ASSERT_TRUE(CallService(1));
    host_->StepFrames(1);  // the host notes the progress box has gone
    EXPECT_EQ(MessageTitles(), std::vector<std::string>{kResetTitleText});
    EXPECT_TRUE(ProgressBoxCameAndWent(kResetProgressText));
    EXPECT_TRUE(host_->ModelessDialogs().empty());
    // The reset keeps the registry file but cuts it down to a header of zeros, and the area index
    // to 6 bytes; the library, station and texture files are gone.
    EXPECT_EQ(FileBytes(Path(kRegistryPath)), std::vector<std::uint8_t>(kRegistryHeaderSize, 0));
    EXPECT_EQ(FileBytes(Path(kAreaIndexPath)).size(), 6U);
    EXPECT_FALSE(fs::exists(Path("ORB\\Aerlan\\Scenery\\VEXOTr02.BGL")));
    EXPECT_FALSE(fs::exists(Path(StationFilePath(2, 1))));
    EXPECT_TRUE(fs::is_empty(Path("ORB\\Aerlan\\Texture")));
    EXPECT_FALSE(fs::exists(Path("ORB\\Common\\AddBMP.LOG")));

    // The uninstaller's clean-up then takes the two registry files; the
    // Areas configuration is the product's own and stays.
    {
        // The block keeps the key and its mutex just as long as Tidyup runs; the destructor clears
        // both away before the files are checked.
        const ModuleTidyupKey key(folder_);
        host_->QueueDialogAnswer(IDOK);  // a box would be a failure; never a hang
        ASSERT_TRUE(RunTidyup());
        // The one answer queued above must still be waiting. Had Tidyup opened a box, the answer
        // would have been used up and the count would be 0.
        EXPECT_EQ(host_->PendingDialogAnswers(), 1U) << "Tidyup showed a box";
    }
    EXPECT_FALSE(fs::exists(Path(kRegistryPath)));
    EXPECT_FALSE(fs::exists(Path(kAreaIndexPath)));
    EXPECT_TRUE(fs::exists(Path("ORB\\Common\\Areas.CFG")));
}

TEST_F(ModuleInHost, ResetAnsweredNoLeavesEverything) {
    host_->QueueDialogCaption("No");
    // Declining is not an error: the service still returns 0, with the question as the one message
    // shown.
    ASSERT_TRUE(CallService(1));
    EXPECT_EQ(MessageTitles(), std::vector<std::string>{kResetTitleText});
    EXPECT_EQ(FileBytes(Path(kRegistryPath)).size(), kRegistryHeaderSize);
    EXPECT_FALSE(fs::exists(Path(kAreaIndexPath)));
}

TEST_F(ModuleInHost, InternalModeNamesTheLibraryAndTheIds) {
    // Tempo's settings turn InternalMode on for the module's life.
    WriteText(Path("ORB\\Common\\Tempo.INI"), "[Defaults]\r\nInternal=1\r\n");
    bool fieldsShown = false;
    std::vector<std::string> converted;
    host_->QueueDialogLeftOpen();
    ConverterDriver driver(AnswererSaw(), {[&](HWND dialog) {
                               fieldsShown = Visible(dialog, kLibraryLabelId) &&
                                             Visible(dialog, kLibraryNameId) &&
                                             Visible(dialog, kExplicitIdLabelId) &&
                                             Visible(dialog, kExplicitIdId);
                               // The typed number is the slot of the first aircraft and the next
                               // one follows on, so the two selected aircraft land in slots 7 and
                               // 8 of Mine.BGL.
                               SetDlgItemTextA(dialog, kExplicitIdId, "7");
                               SetDlgItemTextA(dialog, kLibraryNameId, "Mine.BGL");
                               SelectTitle(dialog, kAircraftListId, kPlainTitle);
                               SelectTitle(dialog, kAircraftListId, kTexturesTitle);
                               Press(dialog, kInstallId);
                               converted = ListTexts(dialog, kConvertedListId);
                               Press(dialog, kDoneId);
                           }});
    ASSERT_TRUE(CallService(0));
    EXPECT_EQ(driver.StepsLeft(), 0U);
    EXPECT_TRUE(fieldsShown);
    // Aircraft converted into a named library are not entered in the converted list, although both
    // are in the file checked below.
    EXPECT_TRUE(converted.empty());

    const LibraryReport report =
        CheckClassLibrary(FileBytes(Path("ORB\\Aerlan\\Scenery\\Mine.BGL")));
    ASSERT_EQ(report.objects.size(), 2U);
    EXPECT_EQ(report.objects[0].entry.slot, 7);
    EXPECT_EQ(report.objects[1].entry.slot, 8);
    EXPECT_FALSE(fs::exists(Path("ORB\\Aerlan\\Scenery\\VEXOTr02.BGL")));
    // Nothing was counted, so nothing changed: no save, no restart question.
    EXPECT_EQ(FileBytes(Path(kRegistryPath)).size(), kRegistryHeaderSize);
    EXPECT_TRUE(MessageTitles().empty());
}

}  // namespace
}  // namespace aerolane::planewright
