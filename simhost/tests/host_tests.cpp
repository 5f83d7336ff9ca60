// The host with real modules: the probe DLLs built next to this program.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "simhost/core/model_file.h"
#include "simhost/sim_host.h"
#include "simhost/tests/probe/probe_services.h"
#include "simhost/win/call_guard_win32.h"
#include "siminterface/data_block.h"
#include "siminterface/host_services.h"
#include "siminterface/hub_trace.h"
#include "siminterface/model_descriptor.h"

namespace aerolane::simhost {
namespace {

namespace sim = aerolane::sim;
namespace fs = std::filesystem;

using U32Fn = std::uint32_t(SIMCALL*)(std::uint32_t);
using PlayFn = std::uint32_t(SIMCALL*)(const char*);

// Takes the folder from the running program and not from the current directory, so the probe
// modules are found wherever the tests are started from.
fs::path ProgramFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    return fs::path(path).parent_path();
}

// The names carry no extension; the host adds one when it loads them. The paths are worked out
// once, before main runs.
const std::string kProbe = (ProgramFolder() / "SimhostProbe").string();
const std::string kPartner = (ProgramFolder() / "SimhostPartner").string();
const std::string kCrooked = (ProgramFolder() / "SimhostCrooked").string();

// Copies the probe's table of argument sizes into the vector that DeclareServices takes. The
// crooked module is declared with the same sizes.
std::vector<std::uint32_t> ProbeArgBytes() {
    return {std::begin(testing::kServiceArgBytes), std::end(testing::kServiceArgBytes)};
}

// A fresh simulator folder with an ORB subfolder, removed afterwards.
class HostTest : public ::testing::Test {
protected:
    // The folder name holds the test's name and the process id, so tests that run at the same time
    // in separate processes do not share files.
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::path(temp) / ("simhost-" + std::string(info->name()) + "-" +
                                    std::to_string(GetCurrentProcessId()));
        // Process ids are used again, so a folder left behind by an earlier run may already have
        // this name.
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "ORB");
    }
    // The order matters: shut the host down, read its failures, destroy it, and then delete the
    // folder.
    void TearDown() override {
        // Every run passes the host's checks unless the test says otherwise.
        if (host_ != nullptr && !failuresExpected_) {
            // Shutting down comes before the failures are read because what modules leave behind
            // is found at that point. Some tests have already called Deinit or have never called
            // Init, so it has to be harmless in both states.
            host_->Deinit();
            for (const HostFailure& f : host_->Failures()) {
                ADD_FAILURE() << "host check failed: " << f.text;
            }
        }
        // Windows does not delete a DLL that is still loaded, and one test loads a module from
        // inside this folder.
        host_.reset();
        // With an error code the cleanup does not throw, so a file that is still in use does not
        // fail the test.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    // Creates the host on the test's folder. The new host is built before the old one is
    // destroyed, so a test that starts a second host resets host_ first to keep the two from
    // overlapping. The reference is good until host_ is reset or replaced.
    Host& Start(const HostOptions& options = {}) {
        host_ = std::make_unique<Host>(folder_, options);
        return *host_;
    }
    // Writes the bytes unchanged, in binary mode, into the test's folder. The subfolder has to
    // exist already, and the file is closed on return, so the host can open it right away.
    void WriteFile(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(folder_ / relative, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Service k of the loaded module with this id.
    template <typename Fn>
    Fn ModuleService(std::uint32_t id, std::size_t k) {
        // The record is looked up on each call, so the module must be loaded at that moment; once
        // it is unloaded ModuleRecord gives null.
        return sim::HostService<Fn>(host_->ModuleRecord(id), k);
    }
    // Asks the probe for one of its own counters or notes. The call goes through the module's
    // record, so a declared module has this call's stack checked like others.
    std::uint32_t Query(std::uint32_t id, std::uint32_t what) {
        return ModuleService<U32Fn>(id, aerolane::simhost::testing::kQuery)(what);
    }
    // The failures of the run so far, as (kind, module, number).
    std::vector<std::tuple<HostFailure::Kind, std::uint32_t, std::uint32_t>> FailureKeys() const {
        // The message text is left out, since it can hold paths and addresses; tests search it
        // separately.
        std::vector<std::tuple<HostFailure::Kind, std::uint32_t, std::uint32_t>> keys;
        for (const HostFailure& f : host_->Failures()) {
            keys.emplace_back(f.kind, f.module, f.number);
        }
        return keys;
    }
    // A test that provokes failures sets this first. TearDown then neither shuts the host down
    // explicitly nor looks at the failures, so such a test has to check them itself.
    bool failuresExpected_ = false;
    // Finds log entries by a part of their text and returns the texts in log order, without event
    // name or frame.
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
    // Null until Start. Tests that run several hosts in a loop leave it null again at the end, and
    // TearDown then has nothing to check.
    std::unique_ptr<Host> host_;
};

// --- Binding, init and deinit -------------------------------------------------------

TEST_F(HostTest, BindsImportsBeforeInitWhateverTheLoadOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> modules;
        // What Init must return: false when an import of a loaded module cannot be bound.
        bool initOk;
        std::uint32_t partnerAnswer;  // 0x1000 + the probe's inits before the partner's
    };
    // With the probe first, its init has run once when the partner asks, hence 0x1001. With the
    // partner first the call already works, since binding comes before any init, but the probe's
    // count is still 0. Alone, the partner has no probe to ask and keeps 0.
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
        // One bit for each import: three imports would give binary 111. In the failing case the
        // top bit is cleared, binary 011, because the probe is the last entry of the partner's
        // table.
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
        // The list is held in a local variable, so the iterator stays valid while the table is
        // examined.
        auto partner = std::find_if(modules.begin(), modules.end(), [](const ModuleInfo& m) {
            return m.id == aerolane::simhost::testing::kPartnerId;
        });
        ASSERT_NE(partner, modules.end());
        const auto* table = reinterpret_cast<const sim::ImportEntry*>(
            GetProcAddress(partner->handle, "ImportTable"));
        ASSERT_NE(table, nullptr);
        // The table ends with an entry whose module id is 0.
        for (; table->moduleId != 0; ++table) {
            // The entry for the data block points at the memory itself and not at a record of
            // services.
            if (table->moduleId == sim::kModuleDataBlock) {
                EXPECT_EQ(table->linkage, host.DataBlock());
            } else {
                EXPECT_EQ(table->linkage, host.ModuleRecord(table->moduleId)) << table->moduleId;
            }
        }
        host.Deinit();
        // Destroys this host before the next round starts one, since Start would otherwise build
        // the new host while the old one still exists.
        host_.reset();
    }
}

// Deinit has to run backwards so that a module can still call those loaded before it while it
// shuts down.
TEST_F(HostTest, InitsInLoadOrderAndDeinitsInReverse) {
    Host& host = Start();
    ASSERT_TRUE(host.LoadModule(kProbe + ".dll"));  // an extension given is kept
    ASSERT_TRUE(host.LoadModule(kPartner));
    // Loading alone must not run a module's init; its services can already be called at this
    // point.
    EXPECT_EQ(Query(aerolane::simhost::testing::kProbeId, aerolane::simhost::testing::kInitCalls),
              0U);
    ASSERT_TRUE(host.Init());
    host.Deinit();
    std::vector<std::string> order;
    // Collects the init lines first and the deinit lines after them. The leading colon and space
    // keep ": init" from matching a ": deinit" line.
    for (const std::string& line : LogLinesContaining(": init")) {
        order.push_back(line);
    }
    for (const std::string& line : LogLinesContaining(": deinit")) {
        order.push_back(line);
    }
    // Two modules with one init and one deinit each; the size is asserted because the lines below
    // index into the vector.
    ASSERT_EQ(order.size(), 4U);
    EXPECT_NE(order[0].find("SimhostProbe"), std::string::npos);
    EXPECT_NE(order[1].find("SimhostPartner"), std::string::npos);
    EXPECT_NE(order[2].find("SimhostPartner"), std::string::npos);
    EXPECT_NE(order[3].find("SimhostProbe"), std::string::npos);
    EXPECT_TRUE(host.Modules().empty());
    EXPECT_FALSE(host.LoadModule(kProbe));  // no loading after shut-down
}

// Modules can expect the list services at one of two positions in the core table. The host picks
// the table for each module, and both tables must work on the same lists.
TEST_F(HostTest, EarlyListModulesGetListServicesTenPlacesEarlier) {
    Host& host = Start();
    // Set before the module is loaded, so that its import table is bound to the right record. The
    // name is matched without extension and in any case.
    host.SetListServices("SIMHOSTPROBE", ListServices::kEarly);
    ASSERT_TRUE(host.LoadModule(kProbe));
    ASSERT_TRUE(host.LoadModule(kPartner));
    ASSERT_TRUE(host.Init());
    // Reads the core record a module was actually given from its exported import table, where the
    // core is the first entry.
    auto coreOf = [&](const char* name) {
        for (const ModuleInfo& m : host.Modules()) {
            if (m.path.find(name) != std::string::npos) {
                const auto* table = reinterpret_cast<const sim::ImportEntry*>(
                    GetProcAddress(m.handle, "ImportTable"));
                return table[0].linkage;
            }
        }
        // The cast gives both return statements of the lambda the same type, void*.
        return static_cast<void*>(nullptr);
    };
    const void* early = coreOf("SimhostProbe");
    const void* standard = coreOf("SimhostPartner");
    // A module that was not singled out gets the host's ordinary core record.
    EXPECT_EQ(standard, host.ModuleRecord(sim::kModuleCore));
    ASSERT_NE(early, standard);
    // Each early place does what its standard place does.
    sim::RecordList list{};
    // Each element is one 32-bit number, so the element itself serves as the key.
    list.elementSize = 4;
    // The same list goes through both tables in turn and has to be usable again after the first
    // round freed it.
    for (const void* record : {early, standard}) {
        const bool isEarly = record == early;
        // Chooses the service number that fits the table being tested.
        auto at = [isEarly](std::size_t earlyK, std::size_t standardK) {
            return isEarly ? earlyK : standardK;
        };
        auto append = sim::HostService<sim::ListAppendFn>(
            record, at(sim::kEarlyListAppend, sim::kListAppend));
        auto find =
            sim::HostService<sim::ListFindFn>(record, at(sim::kEarlyListFind, sim::kListFind));
        auto remove = sim::HostService<sim::ListRemoveFn>(
            record, at(sim::kEarlyListRemove, sim::kListRemove));
        auto clear =
            sim::HostService<sim::ListClearFn>(record, at(sim::kEarlyListClear, sim::kListClear));
        auto free =
            sim::HostService<sim::ListFreeFn>(record, at(sim::kEarlyListFree, sim::kListFree));
        auto* first = static_cast<std::uint32_t*>(append(&list));
        ASSERT_NE(first, nullptr);
        *first = 7;
        const std::uint32_t key = 7;
        EXPECT_EQ(find(&list, 0, &key, 4, 0), first);
        remove(&list, first);
        EXPECT_EQ(list.count, 0U);
        // A fresh element is added so that clear has something to remove and free has an array to
        // release.
        append(&list);
        clear(&list);
        EXPECT_EQ(list.count, 0U);
        free(&list);
        EXPECT_EQ(host.RecordListBlocks(), 0U);
        char text[8] = {};
        // Copying text is not a list service and keeps its number in both tables, so the early
        // table may move nothing but the list services.
        sim::HostService<sim::TextCopyFn>(record, sim::kTextCopy)(text, "abc");
        EXPECT_STREQ(text, "abc");
    }
    EXPECT_TRUE(host.Failures().empty());
}

// --- Events -------------------------------------------------------------------------

TEST_F(HostTest, StepsFireEventsOnTheirCadence) {
    Host& host = Start();
    ASSERT_TRUE(host.LoadModule(kProbe));
    ASSERT_TRUE(host.Init());
    // The probe attaches its own handlers and counts the firings of each event, so the test sees
    // the events as a module does.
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
    // At 18 frames a second, 36 frames are two seconds: the timer comes every 3rd frame, 36 / 3 =
    // 12, and the periodic event once a second, 2.
    const Case cases[] = {{sim::kEventFrame, 36},
                          {sim::kEventTimer, 12},
                          {sim::kEventPeriodic, 2},
                          {sim::kEventSceneDraw, 36}};
    for (const Case& c : cases) {
        EXPECT_EQ(attach(c.event), 1U);
        EXPECT_EQ(host.HandlerCount(c.event), 1U);
    }
    // Messages from creating the window and starting up would spoil the repaint count at the end,
    // which expects 1 + 72 / 18 = 5.
    host.ClearReceivedMessages();
    host.StepFrames(36);
    EXPECT_EQ(host.Frame(), 36U);
    for (const Case& c : cases) {
        EXPECT_EQ(fired(c.event), c.in36Frames) << c.event;
        EXPECT_EQ(detach(c.event), 1U);
        EXPECT_EQ(detach(c.event), 0U);  // not attached any more
        EXPECT_EQ(host.HandlerCount(c.event), 0U);
    }
    // With the handlers detached another two seconds must leave the counts as they were.
    host.StepFrames(36);
    for (const Case& c : cases) {
        EXPECT_EQ(fired(c.event), c.in36Frames) << c.event;
    }
    attach(sim::kEventTimer);
    host.StepFrames(1);
    // The clock stands at frame 73 here. The next tick is at frame 75 and the one after it at 78,
    // which is 72 + 6.
    host.StepTimerTicks(2);  // to the next tick, then one more
    EXPECT_EQ(host.Frame(), 72U + 6);
    EXPECT_EQ(fired(sim::kEventTimer), 12U + 2);
    // The frame is repainted on the first frame and then once a second.
    EXPECT_EQ(host.ReceivedMessages(WM_NCPAINT).size(), 1U + 72 / 18);
    // The frame time and rate in the data block say 18 frames per second.
    EXPECT_EQ(host.Read<std::uint16_t>(sim::data::kFrameTime), 1820);
    EXPECT_EQ(host.Read<std::uint16_t>(sim::data::kRate), 256);
}

// The probe either cleans up or deliberately leaves a handler, a window hook and a playing sound.
// Strict decides whether leftovers count as failures; they are counted and logged in both modes.
TEST_F(HostTest, WhatModulesLeaveBehindAtDeinitFailsTheRunWhenStrict) {
    failuresExpected_ = true;
    // The sound service checks that the file exists, so without it there would be no sound left
    // playing.
    WriteFile("ORB\\Menu.WAV", {'R', 'I', 'F', 'F'});
    using Kind = HostFailure::Kind;
    struct Case {
        bool leave;
        bool strict;
        // One failure each for the handler, the hook and the sound, so 3 or none.
        std::size_t failures;
    };
    for (const Case& c : {Case{false, true, 0}, Case{true, true, 3}, Case{true, false, 0}}) {
        SCOPED_TRACE(std::string(c.leave ? "leaves" : "cleans up") + (c.strict ? ", strict" : ""));
        HostOptions options;
        options.strict = c.strict;
        Host& host = Start(options);
        ASSERT_TRUE(host.LoadModule(kProbe));
        ASSERT_TRUE(host.Init());
        // Tells the probe whether to skip its cleanup at deinit.
        ModuleService<U32Fn>(testing::kProbeId, testing::kLeaveHandlers)(c.leave ? 1 : 0);
        // The handler and the hook are installed in each case, so the clean run shows that deinit
        // really takes them away.
        ModuleService<U32Fn>(testing::kProbeId, testing::kAttach)(sim::kEventTimer);
        ModuleService<U32Fn>(testing::kProbeId, testing::kHook)(1);
        if (c.leave) {
            ModuleService<PlayFn>(testing::kProbeId, testing::kPlay)("ORB\\Menu");
        }
        host.Deinit();
        EXPECT_EQ(host.HandlersLeftAtDeinit(), c.leave ? 1U : 0U);
        EXPECT_EQ(host.HookLeftAtDeinit(), c.leave);
        // The host puts its own window procedure back even if the module did not. Otherwise the
        // next message would jump into code that is no longer loaded.
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host.MainWindow(), GWLP_WNDPROC)),
                  host.OriginalWindowProc());
        ASSERT_EQ(host.Failures().size(), c.failures);
        if (c.failures != 0) {
            // The failures come in a fixed order: handlers, hook, sounds. For a handler left
            // behind the module field holds the event's number.
            EXPECT_EQ(host.Failures()[0].kind, Kind::kHandlersLeft);
            EXPECT_EQ(host.Failures()[0].number, 0U);
            EXPECT_EQ(host.Failures()[0].module, sim::kEventTimer);
            EXPECT_EQ(host.Failures()[1].kind, Kind::kHookLeft);
            EXPECT_EQ(host.Failures()[2].kind, Kind::kSoundsPlaying);
        }
        // Logged either way.
        EXPECT_EQ(LogLinesContaining("left attached at deinit").size(), c.leave ? 1U : 0U);
        // After shut-down stepping does nothing, so the frame count stays at 0.
        host.StepFrames(5);  // nothing of the unloaded module runs
        EXPECT_EQ(host.Frame(), 0U);
        host_.reset();
    }
}

// Some modules get their init called a second time while running. The host must do just that,
// without a deinit in between and without loading again.
TEST_F(HostTest, InitAgainCallsTheModulesInitWithoutDeinit) {
    Host& host = Start();
    ASSERT_TRUE(host.LoadModule(kProbe));
    ASSERT_TRUE(host.Init());
    const auto probe = aerolane::simhost::testing::kProbeId;
    EXPECT_TRUE(host.InitModuleAgain("simhostprobe")) << "the file name, any case";
    EXPECT_EQ(Query(probe, aerolane::simhost::testing::kInitCalls), 2U);
    EXPECT_EQ(Query(probe, aerolane::simhost::testing::kDeinitCalls), 0U);
    // An unknown name is refused and runs nothing.
    EXPECT_FALSE(host.InitModuleAgain("Nothing"));
}

// --- Data block ------------------------------------------------------------------------

TEST_F(HostTest, DataBlockCoversEveryOffsetAndIsZeroOrThePattern) {
    struct Case {
        const char* what;
        // Without a value the option is left unset and the block starts out as zeros.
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
        // The size is 2^24 bytes, 16 MB, so an offset of 24 bits cannot point outside it.
        ASSERT_EQ(host.DataBlockSize(), std::size_t{1} << 24) << "every 24-bit offset";
        // These offsets are multiples of 4, so the pattern is read back in its own byte order, and
        // the last one covers the final 4 bytes of the block.
        for (const std::size_t offset : {std::size_t{0x10}, std::size_t{0x2000},
                                         std::size_t{0x7FFFF0}, host.DataBlockSize() - 4}) {
            EXPECT_EQ(host.Read<std::uint32_t>(offset), c.expected) << offset;
        }
        // The host's own fields are set over the pattern.
        EXPECT_EQ(host.Read<std::uint16_t>(sim::data::kFrameTime), 1820U);
        EXPECT_EQ(host.Read<std::uint16_t>(sim::data::kRate), 256U);
        // The flag has to be 0 even over a pattern, since a non-zero value would claim that a host
        // object is already selected.
        EXPECT_EQ(host.Read<std::uint32_t>(sim::data::kHostObjectNamed), 0U);
        host_.reset();
    }
}

// A client's conditions, reached through a flight: each command's fields hold
// its values from its frame on, with the whole log line written.
TEST_F(HostTest, FlightSetsWhatAClientsConditionsRead) {
    // The fill makes untouched fields stand out: a field that was set to 0 reads 0, and one that
    // no command wrote still reads 0xA5 bytes.
    const std::string flight =
        "0 fill 0xA5A5A5A5\n"
        "1 window 0x0102\n"
        "1 mask A 1\n"
        "1 composed 1 0 1 0\n"
        "1 units 5057000 -3\n"
        "1 speed -2\n"
        "2 takeoff\n"
        "2 region 7\n"
        "3 landing\n";
    // The braces hold two iterators, so the vector is built from the text's characters.
    WriteFile("flight.txt", {flight.begin(), flight.end()});
    Host& host = Start();
    std::string error;
    // Loaded before Init, so the frame 0 fill is in place before the first step.
    ASSERT_TRUE(host.LoadFlightScript(folder_ / "flight.txt", &error)) << error;
    ASSERT_TRUE(host.Init());
    // Moves to frame 1, where the five commands of that frame apply.
    host.StepFrames(1);
    EXPECT_EQ(host.Read<std::uint8_t>(sim::data::kWindowHigh), 1U);
    EXPECT_EQ(host.Read<std::uint8_t>(sim::data::kWindowLow), 2U);
    EXPECT_EQ(host.Read<std::uint16_t>(sim::data::kMaskIndexA), 1U);
    // The command names mask A, and the other mask fields keep the fill.
    EXPECT_EQ(host.Read<std::uint16_t>(sim::data::kMaskIndexB), 0xA5A5U) << "left alone";
    EXPECT_EQ(host.Read<std::uint16_t>(sim::data::kComposedA), 1U);
    EXPECT_EQ(host.Read<std::uint16_t>(sim::data::kComposedB), 0U);
    EXPECT_EQ(host.Read<std::uint16_t>(sim::data::kComposedC), 1U);
    EXPECT_EQ(host.Read<std::uint16_t>(sim::data::kComposedD), 0U);
    // Read as one 64-bit number, the value shows both halves at once: the integer part on top and
    // a fraction of 0 below.
    EXPECT_EQ(host.Read<std::int64_t>(sim::data::kUserPosition), std::int64_t{5057000} << 32);
    EXPECT_EQ(host.Read<std::int32_t>(sim::data::kUserLongitudeInt), -3);
    // The fraction lies 4 bytes before the integer part and must have been cleared, or the fill
    // would move the position by most of a unit.
    EXPECT_EQ(host.Read<std::uint32_t>(sim::data::kUserLongitudeInt - 4), 0U);
    EXPECT_EQ(host.Read<std::int32_t>(sim::data::kUserSpeed), -2);
    host.StepFrames(1);
    // A 16-bit read covers the ground state and the on-ground flag in the byte behind it.
    EXPECT_EQ(host.Read<std::uint16_t>(sim::data::kUserGroundState), 0U) << "both bytes";
    EXPECT_EQ(host.Read<std::uint16_t>(sim::data::kRegionCode), 7U);
    host.StepFrames(1);
    EXPECT_EQ(host.Read<std::uint8_t>(sim::data::kUserGroundState), 0x0FU);
    EXPECT_EQ(host.Read<std::uint8_t>(sim::data::kUserOnGround), 1U);
    EXPECT_EQ(LogLinesContaining("flight: window"),
              std::vector<std::string>{"flight: window 258 (0x0238=1, 0x0239=2)"});
    // The log shows the arguments as they were written and the fields as the unsigned values
    // stored, so -3 appears as 4294967293, which is 2^32 - 3.
    EXPECT_EQ(
        LogLinesContaining("flight: units"),
        std::vector<std::string>{"flight: units 5057000 -3 (0x0560=0, 0x0564=5057000, 0x0568=0, "
                                 "0x056C=4294967293)"});
    EXPECT_EQ(LogLinesContaining("flight: mask"),
              std::vector<std::string>{"flight: mask A 1 (0x1172=1)"});
}

// The hub's trace notes become events of their own; a module's Linkage is
// named by the module.
TEST_F(HostTest, HubTraceNotesAreLoggedAsEvents) {
    Host& host = Start();
    ASSERT_TRUE(host.LoadModule(kProbe));
    ASSERT_TRUE(host.Init());
    // Drops the entries from loading and init, so the log afterwards holds nothing but the notes
    // sent here.
    host.ClearRecords();
    using sim::HubTraceEvent;
    // The notes go through a free function that takes no host; they reach the log of the host that
    // is running.
    const auto note = [](HubTraceEvent event, std::uint32_t first, std::uint32_t second,
                         const char* text) {
        RecordHubTrace(static_cast<std::uint32_t>(event), first, second, text);
    };
    // A trace note has room for 32 bits, so the address of the record is cut to that size. In a
    // 32-bit process nothing is lost.
    const auto probe = static_cast<std::uint32_t>(
        reinterpret_cast<std::uintptr_t>(host.ModuleRecord(aerolane::simhost::testing::kProbeId)));
    note(HubTraceEvent::kClientActivated, 2, 0, "ORB\\A.ORB");
    note(HubTraceEvent::kThreadStarted, 0x00A01234, 0, nullptr);
    note(HubTraceEvent::kThreadWoken, 0x00A01234, 0, nullptr);
    note(HubTraceEvent::kThreadStopped, 0x00A01234, 0, nullptr);
    note(HubTraceEvent::kSwitchOffScript, 2, 0, "ORB\\A.ORB");
    note(HubTraceEvent::kClientDeactivated, 2, 0, "ORB\\A.ORB");
    // The first value is the called module's record, the second the service number. The host looks
    // the record up among its modules to print a name.
    note(HubTraceEvent::kModuleCalled, probe, 3, nullptr);
    // An event number the host does not know must still be logged, under a general name and with
    // its raw number.
    RecordHubTrace(99, 1, 2, nullptr);
    std::vector<std::string> seen;
    for (const LogEntry& e : host.Log()) {
        seen.push_back(e.event + ": " + e.text);
    }
    ASSERT_EQ(seen.size(), 8U);
    EXPECT_EQ(seen[0], "client_activated: hub: client 2 activated (ORB\\A.ORB)");
    EXPECT_EQ(seen[1], "thread_started: hub: thread 0x00A01234 started");
    EXPECT_EQ(seen[2], "thread_woken: hub: thread 0x00A01234 woken");
    EXPECT_EQ(seen[3], "thread_stopped: hub: thread 0x00A01234 stopped");
    EXPECT_EQ(seen[4], "client_switched_off: hub: client 2 switch-off script run (ORB\\A.ORB)");
    EXPECT_EQ(seen[5], "client_deactivated: hub: client 2 deactivated (ORB\\A.ORB)");
    // The rest of the line depends on where the probe was built, so just its fixed parts are
    // searched for.
    EXPECT_NE(seen[6].find("module_called: hub: service 3 of "), std::string::npos) << seen[6];
    EXPECT_NE(seen[6].find("SimhostProbe"), std::string::npos) << seen[6];
    EXPECT_EQ(seen[7], "hub_trace: hub: trace 99 0x00000001");
}

// --- Stack checks -----------------------------------------------------------------

TEST_F(HostTest, CallsThatLeaveTheStackOffFailWithModuleAndNumber) {
    failuresExpected_ = true;
    WriteFile("ORB\\Menu.WAV", {'R', 'I', 'F', 'F'});
    using Kind = HostFailure::Kind;
    using Key = std::tuple<Kind, std::uint32_t, std::uint32_t>;
    Host& host = Start();
    // Declaring the argument sizes has to come before loading: they tell the host how many bytes
    // each service should pop.
    host.DeclareServices(testing::kProbeId, ProbeArgBytes());
    host.DeclareServices(testing::kCrookedId, ProbeArgBytes());
    ASSERT_TRUE(host.LoadModule(kProbe));
    ASSERT_TRUE(host.LoadModule(kPartner));
    ASSERT_TRUE(host.LoadModule(kCrooked));
    // The crooked module's init leaves the stack off, but the host puts it right and carries on,
    // so Init still succeeds.
    ASSERT_TRUE(host.Init());
    // The crooked init pops an argument nobody pushed; the others are right,
    // and the partner's call of the probe through its bound import too.
    EXPECT_EQ(FailureKeys(), (std::vector<Key>{{Kind::kStack, testing::kCrookedId, 0}}));
    EXPECT_EQ(Query(testing::kPartnerId, testing::kPartnerAnswer), 0x1001U);
    // For a declared module the host hands out a record of its own in place of the module's, and
    // calls made through it are measured.
    EXPECT_NE(host.ModuleRecord(testing::kProbeId), host.Modules()[0].linkage);
    EXPECT_NE(host.Failures()[0].text.find("0x7E59 init"), std::string::npos)
        << host.Failures()[0].text;

    // A cdecl service called through the host, and a cdecl sound-end handler.
    EXPECT_EQ(Query(testing::kProbeId, testing::kInitCalls), 1U);
    // The answer is correct although the service is cdecl. The call itself adds the second
    // failure, filed under the query service's number.
    EXPECT_EQ(Query(testing::kCrookedId, testing::kInitCalls), 1U);
    // Both modules start the same sound with a handler for its end; the crooked one's handler is
    // cdecl.
    EXPECT_NE(ModuleService<PlayFn>(testing::kCrookedId, testing::kPlay)("ORB\\Menu"), 0U);
    ModuleService<PlayFn>(testing::kProbeId, testing::kPlay)("ORB\\Menu");
    // Runs for the default length of a sound, so both sounds end and both handlers are called.
    host.StepFrames(HostOptions{}.soundFrames);
    EXPECT_EQ(Query(testing::kProbeId, testing::kSoundEnds), 1U);
    // The failures stand in the order they happened. A sound-end handler has no service number of
    // its own, so its failure carries that of the start sound service.
    EXPECT_EQ(FailureKeys(),
              (std::vector<Key>{{Kind::kStack, testing::kCrookedId, 0},
                                {Kind::kStack, testing::kCrookedId, testing::kQuery},
                                {Kind::kStack, testing::kCrookedId, sim::kStartSound}}));
    // The query takes one 32-bit argument. A cdecl function leaves it for the caller to remove,
    // which makes 4 bytes.
    EXPECT_NE(host.Failures()[1].text.find("4 bytes left on the stack"), std::string::npos)
        << host.Failures()[1].text;
    EXPECT_NE(host.Failures()[2].text.find("sound end"), std::string::npos)
        << host.Failures()[2].text;
}

// Pops its own two arguments, 8 bytes, as the slot below expects.
std::uint32_t SIMCALL Sum2(std::uint32_t a, std::uint32_t b) {
    return a + b;
}
// The same sum, but the caller is expected to remove the arguments.
std::uint32_t __cdecl Sum2Cdecl(std::uint32_t a, std::uint32_t b) {
    return a + b;
}
// Pops 12 bytes, 4 more than the slot's callers push.
std::uint32_t SIMCALL Sum3(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return a + b + c;
}

// The thunks on their own: a host service whose own type disagrees with the
// arguments the slot takes is caught, and the caller's stack is kept.
TEST(CallGuardTest, GuardAndCheckedCallMeasureWhatTheCalleePopped) {
    struct Case {
        const char* name;
        const void* fn;
        std::uint32_t expected;
        // Bytes pushed minus bytes popped, so a negative number means the callee took too much.
        std::int32_t unpopped;
    };
    // The slot passes 8 bytes: stdcall with two arguments pops them and leaves 0, cdecl pops none
    // and leaves 8, and three arguments give 8 - 12 = -4.
    const Case cases[] = {
        {"stdcall, 2 arguments", reinterpret_cast<const void*>(Sum2), 3, 0},
        {"cdecl", reinterpret_cast<const void*>(Sum2Cdecl), 3, 8},
        {"stdcall, 3 arguments", reinterpret_cast<const void*>(Sum3), 0, -4},  // result undefined
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the guard because the guard's callback writes to it.
        std::vector<GuardedCallFault> faults;
        CallGuard guard([&faults](const GuardedCallFault& f) { faults.push_back(f); });
        // Through a slot of 8 bytes: the caller pushes two arguments.
        auto slot = reinterpret_cast<std::uint32_t(SIMCALL*)(std::uint32_t, std::uint32_t)>(
            guard.Guard(c.fn, 8, 21, 7));
        // Volatile forces the value to be read from memory again after the call, so a damaged
        // frame would show here.
        volatile std::uint32_t canary = 0x55;
        const std::uint32_t result = slot(1, 2);
        // The three-argument function adds a third value that nobody passed, so its result cannot
        // be compared.
        if (c.unpopped >= 0) {
            EXPECT_EQ(result, c.expected);
        }
        EXPECT_EQ(canary, 0x55U);
        if (c.unpopped == 0) {
            EXPECT_TRUE(faults.empty());
        } else {
            ASSERT_EQ(faults.size(), 1U);
            EXPECT_EQ(faults[0].kind, GuardedCallFault::Kind::kStack);
            // The guard reports the module and service number it was given when the slot was made,
            // 21 and 7.
            EXPECT_EQ(faults[0].module, 21U);
            EXPECT_EQ(faults[0].number, 7U);
            EXPECT_EQ(faults[0].unpopped, c.unpopped);
        }
        // The host calling module code with two arguments.
        const std::uint32_t args[] = {1, 2};
        std::int32_t left = 99;
        // The same measurement in the other direction, without a slot: the host calls, and the
        // difference comes back through a pointer and not as a fault.
        const std::uint32_t direct = CheckedCall(c.fn, args, &left);
        EXPECT_EQ(left, c.unpopped);
        if (c.unpopped >= 0) {
            EXPECT_EQ(direct, c.expected);
        }
    }
}

// Slots the host does not implement still hold a function that records the call and returns 0. A
// module that calls one is reported by module and number where it would otherwise jump through an
// empty entry.
TEST_F(HostTest, SlotsTheHostDoesNotServeTrapTheCall) {
    failuresExpected_ = true;
    using Kind = HostFailure::Kind;
    using Key = std::tuple<Kind, std::uint32_t, std::uint32_t>;
    Host& host = Start();
    ASSERT_TRUE(host.LoadModule(kProbe));
    ASSERT_TRUE(host.Init());
    // This probe service calls slot k of an imported module, so the call takes the path a real
    // module's call would take.
    auto call = ModuleService<std::uint32_t(SIMCALL*)(std::uint32_t, std::uint32_t)>(
        testing::kProbeId, testing::kCallSlot);
    struct Case {
        std::uint32_t module;
        std::uint32_t k;
    };
    // The cases cover a gap in the core table, other modules' tables, and 255, the highest service
    // number a flight script accepts.
    for (const Case& c : {Case{sim::kModuleCore, 99}, Case{sim::kModuleText, 1},
                          Case{sim::kModuleSound, 0}, Case{sim::kModuleCore, 255}}) {
        EXPECT_EQ(call(c.module, c.k), 0U) << c.module << "/" << c.k;
        ASSERT_FALSE(host.Failures().empty());
        // The newest failure must name the slot just called, in order, one for each call.
        EXPECT_EQ(FailureKeys().back(), (Key{Kind::kUnservedSlot, c.module, c.k}));
    }
    EXPECT_EQ(host.Failures().size(), 4U);
    // A served service is not a trap: Random16 takes no arguments.
    EXPECT_NE(call(sim::kModuleMath, sim::kRandom16), 0U);
    // The call to a served slot added no failure.
    EXPECT_EQ(host.Failures().size(), 4U);
    EXPECT_NE(host.Failures()[0].text.find("service 99"), std::string::npos)
        << host.Failures()[0].text;
}

// --- Main window ----------------------------------------------------------------------

TEST_F(HostTest, ShowsTheOtherMenuBarAndTheFirstAgain) {
    Host& host = Start();
    ASSERT_NE(host.OtherMenuBar(), nullptr);
    ASSERT_NE(host.OtherMenuBar(), host.MenuBar());
    host.ShowOtherMenuBar();
    EXPECT_EQ(GetMenu(host.MainWindow()), host.OtherMenuBar());
    // The bars are told apart by the command of their first item, since a handle alone does not
    // show which menu was built.
    EXPECT_EQ(GetMenuItemID(GetSubMenu(host.OtherMenuBar(), 0), 0),
              aerolane::simhost::kMenuOtherFlightEnd);
    host.ShowFirstMenuBar();
    EXPECT_EQ(GetMenu(host.MainWindow()), host.MenuBar());
    // One log line for each switch.
    EXPECT_EQ(LogLinesContaining("menu bar: the").size(), 2U);
}

// A foreign subclass stands for another program that hooks the window. It has to hand messages on,
// and removing it must restore the procedure that was there before.
TEST_F(HostTest, ForeignSubclassPassesMessagesOnAndUnwindsToWhatItSaw) {
    Host& host = Start();
    ASSERT_TRUE(host.AddForeignSubclass());
    EXPECT_FALSE(host.AddForeignSubclass()) << "one at a time";
    host.ClearReceivedMessages();
    host.SendToMainWindow(WM_COMMAND, kMenuOptionsSound, 0);
    EXPECT_EQ(host.ReceivedMessages(WM_COMMAND).size(), 1U);
    // At least one, as Windows may send the window further messages of its own in between.
    EXPECT_GE(host.ForeignSubclassMessages(), 1U);
    ASSERT_TRUE(host.RemoveForeignSubclass());
    // A second removal has nothing to take off and says so.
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
    // Fetched by position: index 1 is the second menu of the bar.
    GetMenuStringA(host.MenuBar(), 1, title, sizeof title, MF_BYPOSITION);
    EXPECT_STREQ(title, "&Options");

    // The probe puts its own procedure in front of the window's. From here on it sees commands
    // before the simulator does.
    ASSERT_EQ(ModuleService<U32Fn>(aerolane::simhost::testing::kProbeId,
                                   aerolane::simhost::testing::kHook)(1),
              1U);
    EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host.MainWindow(), GWLP_WNDPROC)),
              host.OriginalWindowProc());
    host.ClearReceivedMessages();
    host.SendToMainWindow(WM_COMMAND, aerolane::simhost::testing::kProbeCommand, 0);
    // The high word is set to 1, as for a command from an accelerator key, so the check below
    // proves that the full wParam is passed on and not just the command id.
    const WPARAM other = MAKEWPARAM(kMenuOptionsSettings, 1);
    host.SendToMainWindow(WM_COMMAND, other, 0);
    EXPECT_EQ(Query(aerolane::simhost::testing::kProbeId, aerolane::simhost::testing::kSwallowed),
              1U);
    const auto commands = host.ReceivedMessages(WM_COMMAND);
    // Two commands were sent. The probe kept its own, so one reaches the simulator.
    ASSERT_EQ(commands.size(), 1U);
    EXPECT_EQ(commands[0].wParam, other);
    EXPECT_EQ(commands[0].lParam, 0);

    // Unhooking here also keeps the shut-down check in TearDown from reporting a hook left behind.
    ModuleService<U32Fn>(aerolane::simhost::testing::kProbeId,
                         aerolane::simhost::testing::kHook)(0);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(host.MainWindow(), GWLP_WNDPROC)),
              host.OriginalWindowProc());

    sim::WindowHandle window = nullptr;
    sim::WindowHandle view = nullptr;
    // The service returns both windows through pointers; the variables start out null, so a
    // missing write would show.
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
    // The run is over, so further steps must not move the frame count past 2.
    host.StepFrames(5);
    EXPECT_EQ(host.Frame(), 2U);

    host_.reset();
    Host& again = Start();
    again.SendToMainWindow(WM_COMMAND, kMenuFlightExit, 0);
    EXPECT_TRUE(again.Ended());
    // The menu command ends the run without passing through the service, so the count of service
    // calls stays 0.
    EXPECT_EQ(again.EndSimulatorCalls(), 0U);
}

// A message box does not return until it is closed, so the answer has to be queued beforehand and
// given from inside the box's own message loop.
TEST_F(HostTest, ModalDialogsAreAnsweredFromTheirOwnLoop) {
    HostOptions options;
    // Without this the third case, which queues nothing, would wait for a user.
    options.cancelUnansweredDialogs = true;
    Host& host = Start(options);
    struct Case {
        UINT style;
        int queued;  // 0 = nothing queued
        int result;
        bool answered;
    };
    // The last case has a Cancel button and gets it pressed for lack of an answer, and the record
    // must say that nobody answered.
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
        // Each queued answer is used up by one dialog, so none is left over for the next.
        EXPECT_EQ(host.PendingDialogAnswers(), 0U);
        ASSERT_FALSE(host.Dialogs().empty());
        const DialogRecord& seen = host.Dialogs().back();
        EXPECT_EQ(seen.title, "Question");
        EXPECT_EQ(seen.answer, c.result);
        EXPECT_EQ(seen.answered, c.answered);
        // The message itself is one of the box's controls, so it is searched for among them.
        EXPECT_TRUE(std::any_of(seen.controls.begin(), seen.controls.end(),
                                [](const DialogControl& k) { return k.text == "Continue?"; }));
    }
    EXPECT_EQ(host.Dialogs().size(), 3U);
    // A modal box disables its owner while it is open; ending it properly must enable the main
    // window again.
    EXPECT_TRUE(IsWindowEnabled(host.MainWindow()));
}

// Ends each dialog found among the enumerated windows. "#32770" is the class name Windows gives
// its dialogs, message boxes included.
BOOL CALLBACK EndAnyDialog(HWND window, LPARAM) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "#32770") {
        EndDialog(window, IDOK);
    }
    // Returning TRUE lets the enumeration go on to the next window.
    return TRUE;
}

void CALLBACK AnswerLikeAnotherTest(HWND, UINT, UINT_PTR timer, DWORD) {
    // A timer without a window repeats until it is killed, by the id it passes to its callback.
    KillTimer(nullptr, timer);
    // The message box belongs to this same thread, so enumerating the thread's windows finds it.
    EnumThreadWindows(GetCurrentThreadId(), EndAnyDialog, 0);
}

// With the default options the host leaves a dialog alone when no answer is queued, so code that
// closes dialogs in its own way keeps working.
TEST_F(HostTest, DialogsNobodyQueuedForAreLeftToOtherAnswerers) {
    Host& host = Start();
    // Set before the box opens, because MessageBoxA blocks. The box's message loop then delivers
    // the timer after 300 milliseconds.
    SetTimer(nullptr, 0, 300, AnswerLikeAnotherTest);
    EXPECT_EQ(MessageBoxA(host.MainWindow(), "Proceed?", "Other", MB_OKCANCEL), IDOK);
    ASSERT_EQ(host.Dialogs().size(), 1U);
    // The host did not close the box itself, so it records 0 and not the IDOK that the caller got.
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
    // The caller passes a name without extension, and the kind decides between .LOG and .CFG. Kind
    // 21 has no profile extension and is refused.
    const Case cases[] = {{28, "ORB\\Kinds.LOG"}, {36, "ORB\\Kinds.CFG"}, {21, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(write("General", "Key", "v1", "ORB\\Kinds", c.kind), c.file != nullptr ? 1 : 0);
        // Starts with old text, so a refused read has to empty the buffer itself.
        char buffer[16] = "junk";
        const std::uint32_t n = read("General", "Key", buffer, sizeof buffer, "ORB\\Kinds", c.kind);
        if (c.file == nullptr) {
            EXPECT_EQ(n, 0U);
            EXPECT_STREQ(buffer, "");
            continue;
        }
        // The length does not count the terminator: "v1" gives 2.
        EXPECT_EQ(n, 2U);
        EXPECT_STREQ(buffer, "v1");
        EXPECT_TRUE(fs::exists(folder_ / "ORB" / fs::path(c.file).filename()));
        // Deleting the section leaves the default.
        EXPECT_EQ(write("General", nullptr, nullptr, "ORB\\Kinds", c.kind), 1);
        EXPECT_EQ(read("General", "Key", buffer, sizeof buffer, "ORB\\Kinds", c.kind), 0U);
    }
    // Two accepted kinds with one write and one deletion each make 4; refused writes are not
    // recorded.
    ASSERT_EQ(host.ProfileWrites().size(), 4U);
    EXPECT_EQ(host.ProfileWrites()[0].file, "ORB\\Kinds.LOG");
    EXPECT_EQ(host.ProfileWrites()[0].value, "v1");
    // Deleting a section passes no key, and the record keeps that apart from an empty key.
    EXPECT_FALSE(host.ProfileWrites()[1].key.has_value());
}

// --- Sounds, texts, drawing, host objects ----------------------------------------------

TEST_F(HostTest, SoundsNeedTheirFileAndEndLaterOnAFrame) {
    // The host looks for the file before it accepts a sound; the header bytes are enough for that.
    WriteFile("ORB\\Menu.WAV", {'R', 'I', 'F', 'F'});
    HostOptions options;
    // A sound counts as finished after this many frames, so its end falls on a known frame.
    options.soundFrames = 4;
    Host& host = Start(options);
    ASSERT_TRUE(host.LoadModule(kProbe));
    ASSERT_TRUE(host.Init());
    auto play = ModuleService<PlayFn>(aerolane::simhost::testing::kProbeId,
                                      aerolane::simhost::testing::kPlay);
    const std::uint32_t handle = play("ORB\\Menu");
    EXPECT_NE(handle, 0U);
    // For a missing file the module gets 0 in place of a handle.
    EXPECT_EQ(play("ORB\\Missing"), 0U);
    EXPECT_EQ(host.SoundsPlaying(), 1U);
    host.StepFrames(3);
    // Three of four frames have passed, so the handler must not have been called yet.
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
    // The missing file appears as a load without a start. The end comes before the free because
    // the probe frees a sound when it is told of its end.
    const std::vector<Op> expected = {Op::kLoad, Op::kStart, Op::kLoad, Op::kEnd, Op::kFree};
    ASSERT_EQ(host.Sounds().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(host.Sounds()[i].op, expected[i]) << i;
    }
    EXPECT_EQ(host.Sounds()[2].value, 1U);  // the missing file failed
    // Started at frame 0 with a length of 4.
    EXPECT_EQ(host.Sounds()[3].frame, 4U);
    EXPECT_EQ(host.Service<sim::GetSoundVolumeFn>(sim::kModuleSound, sim::kGetSoundVolume)(4),
              options.soundVolume);
}

TEST_F(HostTest, TextsAndDrawingAreRecorded) {
    Host& host = Start();
    host.StepFrames(1);
    // Shown at frame 1 for 36 frames, so it is still there at frame 36 and gone at frame 37.
    host.Service<sim::ShowTextFn>(sim::kModuleText, sim::kShowText)("Hello", 4, 36, 0);
    EXPECT_EQ(host.TextOnScreen(), "Hello");
    host.StepFrames(35);
    EXPECT_EQ(host.TextOnScreen(), "Hello");
    host.StepFrames(1);
    EXPECT_FALSE(host.TextOnScreen().has_value());
    // The history keeps the text after it has left the screen.
    ASSERT_EQ(host.Texts().size(), 1U);
    EXPECT_EQ(host.Texts()[0].duration, 36U);
    EXPECT_EQ(host.Texts()[0].frame, 1U);

    const std::uint8_t model[4] = {0x22, 0, 0, 0};
    PositionRecord where{};
    where.latitude = 123;
    where.heading = 0x4000'0000;
    host.Service<sim::DrawModelFn>(sim::kModuleScenery, sim::kDrawModel)(model, &where);
    ASSERT_EQ(host.Draws().size(), 1U);
    // The model is recorded by address, while the position is compared by its contents.
    EXPECT_EQ(host.Draws()[0].model, model);
    EXPECT_EQ(host.Draws()[0].position, where);
}

// The log names each event and keeps its values: the JSON log is written
// from these entries.
TEST_F(HostTest, ModelsDrawnAreLoggedOnTracedFramesAndRecordsAsTheyComeAndGo) {
    HostOptions options;
    // Every third frame is traced, starting with frame 0.
    options.traceEvery = 3;
    Host& host = Start(options);
    auto draw = host.Service<sim::DrawModelFn>(sim::kModuleScenery, sim::kDrawModel);
    const std::uint8_t model[4] = {0x22, 0, 0, 0};
    PositionRecord where{};
    where.latitude = std::int64_t{5000} << 32;
    where.heading = 0x4000'0000;
    // Each draw happens before the step, so the draws fall on frames 0 to 6.
    for (int i = 0; i < 7; ++i) {
        draw(model, &where);  // frames 0 to 6
        host.StepFrames(1);
    }
    EXPECT_EQ(host.Draws().size(), 7U) << "every draw is recorded";
    std::vector<std::uint64_t> traced;
    for (const LogEntry& e : host.Log()) {
        if (e.event == "model_drawn") {
            traced.push_back(e.frame);
            EXPECT_EQ(std::get<std::string>(*e.Field("model")),
                      HexAddress(reinterpret_cast<std::uintptr_t>(model)));
            EXPECT_EQ(std::get<std::string>(*e.Field("position_at")),
                      HexAddress(reinterpret_cast<std::uintptr_t>(&where)));
            EXPECT_EQ(std::get<std::int64_t>(*e.Field("latitude_raw")), where.latitude);
            // A full turn is 2^32, so 0x40000000 is a quarter of it, 90 degrees.
            EXPECT_DOUBLE_EQ(std::get<double>(*e.Field("heading_deg")), 90.0);
            // Latitude has 10001750 units for 90 degrees, so 5000 units are about 0.045 degrees.
            EXPECT_NEAR(std::get<double>(*e.Field("latitude_deg")), 5000 * 90.0 / 10001750.0,
                        1e-12);
        }
    }
    EXPECT_EQ(traced, (std::vector<std::uint64_t>{0, 3, 6}));

    // A record is told once its owner has filled it in, at the end of the
    // frame, and again when it goes.
    sim::RecordList list{};
    // Each element is 12 bytes, three 32-bit numbers; the log uses the first as the record's key.
    list.elementSize = 12;
    auto append = host.Service<sim::ListAppendFn>(sim::kModuleCore, sim::kListAppend);
    auto remove = host.Service<sim::ListRemoveFn>(sim::kModuleCore, sim::kListRemove);
    auto* element = static_cast<std::uint32_t*>(append(&list));
    ASSERT_NE(element, nullptr);
    element[0] = 0x00C0FFEE;
    // Clears the log after the append. The addition is still reported, because that happens at the
    // end of the frame and not when the element is appended.
    host.ClearRecords();
    host.StepFrames(1);
    // Removed after frame 8 was stepped, so the removal is told with frame 9.
    remove(&list, element);
    host.StepFrames(1);
    // The list is empty by now, so freeing it adds no further record entry.
    host.Service<sim::ListFreeFn>(sim::kModuleCore, sim::kListFree)(&list);
    std::vector<std::string> told;
    for (const LogEntry& e : host.Log()) {
        if (e.event.starts_with("record_")) {
            EXPECT_EQ(std::get<std::string>(*e.Field("list")),
                      HexAddress(reinterpret_cast<std::uintptr_t>(&list)));
            EXPECT_EQ(std::get<std::uint64_t>(*e.Field("element_size")), 12U);
            told.push_back(std::to_string(e.frame) + " " + e.event + " " +
                           std::get<std::string>(*e.Field("key")));
        }
    }
    // Exactly one line for coming and one for going, with the key written after the append already
    // in place.
    EXPECT_EQ(told, (std::vector<std::string>{"8 record_added 0x00C0FFEE",
                                              "9 record_removed 0x00C0FFEE"}));
}

TEST_F(HostTest, HostObjectsAreSelectedByName) {
    Host& host = Start();
    host.SetHostObjects({"Cessna 182", "Learjet 45"});
    auto select = host.Service<sim::SelectByNameFn>(sim::kModuleObjects, sim::kSelectByName);
    auto getName = host.Service<sim::GetNameFn>(sim::kModuleObjects, sim::kGetName);
    const std::uint8_t* object = host.DataBlock() + sim::data::kHostObject;
    char name[80];
    EXPECT_EQ(host.Read<std::uint32_t>(sim::data::kHostObjectNamed), 0U);
    // Nothing is selected yet: the service returns 0 and leaves an empty text in the buffer.
    EXPECT_EQ(getName(object, 1, name, sizeof name), 0);
    EXPECT_STREQ(name, "");
    struct Case {
        const char* name;
        std::int32_t result;
        const char* reported;
    };
    // The cases build on each other: the unknown name in the last one leaves the choice of the
    // case before it in place.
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
    // With room for 4 bytes the name is cut to 3 characters and a terminator, and the call still
    // reports success.
    EXPECT_EQ(getName(object, 1, name, 4), 1);
    EXPECT_STREQ(name, "Ces");
    // Clearing the flag in the data block is enough to make the service report no name, so the
    // block decides and not a copy inside the host.
    host.Write<std::uint32_t>(sim::data::kHostObjectNamed, 0);
    EXPECT_EQ(getName(object, 1, name, sizeof name), 0);
    // Indexes count from 0, so 1 is the second name in the list. The name is available again
    // although the flag had been cleared.
    host.SelectHostObject(1);
    EXPECT_EQ(host.SelectedHostObject(), "Learjet 45");
}

// --- The module loader service -----------------------------------------------------------

TEST_F(HostTest, LoadModuleServiceLoadsProgramsAndModels) {
    ModelFile model;
    model.count = 3;
    model.tag = {'T', 'E', 'S', 'T'};
    // Two instructions, 10 bytes and 2 bytes long, which the step to the next instruction relies
    // on further down.
    model.code = {0x34, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0x22, 0};
    WriteFile("ORB\\Plane.MDL", BuildModelFile(model, 1400));
    // Four bytes are far too short for a header, so the file exists but cannot be parsed.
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
    // The last case names a file that exists and is valid, but asks for a kind the service does
    // not know.
    const Case failures[] = {{"ORB\\Missing", 21, false},
                             {"ORB\\Missing", 20, false},
                             {"ORB\\Broken", 20, false},
                             {"ORB\\Plane", 7, false}};
    for (const Case& c : failures) {
        // Starts at 0, so the failure value found afterwards must have been written by the
        // service.
        std::uintptr_t slot = 0;
        load(&slot, c.path, c.kind);
        EXPECT_EQ(slot, sim::kLoadModuleFailed) << c.path << " " << c.kind;
    }

    // A program module is bound and initialised; unloading deinitialises it.
    std::uintptr_t program = 0;
    load(&program, kProbe.c_str(), sim::kModuleKindProgram);
    ASSERT_NE(program, sim::kLoadModuleFailed);
    // On success the slot holds the address of the module's record.
    EXPECT_EQ(reinterpret_cast<const void*>(program),
              host.ModuleRecord(aerolane::simhost::testing::kProbeId));
    EXPECT_EQ(Query(aerolane::simhost::testing::kProbeId, aerolane::simhost::testing::kInitCalls),
              1U);
    // A module loaded while the run is going must also have each import bound before its init is
    // called.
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
    // Two loads were counted and one unload has happened, so the module stays.
    EXPECT_NE(host.ModuleRecord(aerolane::simhost::testing::kProbeId), nullptr);
    unload(&program);
    EXPECT_EQ(host.ModuleRecord(aerolane::simhost::testing::kProbeId), nullptr);
    // The deinit ran once, at the last unload, and not at the first.
    EXPECT_EQ(LogLinesContaining("SimhostProbe.DLL: deinit").size(), 1U);

    // A model: service 0 hands out the descriptor of the file's code.
    std::uintptr_t slot = 0;
    load(&slot, "ORB\\Plane", sim::kModuleKindAircraftModel);
    ASSERT_NE(slot, sim::kLoadModuleFailed);
    // A model has no code of its own, so the record behind the slot is supplied by the host.
    auto service0 = sim::HostService<sim::GetModelDescriptorFn>(reinterpret_cast<const void*>(slot),
                                                                sim::kModelDescriptorService);
    ASSERT_NE(service0, nullptr);
    sim::ModelDescriptor* d = nullptr;
    service0(&d);
    ASSERT_NE(d, nullptr);
    // Asserted because the comparison below reads that many bytes through the descriptor.
    ASSERT_EQ(d->length, model.code.size());
    EXPECT_EQ(std::memcmp(d->code, model.code.data(), model.code.size()), 0);
    EXPECT_EQ(d->count, 3U);
    EXPECT_EQ(d->tag, model.tag);
    // Preset to a value that is not null, so the null expected below has to come from the service.
    // A model without a resource has no instance.
    sim::InstanceHandle instance = reinterpret_cast<sim::InstanceHandle>(1);
    host.Service<sim::GetModuleInstanceFn>(sim::kModuleCore, sim::kGetModuleInstance)(
        reinterpret_cast<const void*>(slot), &instance);
    EXPECT_EQ(instance, nullptr);
    const std::uint8_t* next = static_cast<const std::uint8_t*>(
        host.Service<sim::NextInstructionFn>(sim::kModuleScenery, sim::kNextInstruction)(d->code));
    // The first instruction is 10 bytes long.
    EXPECT_EQ(next, d->code + 10);
    unload(&slot);
    EXPECT_EQ(slot, 0U);
    EXPECT_TRUE(host.Modules().empty());

    // A model file that is a DLL is a model module, loaded as one.
    fs::copy_file(kProbe + ".DLL", folder_ / "ORB" / "Module.MDL");
    load(&slot, "ORB\\Module", sim::kModuleKindAircraftModel);
    ASSERT_NE(slot, sim::kLoadModuleFailed);
    // This time the slot leads to the DLL's own kind of record, with the module id in it.
    EXPECT_EQ(reinterpret_cast<const sim::ModuleLinkage*>(slot)->moduleId,
              aerolane::simhost::testing::kProbeId);
    host.Service<sim::GetModuleInstanceFn>(sim::kModuleCore, sim::kGetModuleInstance)(
        reinterpret_cast<const void*>(slot), &instance);
    ASSERT_EQ(host.Modules().size(), 1U);
    EXPECT_EQ(instance, host.Modules()[0].handle);
    EXPECT_NE(instance, nullptr);
    // Unloading releases the copied DLL, which lies in the folder that TearDown deletes.
    unload(&slot);
    EXPECT_TRUE(host.Modules().empty());
}

// Modules look for a model's resource with the ordinary Windows functions, so the host has to
// provide a module handle on which these work.
TEST_F(HostTest, AModelWithAResourceHasARealInstanceHoldingIt) {
    ModelFile model;
    model.count = 2;
    model.tag = {'A', 'A', 'F', '5'};
    // Resource 1: header size, a length field that disagrees (9), a word,
    // then the code the descriptor points at (6 bytes).
    model.resource = {12, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0x34, 0, 0x22, 0, 0x06, 0, 0, 0};
    model.codeInResource = 12;
    // The descriptor must take its length from here and not from the 9 inside the resource.
    model.codeLength = 6;
    WriteFile("ORB\\Resourced.MDL", BuildModelFile(model, 1400));
    Host& host = Start();
    ASSERT_TRUE(host.Init());
    auto load = host.Service<sim::LoadModuleFn>(sim::kModuleCore, sim::kLoadModule);
    auto unload = host.Service<sim::UnloadModuleFn>(sim::kModuleCore, sim::kUnloadModule);

    std::uintptr_t slot = 0;
    load(&slot, "ORB\\Resourced", sim::kModuleKindAircraftModel);
    ASSERT_NE(slot, sim::kLoadModuleFailed);
    sim::ModelDescriptor* d = nullptr;
    sim::HostService<sim::GetModelDescriptorFn>(reinterpret_cast<const void*>(slot),
                                                sim::kModelDescriptorService)(&d);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->length, 6U);
    EXPECT_EQ(d->count, 2U);

    sim::InstanceHandle instance = nullptr;
    host.Service<sim::GetModuleInstanceFn>(sim::kModuleCore, sim::kGetModuleInstance)(
        reinterpret_cast<const void*>(slot), &instance);
    ASSERT_NE(instance, nullptr);
    auto* module = reinterpret_cast<HMODULE>(instance);
    // The resource is numbered 1 and of the raw data type.
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), RT_RCDATA);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(module, found), model.resource.size());
    // LockResource gives the address of the data inside the loaded module and not a copy, which
    // the pointer comparison below depends on.
    auto* bytes = static_cast<std::uint8_t*>(LockResource(LoadResource(module, found)));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, model.resource.data(), model.resource.size()), 0);
    // The descriptor's code is the resource's, and modules may rewrite it.
    EXPECT_EQ(d->code, bytes + 12);
    // Byte 16 of the resource is byte 4 of the code, since the code starts at 12. The memory has
    // to be writable, or this line would fault.
    bytes[16] = 0x07;
    EXPECT_EQ(d->code[4], 0x07);
    EXPECT_EQ(LogLinesContaining("resource 1 of 20 bytes").size(), 1U);

    // The unload must also drop the instance, leaving no module listed.
    unload(&slot);
    EXPECT_TRUE(host.Modules().empty());
}

}  // namespace
}  // namespace aerolane::simhost
