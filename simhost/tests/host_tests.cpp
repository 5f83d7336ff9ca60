// The host with real modules: the probe DLLs built next to this program.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "simhost/core/model_file.h"
#include "simhost/sim_host.h"
#include "simhost/tests/probe/probe_services.h"
#include "siminterface/data_block.h"
#include "siminterface/host_services.h"
#include "siminterface/model_descriptor.h"

namespace aerolane::simhost {
namespace {

namespace sim = aerolane::sim;
namespace fs = std::filesystem;

using U32Fn = std::uint32_t(SIMCALL*)(std::uint32_t);
using PlayFn = std::uint32_t(SIMCALL*)(const char*);

fs::path ProgramFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    return fs::path(path).parent_path();
}

const std::string kProbe = (ProgramFolder() / "SimhostProbe").string();
const std::string kPartner = (ProgramFolder() / "SimhostPartner").string();

// A fresh simulator folder with an ORB subfolder, removed afterwards.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::path(temp) / ("simhost-" + std::string(info->name()) + "-" +
                                    std::to_string(GetCurrentProcessId()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "ORB");
    }
    void TearDown() override {
        host_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    Host& Start(const HostOptions& options = {}) {
        host_ = std::make_unique<Host>(folder_, options);
        return *host_;
    }
    void WriteFile(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(folder_ / relative, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Service k of the loaded module with this id.
    template <typename Fn>
    Fn ModuleService(std::uint32_t id, std::size_t k) {
        return sim::HostService<Fn>(host_->ModuleRecord(id), k);
    }
    std::uint32_t Query(std::uint32_t id, std::uint32_t what) {
        return ModuleService<U32Fn>(id, aerolane::simhost::testing::kQuery)(what);
    }
    std::vector<std::string> LogLinesContaining(const std::string& text) const {
        std::vector<std::string> lines;
        for (const LogEntry& e : host_->Log()) {
            if (e.text.find(text) != std::string::npos) {
                lines.push_back(e.text);
            }
        }
        return lines;
    }

    fs::path folder_;
    std::unique_ptr<Host> host_;
};

// --- Binding, init and deinit -------------------------------------------------------

TEST_F(HostTest, BindsImportsBeforeInitWhateverTheLoadOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> modules;
        bool initOk;
        std::uint32_t partnerAnswer;  // 0x1000 + the probe's inits before the partner's
    };
    const Case cases[] = {
        {"probe first", {kProbe, kPartner}, true, 0x1001},
        {"partner first", {kPartner, kProbe}, true, 0x1000},
        {"partner alone", {kPartner}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host& host = Start();
        for (const std::string& m : c.modules) {
            ASSERT_TRUE(host.LoadModule(m));
        }
        EXPECT_EQ(host.Init(), c.initOk);
        const std::uint32_t imports =
            Query(aerolane::simhost::testing::kPartnerId, aerolane::simhost::testing::kImportCount);
        const std::uint32_t all = (1U << imports) - 1;
        const std::uint32_t expectedSet = c.initOk ? all : all & ~(1U << (imports - 1));
        EXPECT_EQ(Query(aerolane::simhost::testing::kPartnerId,
                        aerolane::simhost::testing::kImportsSetAtInit),
                  expectedSet);
        EXPECT_EQ(Query(aerolane::simhost::testing::kPartnerId,
                        aerolane::simhost::testing::kPartnerAnswer),
                  c.partnerAnswer);

        // The partner's table holds the host's records, the data block and the probe.
        const auto modules = host.Modules();
        auto partner = std::find_if(modules.begin(), modules.end(), [](const ModuleInfo& m) {
            return m.id == aerolane::simhost::testing::kPartnerId;
        });
        ASSERT_NE(partner, modules.end());
        const auto* table = reinterpret_cast<const sim::ImportEntry*>(
            GetProcAddress(partner->handle, "ImportTable"));
        ASSERT_NE(table, nullptr);
        for (; table->moduleId != 0; ++table) {
            if (table->moduleId == sim::kModuleDataBlock) {
                EXPECT_EQ(table->linkage, host.DataBlock());
            } else {
                EXPECT_EQ(table->linkage, host.ModuleRecord(table->moduleId)) << table->moduleId;
            }
        }
        host.Deinit();
        host_.reset();
    }
}

TEST_F(HostTest, InitsInLoadOrderAndDeinitsInReverse) {
    Host& host = Start();
    ASSERT_TRUE(host.LoadModule(kProbe + ".dll"));  // an extension given is kept
    ASSERT_TRUE(host.LoadModule(kPartner));
    EXPECT_EQ(Query(aerolane::simhost::testing::kProbeId, aerolane::simhost::testing::kInitCalls),
              0U);
    ASSERT_TRUE(host.Init());
    host.Deinit();
    std::vector<std::string> order;
    for (const std::string& line : LogLinesContaining(": init")) {
        order.push_back(line);
    }
    for (const std::string& line : LogLinesContaining(": deinit")) {
        order.push_back(line);
    }
    ASSERT_EQ(order.size(), 4U);
    EXPECT_NE(order[0].find("SimhostProbe"), std::string::npos);
    EXPECT_NE(order[1].find("SimhostPartner"), std::string::npos);
    EXPECT_NE(order[2].find("SimhostPartner"), std::string::npos);
    EXPECT_NE(order[3].find("SimhostProbe"), std::string::npos);
    EXPECT_TRUE(host.Modules().empty());
    EXPECT_FALSE(host.LoadModule(kProbe));  // no loading after shut-down
}

TEST_F(HostTest, EarlyListModulesGetListServicesTenPlacesEarlier) {
    Host& host = Start();
    host.SetListServices("SIMHOSTPROBE", ListServices::kEarly);
    ASSERT_TRUE(host.LoadModule(kProbe));
    ASSERT_TRUE(host.LoadModule(kPartner));
    ASSERT_TRUE(host.Init());
    auto coreOf = [&](const char* name) {
        for (const ModuleInfo& m : host.Modules()) {
            if (m.path.find(name) != std::string::npos) {
                const auto* table = reinterpret_cast<const sim::ImportEntry*>(
                    GetProcAddress(m.handle, "ImportTable"));
                return table[0].linkage;
            }
        }
        return static_cast<void*>(nullptr);
    };
    const void* early = coreOf("SimhostProbe");
    const void* standard = coreOf("SimhostPartner");
    EXPECT_EQ(standard, host.ModuleRecord(sim::kModuleCore));
    ASSERT_NE(early, standard);
    for (const auto& [earlyK, standardK] :
         {std::pair<std::size_t, std::size_t>{sim::kEarlyListAppend, sim::kListAppend},
          {sim::kEarlyListFree, sim::kListFree},
          {sim::kEarlyListRemove, sim::kListRemove},
          {sim::kEarlyListClear, sim::kListClear},
          {sim::kEarlyListFind, sim::kListFind},
          {sim::kTextCopy, sim::kTextCopy},
          {sim::kReadProfileString, sim::kReadProfileString}}) {
        EXPECT_EQ(sim::HostService<void*>(early, earlyK),
                  sim::HostService<void*>(standard, standardK))
            << earlyK;
    }
}

// --- Events -------------------------------------------------------------------------

TEST_F(HostTest, StepsFireEventsOnTheirCadence) {
    Host& host = Start();
    ASSERT_TRUE(host.LoadModule(kProbe));
    ASSERT_TRUE(host.Init());
    auto attach = ModuleService<U32Fn>(aerolane::simhost::testing::kProbeId,
                                       aerolane::simhost::testing::kAttach);
    auto detach = ModuleService<U32Fn>(aerolane::simhost::testing::kProbeId,
                                       aerolane::simhost::testing::kDetach);
    auto fired = ModuleService<U32Fn>(aerolane::simhost::testing::kProbeId,
                                      aerolane::simhost::testing::kFired);
    struct Case {
        std::uint32_t event;
        std::uint32_t in36Frames;
    };
    const Case cases[] = {{sim::kEventFrame, 36},
                          {sim::kEventTimer, 12},
                          {sim::kEventPeriodic, 2},
                          {sim::kEventSceneDraw, 36}};
    for (const Case& c : cases) {
        EXPECT_EQ(attach(c.event), 1U);
        EXPECT_EQ(host.HandlerCount(c.event), 1U);
    }
    host.ClearReceivedMessages();
    host.StepFrames(36);
    EXPECT_EQ(host.Frame(), 36U);
    for (const Case& c : cases) {
        EXPECT_EQ(fired(c.event), c.in36Frames) << c.event;
        EXPECT_EQ(detach(c.event), 1U);
        EXPECT_EQ(detach(c.event), 0U);  // not attached any more
        EXPECT_EQ(host.HandlerCount(c.event), 0U);
    }
    host.StepFrames(36);
    for (const Case& c : cases) {
        EXPECT_EQ(fired(c.event), c.in36Frames) << c.event;
    }
    attach(sim::kEventTimer);
    host.StepFrames(1);
    host.StepTimerTicks(2);  // to the next tick, then one more
    EXPECT_EQ(host.Frame(), 72U + 6);
    EXPECT_EQ(fired(sim::kEventTimer), 12U + 2);
    // The frame is repainted on the first frame and then once a second.
    EXPECT_EQ(host.ReceivedMessages(WM_NCPAINT).size(), 1U + 72 / 18);
    // The frame time and rate in the data block say 18 frames per second.
    EXPECT_EQ(host.Read<std::uint16_t>(sim::data::kFrameTime), 1820);
    EXPECT_EQ(host.Read<std::uint16_t>(sim::data::kRate), 256);
}

TEST_F(HostTest, ReportsWhatModulesLeaveBehindAtDeinit) {
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "leaves" : "cleans up");
        Host& host = Start();
        ASSERT_TRUE(host.LoadModule(kProbe));
        ASSERT_TRUE(host.Init());
        ModuleService<U32Fn>(aerolane::simhost::testing::kProbeId,
                             aerolane::simhost::testing::kLeaveHandlers)(leave ? 1 : 0);
        ModuleService<U32Fn>(aerolane::simhost::testing::kProbeId,
                             aerolane::simhost::testing::kAttach)(sim::kEventTimer);
        ModuleService<U32Fn>(aerolane::simhost::testing::kProbeId,
                             aerolane::simhost::testing::kHook)(1);
        host.Deinit();
        EXPECT_EQ(host.HandlersLeftAtDeinit(), leave ? 1U : 0U);
        EXPECT_EQ(host.HookLeftAtDeinit(), leave);
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host.MainWindow(), GWLP_WNDPROC)),
                  host.OriginalWindowProc());
        host.StepFrames(5);  // nothing of the unloaded module runs
        EXPECT_EQ(host.Frame(), 0U);
        host_.reset();
    }
}

TEST_F(HostTest, InitAgainCallsTheModulesInitWithoutDeinit) {
    Host& host = Start();
    ASSERT_TRUE(host.LoadModule(kProbe));
    ASSERT_TRUE(host.Init());
    const auto probe = aerolane::simhost::testing::kProbeId;
    EXPECT_TRUE(host.InitModuleAgain("simhostprobe")) << "the file name, any case";
    EXPECT_EQ(Query(probe, aerolane::simhost::testing::kInitCalls), 2U);
    EXPECT_EQ(Query(probe, aerolane::simhost::testing::kDeinitCalls), 0U);
    EXPECT_FALSE(host.InitModuleAgain("Nothing"));
}

// --- Data block ------------------------------------------------------------------------

TEST_F(HostTest, DataBlockCoversEveryOffsetAndIsZeroOrThePattern) {
    struct Case {
        const char* what;
        std::optional<std::uint32_t> fill;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"zeros by default", std::nullopt, 0},
        {"a pattern", 0xA5C3E1F0U, 0xA5C3E1F0U},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostOptions options;
        options.dataBlockFill = c.fill;
        Host& host = Start(options);
        ASSERT_EQ(host.DataBlockSize(), std::size_t{1} << 24) << "every 24-bit offset";
        for (const std::size_t offset : {std::size_t{0x10}, std::size_t{0x2000},
                                         std::size_t{0x7FFFF0}, host.DataBlockSize() - 4}) {
            EXPECT_EQ(host.Read<std::uint32_t>(offset), c.expected) << offset;
        }
        // The host's own fields are set over the pattern.
        EXPECT_EQ(host.Read<std::uint16_t>(sim::data::kFrameTime), 1820U);
        EXPECT_EQ(host.Read<std::uint16_t>(sim::data::kRate), 256U);
        EXPECT_EQ(host.Read<std::uint32_t>(sim::data::kHostObjectNamed), 0U);
        host_.reset();
    }
}

// --- Main window ----------------------------------------------------------------------

TEST_F(HostTest, ShowsTheOtherMenuBarAndTheFirstAgain) {
    Host& host = Start();
    ASSERT_NE(host.OtherMenuBar(), nullptr);
    ASSERT_NE(host.OtherMenuBar(), host.MenuBar());
    host.ShowOtherMenuBar();
    EXPECT_EQ(GetMenu(host.MainWindow()), host.OtherMenuBar());
    EXPECT_EQ(GetMenuItemID(GetSubMenu(host.OtherMenuBar(), 0), 0),
              aerolane::simhost::kMenuOtherFlightEnd);
    host.ShowFirstMenuBar();
    EXPECT_EQ(GetMenu(host.MainWindow()), host.MenuBar());
    EXPECT_EQ(LogLinesContaining("menu bar: the").size(), 2U);
}

TEST_F(HostTest, ForeignSubclassPassesMessagesOnAndUnwindsToWhatItSaw) {
    Host& host = Start();
    ASSERT_TRUE(host.AddForeignSubclass());
    EXPECT_FALSE(host.AddForeignSubclass()) << "one at a time";
    host.ClearReceivedMessages();
    host.SendToMainWindow(WM_COMMAND, kMenuOptionsSound, 0);
    EXPECT_EQ(host.ReceivedMessages(WM_COMMAND).size(), 1U);
    EXPECT_GE(host.ForeignSubclassMessages(), 1U);
    ASSERT_TRUE(host.RemoveForeignSubclass());
    EXPECT_FALSE(host.RemoveForeignSubclass());
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host.MainWindow(), GWLP_WNDPROC)),
              host.OriginalWindowProc());
}

TEST_F(HostTest, CommandsAModuleDoesNotTakeReachTheSimulatorUnchanged) {
    Host& host = Start();
    ASSERT_TRUE(host.LoadModule(kProbe));
    ASSERT_TRUE(host.Init());
    ASSERT_NE(host.MenuBar(), nullptr);
    EXPECT_EQ(GetMenu(host.MainWindow()), host.MenuBar());
    char title[32] = {};
    GetMenuStringA(host.MenuBar(), 1, title, sizeof title, MF_BYPOSITION);
    EXPECT_STREQ(title, "&Options");

    ASSERT_EQ(ModuleService<U32Fn>(aerolane::simhost::testing::kProbeId,
                                   aerolane::simhost::testing::kHook)(1),
              1U);
    EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host.MainWindow(), GWLP_WNDPROC)),
              host.OriginalWindowProc());
    host.ClearReceivedMessages();
    host.SendToMainWindow(WM_COMMAND, aerolane::simhost::testing::kProbeCommand, 0);
    const WPARAM other = MAKEWPARAM(kMenuOptionsSettings, 1);
    host.SendToMainWindow(WM_COMMAND, other, 0);
    EXPECT_EQ(Query(aerolane::simhost::testing::kProbeId, aerolane::simhost::testing::kSwallowed),
              1U);
    const auto commands = host.ReceivedMessages(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1U);
    EXPECT_EQ(commands[0].wParam, other);
    EXPECT_EQ(commands[0].lParam, 0);

    ModuleService<U32Fn>(aerolane::simhost::testing::kProbeId,
                         aerolane::simhost::testing::kHook)(0);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host.MainWindow(), GWLP_WNDPROC)),
              host.OriginalWindowProc());

    sim::WindowHandle window = nullptr;
    sim::WindowHandle view = nullptr;
    host.Service<sim::GetMainWindowFn>(sim::kModuleCore, sim::kGetMainWindow)(&window, &view);
    EXPECT_EQ(window, host.MainWindow());
    EXPECT_EQ(view, host.ViewWindow());
}

TEST_F(HostTest, ExitAndEndSimulatorEndTheRun) {
    Host& host = Start();
    host.StepFrames(2);
    host.Service<sim::EndSimulatorFn>(sim::kModuleCore, sim::kEndSimulator)();
    EXPECT_TRUE(host.Ended());
    EXPECT_EQ(host.EndSimulatorCalls(), 1U);
    host.StepFrames(5);
    EXPECT_EQ(host.Frame(), 2U);

    host_.reset();
    Host& again = Start();
    again.SendToMainWindow(WM_COMMAND, kMenuFlightExit, 0);
    EXPECT_TRUE(again.Ended());
    EXPECT_EQ(again.EndSimulatorCalls(), 0U);
}

TEST_F(HostTest, ModalDialogsAreAnsweredFromTheirOwnLoop) {
    HostOptions options;
    options.cancelUnansweredDialogs = true;
    Host& host = Start(options);
    struct Case {
        UINT style;
        int queued;  // 0 = nothing queued
        int result;
        bool answered;
    };
    const Case cases[] = {
        {MB_YESNO, IDNO, IDNO, true},
        {MB_YESNO, IDYES, IDYES, true},
        {MB_OKCANCEL, 0, IDCANCEL, false},
    };
    for (const Case& c : cases) {
        if (c.queued != 0) {
            host.QueueDialogAnswer(c.queued);
        }
        EXPECT_EQ(MessageBoxA(host.MainWindow(), "Continue?", "Question", c.style), c.result);
        EXPECT_EQ(host.PendingDialogAnswers(), 0U);
        ASSERT_FALSE(host.Dialogs().empty());
        const DialogRecord& seen = host.Dialogs().back();
        EXPECT_EQ(seen.title, "Question");
        EXPECT_EQ(seen.answer, c.result);
        EXPECT_EQ(seen.answered, c.answered);
        EXPECT_TRUE(std::any_of(seen.controls.begin(), seen.controls.end(),
                                [](const DialogControl& k) { return k.text == "Continue?"; }));
    }
    EXPECT_EQ(host.Dialogs().size(), 3U);
    EXPECT_TRUE(IsWindowEnabled(host.MainWindow()));
}

BOOL CALLBACK EndAnyDialog(HWND window, LPARAM) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "#32770") {
        EndDialog(window, IDOK);
    }
    return TRUE;
}

void CALLBACK AnswerLikeAnotherTest(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    EnumThreadWindows(GetCurrentThreadId(), EndAnyDialog, 0);
}

TEST_F(HostTest, DialogsNobodyQueuedForAreLeftToOtherAnswerers) {
    Host& host = Start();
    SetTimer(nullptr, 0, 300, AnswerLikeAnotherTest);
    EXPECT_EQ(MessageBoxA(host.MainWindow(), "Proceed?", "Other", MB_OKCANCEL), IDOK);
    ASSERT_EQ(host.Dialogs().size(), 1U);
    EXPECT_EQ(host.Dialogs()[0].answer, 0);
    EXPECT_FALSE(host.Dialogs()[0].answered);
}

// --- Profiles ---------------------------------------------------------------------------

TEST_F(HostTest, ProfileKindsGiveTheExtension) {
    Host& host = Start();
    auto write =
        host.Service<sim::WriteProfileStringFn>(sim::kModuleCore, sim::kWriteProfileString);
    auto read = host.Service<sim::ReadProfileStringFn>(sim::kModuleCore, sim::kReadProfileString);
    struct Case {
        std::uint32_t kind;
        const char* file;  // nullptr: refused
    };
    const Case cases[] = {{28, "ORB\\Kinds.LOG"}, {36, "ORB\\Kinds.CFG"}, {21, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(write("General", "Key", "v1", "ORB\\Kinds", c.kind), c.file != nullptr ? 1 : 0);
        char buffer[16] = "junk";
        const std::uint32_t n = read("General", "Key", buffer, sizeof buffer, "ORB\\Kinds", c.kind);
        if (c.file == nullptr) {
            EXPECT_EQ(n, 0U);
            EXPECT_STREQ(buffer, "");
            continue;
        }
        EXPECT_EQ(n, 2U);
        EXPECT_STREQ(buffer, "v1");
        EXPECT_TRUE(fs::exists(folder_ / "ORB" / fs::path(c.file).filename()));
        // Deleting the section leaves the default.
        EXPECT_EQ(write("General", nullptr, nullptr, "ORB\\Kinds", c.kind), 1);
        EXPECT_EQ(read("General", "Key", buffer, sizeof buffer, "ORB\\Kinds", c.kind), 0U);
    }
    ASSERT_EQ(host.ProfileWrites().size(), 4U);
    EXPECT_EQ(host.ProfileWrites()[0].file, "ORB\\Kinds.LOG");
    EXPECT_EQ(host.ProfileWrites()[0].value, "v1");
    EXPECT_FALSE(host.ProfileWrites()[1].key.has_value());
}

// --- Sounds, texts, drawing, host objects ----------------------------------------------

TEST_F(HostTest, SoundsNeedTheirFileAndEndLaterOnAFrame) {
    WriteFile("ORB\\Menu.WAV", {'R', 'I', 'F', 'F'});
    HostOptions options;
    options.soundFrames = 4;
    Host& host = Start(options);
    ASSERT_TRUE(host.LoadModule(kProbe));
    ASSERT_TRUE(host.Init());
    auto play = ModuleService<PlayFn>(aerolane::simhost::testing::kProbeId,
                                      aerolane::simhost::testing::kPlay);
    const std::uint32_t handle = play("ORB\\Menu");
    EXPECT_NE(handle, 0U);
    EXPECT_EQ(play("ORB\\Missing"), 0U);
    EXPECT_EQ(host.SoundsPlaying(), 1U);
    host.StepFrames(3);
    EXPECT_EQ(Query(aerolane::simhost::testing::kProbeId, aerolane::simhost::testing::kSoundEnds),
              0U);
    host.StepFrames(1);
    EXPECT_EQ(Query(aerolane::simhost::testing::kProbeId, aerolane::simhost::testing::kSoundEnds),
              1U);
    EXPECT_EQ(
        Query(aerolane::simhost::testing::kProbeId, aerolane::simhost::testing::kLastSoundEnded),
        handle);
    EXPECT_EQ(host.SoundsPlaying(), 0U);
    EXPECT_EQ(host.SoundsLoaded(), 0U);  // the probe frees what ended
    using Op = SoundCall::Op;
    const std::vector<Op> expected = {Op::kLoad, Op::kStart, Op::kLoad, Op::kEnd, Op::kFree};
    ASSERT_EQ(host.Sounds().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(host.Sounds()[i].op, expected[i]) << i;
    }
    EXPECT_EQ(host.Sounds()[2].value, 1U);  // the missing file failed
    EXPECT_EQ(host.Sounds()[3].frame, 4U);
    EXPECT_EQ(host.Service<sim::GetSoundVolumeFn>(sim::kModuleSound, sim::kGetSoundVolume)(4),
              options.soundVolume);
}

TEST_F(HostTest, TextsAndDrawingAreRecorded) {
    Host& host = Start();
    host.StepFrames(1);
    host.Service<sim::ShowTextFn>(sim::kModuleText, sim::kShowText)("Hello", 4, 36, 0);
    EXPECT_EQ(host.TextOnScreen(), "Hello");
    host.StepFrames(35);
    EXPECT_EQ(host.TextOnScreen(), "Hello");
    host.StepFrames(1);
    EXPECT_FALSE(host.TextOnScreen().has_value());
    ASSERT_EQ(host.Texts().size(), 1U);
    EXPECT_EQ(host.Texts()[0].duration, 36U);
    EXPECT_EQ(host.Texts()[0].frame, 1U);

    const std::uint8_t model[4] = {0x22, 0, 0, 0};
    PositionRecord where{};
    where.latitude = 123;
    where.heading = 0x4000'0000;
    host.Service<sim::DrawModelFn>(sim::kModuleScenery, sim::kDrawModel)(model, &where);
    ASSERT_EQ(host.Draws().size(), 1U);
    EXPECT_EQ(host.Draws()[0].model, model);
    EXPECT_EQ(host.Draws()[0].position, where);
}

TEST_F(HostTest, HostObjectsAreSelectedByName) {
    Host& host = Start();
    host.SetHostObjects({"Cessna 182", "Learjet 45"});
    auto select = host.Service<sim::SelectByNameFn>(sim::kModuleObjects, sim::kSelectByName);
    auto getName = host.Service<sim::GetNameFn>(sim::kModuleObjects, sim::kGetName);
    const std::uint8_t* object = host.DataBlock() + sim::data::kHostObject;
    char name[80];
    EXPECT_EQ(host.Read<std::uint32_t>(sim::data::kHostObjectNamed), 0U);
    EXPECT_EQ(getName(object, 1, name, sizeof name), 0);
    EXPECT_STREQ(name, "");
    struct Case {
        const char* name;
        std::int32_t result;
        const char* reported;
    };
    const Case cases[] = {
        {"Learjet 45", 1, "Learjet 45"},
        {"cessna 182", 1, "Cessna 182"},  // matched ignoring case, reported as the host spells it
        {"Concorde", 0, "Cessna 182"},    // selection unchanged
    };
    for (const Case& c : cases) {
        EXPECT_EQ(select(c.name), c.result) << c.name;
        EXPECT_EQ(getName(object, 1, name, sizeof name), 1) << c.name;
        EXPECT_STREQ(name, c.reported);
    }
    EXPECT_EQ(getName(object, 1, name, 4), 1);
    EXPECT_STREQ(name, "Ces");
    host.Write<std::uint32_t>(sim::data::kHostObjectNamed, 0);
    EXPECT_EQ(getName(object, 1, name, sizeof name), 0);
    host.SelectHostObject(1);
    EXPECT_EQ(host.SelectedHostObject(), "Learjet 45");
}

// --- The module loader service -----------------------------------------------------------

TEST_F(HostTest, LoadModuleServiceLoadsProgramsAndModels) {
    ModelFile model;
    model.count = 3;
    model.tag = {'T', 'E', 'S', 'T'};
    model.code = {0x34, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0x22, 0};
    WriteFile("ORB\\Plane.MDL", BuildModelFile(model, 1400));
    WriteFile("ORB\\Broken.MDL", {'A', 'M', 'D', 'L'});
    Host& host = Start();
    ASSERT_TRUE(host.Init());
    auto load = host.Service<sim::LoadModuleFn>(sim::kModuleCore, sim::kLoadModule);
    auto unload = host.Service<sim::UnloadModuleFn>(sim::kModuleCore, sim::kUnloadModule);

    struct Case {
        const char* path;
        std::uint32_t kind;
        bool loads;
    };
    const Case failures[] = {{"ORB\\Missing", 21, false},
                             {"ORB\\Missing", 20, false},
                             {"ORB\\Broken", 20, false},
                             {"ORB\\Plane", 7, false}};
    for (const Case& c : failures) {
        std::uintptr_t slot = 0;
        load(&slot, c.path, c.kind);
        EXPECT_EQ(slot, sim::kLoadModuleFailed) << c.path << " " << c.kind;
    }

    // A program module is bound and initialised; unloading deinitialises it.
    std::uintptr_t program = 0;
    load(&program, kProbe.c_str(), sim::kModuleKindProgram);
    ASSERT_NE(program, sim::kLoadModuleFailed);
    EXPECT_EQ(reinterpret_cast<const void*>(program),
              host.ModuleRecord(aerolane::simhost::testing::kProbeId));
    EXPECT_EQ(Query(aerolane::simhost::testing::kProbeId, aerolane::simhost::testing::kInitCalls),
              1U);
    EXPECT_EQ(
        Query(aerolane::simhost::testing::kProbeId, aerolane::simhost::testing::kImportsSetAtInit),
        (1U << Query(aerolane::simhost::testing::kProbeId,
                     aerolane::simhost::testing::kImportCount)) -
            1);
    std::uintptr_t again = 0;
    load(&again, kProbe.c_str(), sim::kModuleKindProgram);  // counted, not loaded twice
    EXPECT_EQ(again, program);
    EXPECT_EQ(Query(aerolane::simhost::testing::kProbeId, aerolane::simhost::testing::kInitCalls),
              1U);
    unload(&again);
    EXPECT_EQ(again, 0U);
    EXPECT_NE(host.ModuleRecord(aerolane::simhost::testing::kProbeId), nullptr);
    unload(&program);
    EXPECT_EQ(host.ModuleRecord(aerolane::simhost::testing::kProbeId), nullptr);
    EXPECT_EQ(LogLinesContaining("SimhostProbe.DLL: deinit").size(), 1U);

    // A model: service 0 hands out the descriptor of the file's code.
    std::uintptr_t slot = 0;
    load(&slot, "ORB\\Plane", sim::kModuleKindAircraftModel);
    ASSERT_NE(slot, sim::kLoadModuleFailed);
    auto service0 = sim::HostService<sim::GetModelDescriptorFn>(reinterpret_cast<const void*>(slot),
                                                                sim::kModelDescriptorService);
    ASSERT_NE(service0, nullptr);
    sim::ModelDescriptor* d = nullptr;
    service0(&d);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->length, model.code.size());
    EXPECT_EQ(std::memcmp(d->code, model.code.data(), model.code.size()), 0);
    EXPECT_EQ(d->count, 3U);
    EXPECT_EQ(d->tag, model.tag);
    sim::InstanceHandle instance = reinterpret_cast<sim::InstanceHandle>(1);
    host.Service<sim::GetModuleInstanceFn>(sim::kModuleCore, sim::kGetModuleInstance)(
        reinterpret_cast<const void*>(slot), &instance);
    EXPECT_EQ(instance, nullptr);
    const std::uint8_t* next = static_cast<const std::uint8_t*>(
        host.Service<sim::NextInstructionFn>(sim::kModuleScenery, sim::kNextInstruction)(d->code));
    EXPECT_EQ(next, d->code + 10);
    unload(&slot);
    EXPECT_EQ(slot, 0U);
    EXPECT_TRUE(host.Modules().empty());

    // A model file that is a DLL is a model module, loaded as one.
    fs::copy_file(kProbe + ".DLL", folder_ / "ORB" / "Module.MDL");
    load(&slot, "ORB\\Module", sim::kModuleKindAircraftModel);
    ASSERT_NE(slot, sim::kLoadModuleFailed);
    EXPECT_EQ(reinterpret_cast<const sim::ModuleLinkage*>(slot)->moduleId,
              aerolane::simhost::testing::kProbeId);
    host.Service<sim::GetModuleInstanceFn>(sim::kModuleCore, sim::kGetModuleInstance)(
        reinterpret_cast<const void*>(slot), &instance);
    ASSERT_EQ(host.Modules().size(), 1U);
    EXPECT_EQ(instance, host.Modules()[0].handle);
    EXPECT_NE(instance, nullptr);
    unload(&slot);
    EXPECT_TRUE(host.Modules().empty());
}

}  // namespace
}  // namespace aerolane::simhost
