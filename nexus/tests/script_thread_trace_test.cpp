// What the threads tell a hosting test bench: a thread's start when it joins
// the list, a wake only when it cut a wait short, its stop however it left.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "nexus/tests/script_fakes.h"

namespace aerolane::nexus {
namespace {

using testing::ProgramBuilder;
using testing::ScriptBench;
namespace op = script::op;

constexpr Address kScript = ScriptBench::kBody;
constexpr std::uint32_t kWakeCountdown = 0x09;
using Notes = std::vector<std::pair<HubTraceEvent, std::uint32_t>>;

void LoadWaitThenEnd(ScriptBench& bench) {
    ProgramBuilder b(kScript);
    b.Op(op::kWait, {5});
    b.Op(op::kEnd);
    bench.Load(b, kScript);
}

TEST(ScriptThreadTrace, StartWakeAndEndAreNoted) {
    ScriptBench bench;
    LoadWaitThenEnd(bench);
    bench.scripts.StartThread(kScript, 0, 0, bench.body);
    EXPECT_TRUE(bench.trace.notes.empty()) << "pending until the tick";
    bench.Tick();  // joins the list and waits
    bench.scripts.WakeThread(kScript, kWakeCountdown);
    bench.scripts.WakeThread(kScript, kWakeCountdown);  // no wait left to cut
    bench.Tick();                                       // runs to its end
    bench.Tick();                                       // leaves the list
    EXPECT_EQ(bench.trace.notes, (Notes{{HubTraceEvent::kThreadStarted, kScript},
                                        {HubTraceEvent::kThreadWoken, kScript},
                                        {HubTraceEvent::kThreadStopped, kScript}}));
}

TEST(ScriptThreadTrace, ThreadsOfAFreedBodyAreNotedStopped) {
    ScriptBench bench;
    LoadWaitThenEnd(bench);
    bench.scripts.StartThread(kScript, 0, 0, bench.body);
    bench.scripts.StartThread(kScript, 0, 0, bench.body);  // the same thread
    bench.Tick();
    bench.scripts.StopScriptsIn(bench.body);
    EXPECT_EQ(bench.trace.notes, (Notes{{HubTraceEvent::kThreadStarted, kScript},
                                        {HubTraceEvent::kThreadStopped, kScript}}));
}

}  // namespace
}  // namespace aerolane::nexus
