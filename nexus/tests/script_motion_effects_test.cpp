// What motion programs start reaches the script threads and the timer,
// inside the known body that holds it.
#include "nexus/scripts/script_motion_effects.h"

#include <gtest/gtest.h>

#include "nexus/tests/script_fakes.h"

namespace aerolane::nexus {
namespace {

using testing::Calls;
using testing::ProgramBuilder;
using testing::ScriptBench;
namespace op = script::op;

// The effects are called directly here, over the same fakes the script tests use; what they cause
// is read from the journal, the message queue and the thread counts.
constexpr Address kScript = ScriptBench::kBody;
constexpr Address kVar = ScriptBench::kVars;

TEST(ScriptMotionEffects, CallsAModuleServiceWithTheInstructionsFields) {
    ScriptBench bench;
    ScriptMotionEffects effects(bench.scripts, bench.timer, bench.services, bench.arena);
    bench.SetVar(kVar, 0x00ABC000);
    ProgramBuilder b(kScript);
    const Address at = b.Next();
    // The address is taken before the instruction is added, because Next() moves on with it. The
    // effect gets that address alone and finds slot, service 2, parameter and result through the
    // words stored there.
    b.Op(op::kCallModuleService, {kVar - at, 2, kVar + 8 - at, kVar + 4 - at});
    bench.Load(b, kScript);
    effects.CallModuleService(at);
    EXPECT_EQ(bench.journal, Calls{"module call ABC000 2 401708"});
    EXPECT_EQ(bench.Var(kVar + 4), 42);
}

TEST(ScriptMotionEffects, TextsAndScriptsStayInsideAKnownBody) {
    ScriptBench bench;
    ScriptMotionEffects effects(bench.scripts, bench.timer, bench.services, bench.arena);
    ProgramBuilder b(kScript);
    b.Op(op::kEnd);
    bench.Load(b, kScript);
    bench.scripts.RunScript(kScript, bench.body);  // the body is known now
    const Address last = ScriptBench::kBody + ScriptBench::kBodySize - 2;
    bench.arena.Write(last, {'h', 'i', 0});  // ends one byte past the body
    effects.QueueMessage(1, last, 0);
    EXPECT_TRUE(bench.messages.Empty()) << "no text, no sound: nothing queued";

    effects.StartThread(kScript, 0, 0);
    effects.StopThread(kScript);
    // Neither call acts at once: the start and the stop both wait as pending changes, and the one
    // tick below settles both.
    EXPECT_EQ(bench.scripts.PendingCount(), 2U);
    bench.Tick();
    EXPECT_EQ(bench.scripts.ThreadCount(), 0U);
}

}  // namespace
}  // namespace aerolane::nexus
