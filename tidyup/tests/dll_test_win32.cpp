// Tidyup.dll as the uninstaller uses it: loaded by name, its exports called
// with an owner window, against Wine's registry and a scratch simulator
// folder. Message boxes are answered from inside their own modal loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/airport_header.h"
#include "tidyup/dll/tidyup_exports_win32.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\6.1";

// A name that is not exported comes back as a null pointer, so callers check the result before
// calling it.
template <typename Fn>
Fn Export(HMODULE module, const char* name) {
    // The void(*)() step keeps the compiler from judging the cast.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Holds the simulator key for one test (tests of this program may run in
// parallel processes on the same Wine registry) and puts it back afterwards.
class RegistryGuard {
public:
    RegistryGuard() {
        // Created unowned, so the first process and later ones all acquire it through the same
        // wait. The wait comes before the snapshot; otherwise another test's temporary value could
        // be saved as the original.
        mutex_ = CreateMutexA(nullptr, FALSE, "TidyupTestsSimulatorKey");
        WaitForSingleObject(mutex_, INFINITE);
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            keyExisted_ = true;
            DWORD size = 0;
            DWORD type = 0;
            // The first query passes no buffer and only learns type and size; the second fetches
            // the bytes. valueExisted_ is set only when that second query succeeds, so the
            // destructor never writes back bytes it did not get.
            if (RegQueryValueExA(key, "Path", nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
                saved_.resize(size);
                savedType_ = type;
                valueExisted_ = RegQueryValueExA(key, "Path", nullptr, nullptr, saved_.data(),
                                                 &size) == ERROR_SUCCESS;
            }
            RegCloseKey(key);
        }
    }
    RegistryGuard(const RegistryGuard&) = delete;
    RegistryGuard& operator=(const RegistryGuard&) = delete;
    ~RegistryGuard() {
        // Three states can be restored: no key, a key without the value, and a key with its value
        // in the original type.
        if (!keyExisted_) {
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey);
        } else if (HKEY key = Create(); key != nullptr) {
            // Create also brings the key back when the test itself removed it, so restoring does
            // not depend on what the test did.
            if (valueExisted_) {
                RegSetValueExA(key, "Path", 0, savedType_, saved_.data(),
                               static_cast<DWORD>(saved_.size()));
            } else {
                RegDeleteValueA(key, "Path");
            }
            RegCloseKey(key);
        }
        // Released only after the registry is restored, so the next process to hold the mutex
        // takes its snapshot of the original state.
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
    }

    static void SetPath(const std::string& path, DWORD type = REG_SZ) {
        // The extra byte is the terminator that c_str() guarantees. An empty path is therefore
        // stored as one byte, not as a value of length zero.
        SetPathBytes(type, std::string_view(path.c_str(), path.size() + 1));
    }
    // Stores the bytes exactly as given and adds no terminator, which lets a case write types
    // other than strings. It returns void because the ASSERT macros need that; a failed one leaves
    // this helper, not the calling test.
    static void SetPathBytes(DWORD type, std::string_view bytes) {
        HKEY key = Create();
        ASSERT_NE(key, nullptr);
        ASSERT_EQ(RegSetValueExA(key, "Path", 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void RemovePath() {
        HKEY key = Create();
        ASSERT_NE(key, nullptr);
        // The result is ignored because a value that is already absent is the state wanted.
        RegDeleteValueA(key, "Path");
        RegCloseKey(key);
    }
    static void RemoveKey() {
        // RemovePath opens the key through Create, so a key exists by the time it is deleted and
        // the assertion holds even if there was none before.
        RemovePath();
        ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey), ERROR_SUCCESS);
    }

private:
    // Opens the key, or creates it when it is missing. The caller closes the handle; null means
    // failure.
    static HKEY Create() {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) != ERROR_SUCCESS) {
            return nullptr;
        }
        return key;
    }

    HANDLE mutex_ = nullptr;
    bool keyExisted_ = false;
    bool valueExisted_ = false;
    DWORD savedType_ = REG_SZ;
    std::vector<BYTE> saved_;
};

// A scratch simulator folder, removed with everything in it.
class SimulatorFolder {
public:
    SimulatorFolder() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        // Test name plus process id keeps parallel test processes out of each other's folders.
        std::string name =
            std::string("tidyup-") + info->name() + "-" + std::to_string(GetCurrentProcessId());
        for (char& c : name) {
            // A parameterised test has a name such as DeletesTheProductsRunTimeFilesOnly/With, and
            // the slash would otherwise make a nested folder.
            if (c == '/') {
                c = '_';
            }
        }
        root_ = fs::path(temp) / name;
        // Process ids are reused, so a folder left by an interrupted run could carry the same
        // name.
        fs::remove_all(root_);
        for (const char* sub : {"Scenery", "Texture", "ORB\\Common", "ORB\\Aerlan"}) {
            fs::create_directories(root_ / sub);
        }
    }
    SimulatorFolder(const SimulatorFolder&) = delete;
    SimulatorFolder& operator=(const SimulatorFolder&) = delete;
    ~SimulatorFolder() {
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(root_, ec)) {
            // Files that survive may still be read-only, which would stop Windows from deleting
            // them below.
            SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        fs::remove_all(root_, ec);
    }

    std::string Root() const { return root_.string(); }
    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

    void Write(const std::string& relative, const std::string& bytes) const {
        fs::create_directories((root_ / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are written and
        // the file is free before the caller sets attributes, locks it or runs the DLL.
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    bool Exists(const std::string& relative) const { return fs::exists(root_ / relative); }

private:
    fs::path root_;
};

// Zero-filled airport file with the flags written low byte first, so Airport(3) stores 03 00 00 00
// at the flags offset. A size below the header's gives a truncated file.
std::string Airport(std::uint32_t flags, std::size_t size = aerolane::kAirportHeaderSize) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < 4 && aerolane::kFlagsOffset + i < size; ++i) {
        bytes[aerolane::kFlagsOffset + i] = static_cast<char>((flags >> (8 * i)) & 0xFF);
    }
    return bytes;
}

struct SeenBox {
    std::string caption;
    std::string text;
    HWND owner = nullptr;
    bool errorIcon = false;
};

// Answers every dialog box of this thread with OK from a thread timer, which
// fires inside the box's modal loop, and records what it saw.
class MessageBoxAnswerer {
public:
    // The DLL call blocks while a box is open, so the answerer must exist beforehand. With no
    // window given, the timer belongs to this thread, and its callback runs when the box's own
    // loop dispatches the timer message. No second thread is involved, so boxes_ needs no lock.
    MessageBoxAnswerer() {
        seen = &boxes_;
        timer_ = SetTimer(nullptr, 0, 25, &OnTimer);
    }
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;
    ~MessageBoxAnswerer() {
        // The timer stops before the pointer is cleared and boxes_ goes away.
        KillTimer(nullptr, timer_);
        seen = nullptr;
    }
    const std::vector<SeenBox>& Boxes() const { return boxes_; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        EnumThreadWindows(GetCurrentThreadId(), &OnWindow, 0);
    }
    static BOOL CALLBACK OnWindow(HWND window, LPARAM) {
        char cls[64] = {};
        GetClassNameA(window, cls, sizeof cls);
        // #32770 is the window class of dialogs, message boxes included. The fixture's owner
        // window also belongs to this thread, but its class is STATIC, so it is passed over.
        // Returning TRUE continues the enumeration.
        if (std::string(cls) != "#32770" || !IsWindowVisible(window) || seen == nullptr) {
            return TRUE;
        }
        SeenBox box;
        char text[512] = {};
        GetWindowTextA(window, text, sizeof text);
        box.caption = text;
        box.owner = GetWindow(window, GW_OWNER);
        // Predefined icons are shared, so loading this one again gives the handle the box uses and
        // comparing handles is enough.
        const HICON errorIcon = LoadIconA(nullptr, IDI_ERROR);
        for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            GetClassNameA(child, cls, sizeof cls);
            if (lstrcmpiA(cls, "Static") != 0) {
                continue;
            }
            if (SendMessageA(child, STM_GETICON, 0, 0) == reinterpret_cast<LRESULT>(errorIcon)) {
                box.errorIcon = true;
            }
            // The buffer still holds the caption or an earlier child's text. Clearing it keeps
            // that from being taken for the message.
            text[0] = '\0';
            GetWindowTextA(child, text, sizeof text);
            if (text[0] != '\0') {
                box.text = text;
            }
        }
        seen->push_back(box);
        // Posted, not sent, so the box closes from its own loop after this callback has returned
        // and not in the middle of the enumeration. Posted messages are also served ahead of timer
        // messages, so the OK is handled before another tick could record the same box twice.
        PostMessageA(window, WM_COMMAND, IDOK, 0);
        return TRUE;
    }

    // Static because the timer callback carries no pointer of ours. It allows one answerer at a
    // time.
    static inline std::vector<SeenBox>* seen = nullptr;
    std::vector<SeenBox> boxes_;
    UINT_PTR timer_ = 0;
};

class TidyupDll : public testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here skips the test body but TearDown still runs, hence its null
        // checks.
        module_ = LoadLibraryA("Tidyup.dll");
        ASSERT_NE(module_, nullptr);
        initialize_ = Export<UninstInitializeFn>(module_, "UninstInitialize");
        ASSERT_NE(initialize_, nullptr);
        // Created without the visible style, so it never appears on screen. It only has to be a
        // real window that can own a message box; the predefined class saves registering one.
        owner_ = CreateWindowExA(0, "STATIC", "uninstaller", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(owner_, nullptr);
    }
    void TearDown() override {
        if (owner_ != nullptr) {
            DestroyWindow(owner_);
        }
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }

    // Calls UninstInitialize as the uninstaller does and returns the boxes shown.
    std::vector<SeenBox> RunUninstall() {
        // Lives just as long as the call. The return value is copied from it before it is
        // destroyed.
        MessageBoxAnswerer answerer;
        EXPECT_EQ(initialize_(owner_, GetModuleHandleA(nullptr), 0), 0);
        return answerer.Boxes();
    }

    // Declared before the folder, so it is built first and destroyed last: the mutex is held until
    // the scratch folder is gone.
    RegistryGuard registry_;
    SimulatorFolder sim_;
    HMODULE module_ = nullptr;
    UninstInitializeFn initialize_ = nullptr;
    HWND owner_ = nullptr;
};

TEST_F(TidyupDll, ExportsUndecoratedNamesOnly) {
    // A 32-bit stdcall function is normally decorated with the size of its arguments, here three
    // times 4 bytes, hence @12. The uninstaller asks for the plain names.
    for (const char* decorated : {"_UninstInitialize@12", "UninstInitialize@12",
                                  "_UninstUnInitialize@12", "UninstUnInitialize@12"}) {
        EXPECT_EQ(GetProcAddress(module_, decorated), nullptr) << decorated;
    }
}

// Calls fn(owner, 0, 0) as a stdcall caller does, pushing 12 bytes, and
// returns what the call left on the stack beyond them: 0 when fn takes
// exactly those three arguments off, -12 when it takes none.
std::int32_t StackLeftByCall(void* fn, HWND owner, std::int32_t* result) {
    auto target = reinterpret_cast<std::uintptr_t>(fn);
    std::int32_t value = 0;
    // esi keeps the stack pointer from before the pushes and survives the call, since a callee
    // must preserve it. Arguments go on right to left, owner last. Afterwards target holds esi
    // minus esp, and esp is restored whatever the function did. The operands are kept in registers
    // because an address relative to esp would shift with each push.
    asm volatile(
        "movl %%esp, %%esi\n\t"
        "pushl $0\n\t"
        "pushl $0\n\t"
        "pushl %[owner]\n\t"
        "call *%[target]\n\t"
        "movl %%eax, %[value]\n\t"
        "movl %%esi, %[target]\n\t"
        "subl %%esp, %[target]\n\t"
        "movl %%esi, %%esp\n\t"
        : [target] "+r"(target), [value] "=r"(value)
        : [owner] "r"(owner)
        : "eax", "ecx", "edx", "esi", "memory", "cc");
    *result = value;
    // A function that removes nothing leaves esp 12 below esi, so target is 12 and the result -12.
    // One that removes all three arguments gives 0.
    return -static_cast<std::int32_t>(target);
}

// The uninstaller calls both exports with the same three arguments (owner
// window, its instance, a reserved value), so UninstUnInitialize takes them
// too although it reads none: with fewer, the caller's stack would be off.
TEST_F(TidyupDll, BothExportsTakeThreeStdcallArgumentsAndReturnZero) {
    // No answerer runs in this test, so a message box would block it for good. The valid folder
    // path prevents one.
    RegistryGuard::SetPath(sim_.Root());  // an empty simulator folder: no boxes
    for (const char* name : {"UninstInitialize", "UninstUnInitialize"}) {
        void* fn = reinterpret_cast<void*>(GetProcAddress(module_, name));
        ASSERT_NE(fn, nullptr) << name;
        std::int32_t result = -1;
        EXPECT_EQ(StackLeftByCall(fn, owner_, &result), 0) << name;
        EXPECT_EQ(result, 0) << name;
    }
}

// How a case is set up on disk: a plain file, a file with the read-only attribute, a folder
// bearing a file's name, or a file held open without sharing.
enum class Kind { kFile, kReadOnly, kFolder, kLocked };

struct FileCase {
    const char* path;  // below the simulator folder
    std::string bytes;
    Kind kind;
    bool survives;
};

std::vector<FileCase> SimulatorFiles() {
    const std::string gen = Airport(0);
    const std::string manual = Airport(aerolane::AF_MANUAL_OBJECTS);
    // The survivors are near misses. VEXOTr99.BGL fits its pattern and stays only because it is a
    // folder. 0300000.LGO is one character short, and 02101702.LGO has 1 where the pattern wants
    // 0. stations.stale can be found by *.STA through its 8.3 alias, but its long name does not
    // match. The library below ORB\Aerlan\Scenery has the right name in the wrong folder.
    // Lower-case names such as gen2.st must go like the others.
    return {
        {"Scenery\\VEXOTr00.BGL", "lib", Kind::kFile, false},
        {"Scenery\\VEXOTr14.BGL", "lib", Kind::kReadOnly, false},
        {"Scenery\\VEXOTr1.BGL", "lib", Kind::kFile, true},
        {"Scenery\\VEXOTr99.BGL", "", Kind::kFolder, true},
        {"Scenery\\world.bgl", "lib", Kind::kFile, true},
        {"Texture\\00000000.LGO", "tex", Kind::kFile, false},
        {"Texture\\15012345.lgo", "tex", Kind::kReadOnly, false},
        {"Texture\\16000000.LGO", "tex", Kind::kFile, true},
        {"Texture\\02101702.LGO", "tex", Kind::kFile, true},
        {"Texture\\0300000.LGO", "tex", Kind::kFile, true},
        {"Texture\\03000000.LGO", "", Kind::kFolder, true},
        {"Texture\\runway.bmp", "tex", Kind::kFile, true},
        {"ORB\\Common\\GEN.ST", gen, Kind::kFile, false},
        {"ORB\\Common\\gen2.st", Airport(aerolane::AF_GENERATED_OBJECTS, 1000), Kind::kReadOnly,
         false},
        {"ORB\\Common\\MANUAL.ST", manual, Kind::kFile, true},
        {"ORB\\Common\\BOTH.ST", Airport(3), Kind::kFile, true},
        {"ORB\\Common\\SHORT.ST", Airport(0, 270), Kind::kFile, true},
        {"ORB\\Common\\LOCKED.ST", gen, Kind::kLocked, true},
        {"ORB\\Common\\_SAMPLE.ST", gen, Kind::kFile, true},
        {"ORB\\Common\\_TEMP.ST", manual, Kind::kReadOnly, false},
        {"ORB\\Common\\Folder.ST", "", Kind::kFolder, true},
        {"ORB\\Common\\Aircraft.REG", "reg", Kind::kFile, false},
        {"ORB\\Common\\Areas.REG", "reg", Kind::kReadOnly, false},
        {"ORB\\Common\\Areas.CFG", "cfg", Kind::kFile, true},
        {"ORB\\Common\\Saved.REG", "", Kind::kFolder, true},
        {"ORB\\Common\\030002.STA", "sta", Kind::kFile, false},
        {"ORB\\Common\\140099.sta", "sta", Kind::kReadOnly, false},
        {"ORB\\Common\\AB1234.STA", gen, Kind::kFile, true},
        {"ORB\\Common\\stations.stale", "txt", Kind::kFile, true},
        {"ORB\\Common\\030002.STA.old", "sta", Kind::kFile, true},
        {"ORB\\Aerlan\\Aerlan.hlp", "hlp", Kind::kFile, false},
        {"ORB\\Aerlan\\Aerlan.cnt", "cnt", Kind::kReadOnly, false},
        {"ORB\\Aerlan\\AerlanX.hlp", "hlp", Kind::kFile, true},
        {"ORB\\Aerlan\\Aerlan.old", "", Kind::kFolder, true},
        {"ORB\\Aerlan\\Scenery\\VEXOTr00.BGL", "lib", Kind::kFile, true},
        {"ORB\\_ORB.INI", "ini", Kind::kFile, true},
    };
}

// The parameter says whether the stored folder ends in a backslash.
class TidyupDllFolder : public TidyupDll, public testing::WithParamInterface<bool> {};

TEST_P(TidyupDllFolder, DeletesTheProductsRunTimeFilesOnly) {
    const std::vector<FileCase> cases = SimulatorFiles();
    std::vector<HANDLE> locks;
    for (const FileCase& c : cases) {
        if (c.kind == Kind::kFolder) {
            fs::create_directories(sim_.Path(c.path));
            continue;
        }
        sim_.Write(c.path, c.bytes);
        if (c.kind == Kind::kReadOnly) {
            // Set after writing, because a read-only file could not be opened for writing.
            SetFileAttributesA(sim_.Path(c.path).c_str(), FILE_ATTRIBUTE_READONLY);
        } else if (c.kind == Kind::kLocked) {
            // Share mode 0 makes further opens fail while the handle lives, so the DLL cannot read
            // this header and the file must stay, although the same bytes in GEN.ST lead to its
            // deletion.
            locks.push_back(CreateFileA(sim_.Path(c.path).c_str(), GENERIC_READ, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_NE(locks.back(), INVALID_HANDLE_VALUE);
        }
    }
    RegistryGuard::SetPath(GetParam() ? sim_.Root() + "\\" : sim_.Root());

    // The locked file must be passed over silently: no box may appear for it.
    EXPECT_TRUE(RunUninstall().empty());

    // Closed before the folder is torn down, since a file held without sharing could not be
    // removed.
    for (HANDLE lock : locks) {
        CloseHandle(lock);
    }
    for (const FileCase& c : cases) {
        EXPECT_EQ(sim_.Exists(c.path), c.survives) << c.path;
    }
}

INSTANTIATE_TEST_SUITE_P(TrailingBackslash, TidyupDllFolder, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             // These become the test name's suffix and thereby part of the scratch
                             // folder's name.
                             return param.param ? "With" : "Without";
                         });

TEST_F(TidyupDll, RegistryFailuresShowTheirMessageAndDeleteNothing) {
    struct Case {
        const char* label;
        // Puts the registry into the failing state. The lambdas capture nothing, so they convert
        // to plain function pointers; the root is passed in for the cases that store it.
        void (*prepare)(const std::string& root);
    };
    // A value of another type is no folder name, even when its bytes spell one.
    const Case cases[] = {
        {"key missing", [](const std::string&) { RegistryGuard::RemoveKey(); }},
        {"value missing", [](const std::string&) { RegistryGuard::RemovePath(); }},
        {"value empty", [](const std::string&) { RegistryGuard::SetPath(""); }},
        {"binary value", [](const std::string& root) { RegistryGuard::SetPath(root, REG_BINARY); }},
        {"list value",
         [](const std::string& root) {
             // A list value ends each string with a terminator and the whole list with one more,
             // so this is a well-formed list whose first entry is the real folder.
             RegistryGuard::SetPathBytes(
                 REG_MULTI_SZ, std::string(root.c_str(), root.size() + 1) + std::string(1, '\0'));
         }},
        {"number value",
         [](const std::string&) { RegistryGuard::SetPathBytes(REG_DWORD, std::string(4, 'C')); }},
    };
    // All four names qualify for deletion without a look at their contents, so a clean-up that
    // carried on after the error would remove them.
    for (const char* path : {"Scenery\\VEXOTr00.BGL", "ORB\\Common\\_TEMP.ST",
                             "ORB\\Common\\Aircraft.REG", "ORB\\Aerlan\\Aerlan.hlp"}) {
        sim_.Write(path, "x");
    }
    // Relative paths would resolve against the current folder.
    SetCurrentDirectoryA(sim_.Root().c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from a good value, because the one before may have removed the key or
        // changed the type. Only prepare's change can then cause the failure.
        RegistryGuard::SetPath(sim_.Root());
        c.prepare(sim_.Root());

        const std::vector<SeenBox> boxes = RunUninstall();

        // An assertion, not an expectation, since the lines below index the first box.
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_EQ(boxes[0].caption, "Un-installation Error");
        EXPECT_EQ(boxes[0].text, "Could not find the appropriate key in the Registry!");
        EXPECT_EQ(boxes[0].owner, owner_);
        EXPECT_TRUE(boxes[0].errorIcon);
        EXPECT_TRUE(sim_.Exists("Scenery\\VEXOTr00.BGL"));
        EXPECT_TRUE(sim_.Exists("ORB\\Common\\_TEMP.ST"));
        EXPECT_TRUE(sim_.Exists("ORB\\Common\\Aircraft.REG"));
        EXPECT_TRUE(sim_.Exists("ORB\\Aerlan\\Aerlan.hlp"));
    }
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // Windows does not remove a folder that is a process's current one, so the test steps out
    // before the fixture deletes it.
    SetCurrentDirectoryA(temp);
}

// Installers may store the folder as an expandable string; it names the
// folder just the same.
TEST_F(TidyupDll, ExpandableStringPathIsTheFolder) {
    // _TEMP.ST is deleted by name alone, so a single byte is enough and no airport header is
    // needed.
    sim_.Write("ORB\\Common\\_TEMP.ST", "x");
    RegistryGuard::SetPath(sim_.Root(), REG_EXPAND_SZ);

    EXPECT_TRUE(RunUninstall().empty());
    EXPECT_FALSE(sim_.Exists("ORB\\Common\\_TEMP.ST"));
}

}  // namespace
