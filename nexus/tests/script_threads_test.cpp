// Script threads over timer ticks: waits, the ground counter, relocation,
// take-off, regions, pending changes and the order of a tick's work.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "nexus/tests/script_fakes.h"
#include "siminterface/data_block.h"

namespace aerolane::nexus {
namespace {

using testing::Calls;
using testing::ProgramBuilder;
using testing::ScriptBench;
namespace op = script::op;
namespace data = aerolane::sim::data;

// Ticks drive these tests: StartThread and StopThread queue changes, and a tick applies them, lets
// the listed threads run up to a wait, a yield or their end, and then works through the message
// queue. Tests set the user's position and flags in the data block, tick, and check script
// variables, the journal or the thread list. Scripts, variables and the scene object share one
// body.
constexpr Address kScript = ScriptBench::kBody;
constexpr Address kVar = ScriptBench::kVars;
constexpr Address kObject = ScriptBench::kBody + 0x600;

std::uint32_t Off(const ProgramBuilder& b, Address to) {
    return to - b.Next();
}

// A script at `at` that only adds the scene object `object` and ends.
void AddObjectScript(ScriptBench& bench, Address at, Address object) {
    ProgramBuilder b(at);
    b.Op(op::kAddObject, {Off(b, object)});
    b.Op(op::kEnd);
    bench.Load(b, at);
}

TEST(ScriptThreads, AWaitOfOneAtRateOneRunsAgainOnTheSeventhFollowingTick) {
    ScriptBench bench;
    ProgramBuilder b(kScript);
    b.Op(op::kWait, {1});
    b.Op(op::kSetVariable, {Off(b, kVar), 1});
    b.Op(op::kEnd);
    bench.Load(b, kScript);
    bench.scripts.StartThread(kScript, 0, 0, bench.body);
    bench.Tick();  // created; waits
    ASSERT_EQ(bench.scripts.ThreadCount(), 1U);
    // The tick that creates the thread also runs it into the wait and leaves 6. Six more ticks use
    // that up, and the thread goes on one tick later, so the store comes on the seventh.
    EXPECT_EQ(bench.scripts.Thread(0)->countdown, 6);
    for (int following = 1; following <= 6; ++following) {
        bench.Tick();
        EXPECT_EQ(bench.Var(kVar), 0) << "following tick " << following;
    }
    bench.Tick();
    EXPECT_EQ(bench.Var(kVar), 1) << "the seventh following tick";
}

TEST(ScriptThreads, AHugeWaitCountWaitsAsLongAsItCan) {
    ScriptBench bench;
    ProgramBuilder b(kScript);
    b.Op(op::kWait, {0x7FFFFFFF});
    b.Op(op::kEnd);
    bench.Load(b, kScript);
    bench.scripts.StartThread(kScript, 0, 0, bench.body);
    bench.Tick();
    ASSERT_EQ(bench.scripts.ThreadCount(), 1U);
    // A wait of 1 already takes several ticks, so scaling 0x7FFFFFFF in 32 bits would overflow.
    // The countdown is held at the largest signed 32-bit value instead.
    EXPECT_EQ(bench.scripts.Thread(0)->countdown, 0x7FFFFFFF);
}

TEST(ScriptThreads, TheGroundWaitNeedsTwelveConsecutiveGroundTicksInTheArea) {
    struct Case {
        const char* name;
        std::string ticks;  // g ground in the area, a airborne in it, o on the ground outside
        int jumpsAt;        // 1-based tick of the jump; 0 = none
    };
    // The count rises on ground ticks in the area, starts again after an airborne tick and stands
    // still outside. Eleven g, one a and twelve g therefore jump at tick 24, while six g, six o
    // and six g jump at 18, although those twelve ground ticks are not adjacent.
    const std::vector<Case> cases = {
        {"twelve on the ground", "gggggggggggg", 12},
        {"eleven are not enough", "ggggggggggg", 0},
        {"airborne restarts", "gggggggggggagggggggggggg", 24},
        {"outside does not count", "ooooooooooooggggggggggg", 0},
        {"outside pauses the count", "ggggggoooooogggggg", 18},
    };
    for (const Case& c : cases) {
        ScriptBench bench;
        const Address target = kScript + 0x100;
        ProgramBuilder t(target);
        t.Op(op::kSetVariable, {Off(t, kVar), 1});
        t.Op(op::kEnd);
        bench.Load(t, target);
        ProgramBuilder b(kScript);
        b.Op(op::kWaitGround, {0, 10, 0, 10, 0x10000, Off(b, target)});
        b.Op(op::kEnd);
        bench.Load(b, kScript);
        bench.scripts.StartThread(kScript, 0, 0, bench.body);
        int jumped = 0;
        for (std::size_t i = 0; i < c.ticks.size() && jumped == 0; ++i) {
            bench.SetUser(c.ticks[i] == 'o' ? 50 : 5, 5);
            bench.Put<std::uint16_t>(data::kUserOnGround, c.ticks[i] == 'a' ? 0 : 1);
            bench.Tick();
            // The jump's target runs within the tick that completes the count, so the variable
            // changes on exactly the tick under test. The tick that creates the thread counts as
            // the first.
            if (bench.Var(kVar) == 1) {
                jumped = static_cast<int>(i) + 1;
            }
        }
        EXPECT_EQ(jumped, c.jumpsAt) << c.name;
    }
}

TEST(ScriptThreads, AreaAndPointWaitsJumpOnlyWhenTheHeadingMatches) {
    struct Case {
        const char* name;
        std::uint16_t opcode;
        std::uint32_t heading;
        std::int32_t expected;  // 1 jumped, 2 went on, 0 still waiting
        std::int32_t latitude = 5;
    };
    // Being in place ends the wait, and the heading then picks the way on: a match jumps to the
    // target, a mismatch continues after the wait. The user heads 0, so 0x0100 is within forty
    // degrees and 0x4000, a quarter turn, is not. At latitude 40 the script keeps waiting.
    const std::vector<Case> cases = {
        {"area, heading matches", op::kWaitArea, 0x10000, 1},
        {"area, heading off", op::kWaitArea, 0x8000, 2},
        {"area, outside", op::kWaitArea, 0x10000, 0, 40},
        {"point, heading matches", op::kWaitNear, 0x0100, 1},
        {"point, heading off", op::kWaitNear, 0x4000, 2},
        {"point, too far", op::kWaitNear, 0x10000, 0, 40},
        {"block area, heading matches", op::kWaitAreaBlock, 0x10000, 1},
    };
    for (const Case& c : cases) {
        ScriptBench bench;
        bench.SetUser(c.latitude, 5, 100, 0);
        bench.Put<std::int32_t>(data::kUserSpeed, 50);
        const Address target = kScript + 0x100;
        ProgramBuilder t(target);
        t.Op(op::kSetVariable, {Off(t, kVar), 1});
        t.Op(op::kEnd);
        bench.Load(t, target);
        const Address block = kScript + 0x200;
        ProgramBuilder b(kScript);
        if (c.opcode == op::kWaitNear) {
            b.Op(op::kWaitNear, {5, 8, 10, 110, 20, c.heading, Off(b, target)});
        } else if (c.opcode == op::kWaitArea) {
            b.Op(op::kWaitArea, {0, 10, 0, 10, 90, 10, 0, 100, c.heading, Off(b, target)});
        } else {
            ProgramBuilder a(block);  // the jump counts from the block - 4
            for (const std::uint32_t w :
                 {0U, 10U, 0U, 10U, 90U, 10U, 0U, 100U, c.heading, target - (block - 4)}) {
                // Emits plain words through the instruction builder: the low half takes the
                // opcode's place and the high half the length's. The jump back, 0x100 - 0x1FC, is
                // 0xFFFFFF04 and is split into 0xFF04 and 0xFFFF.
                a.OpWithLength(static_cast<std::uint16_t>(w), static_cast<std::int16_t>(w >> 16),
                               {});
            }
            bench.Load(a, block);
            b.Op(op::kWaitAreaBlock, {Off(b, block)});
        }
        b.Op(op::kSetVariable, {Off(b, kVar), 2});
        b.Op(op::kEnd);
        bench.Load(b, kScript);
        bench.scripts.StartThread(kScript, 0, 0, bench.body);
        bench.Tick();
        bench.Tick();
        EXPECT_EQ(bench.Var(kVar), c.expected) << c.name;
    }
}

TEST(ScriptThreads, TheSameStartScriptTwiceInATickGivesOneThread) {
    ScriptBench bench;
    ProgramBuilder b(kScript);
    b.Op(op::kYield);
    // The offset is -4, from the jump back to the 4-byte yield before it, so the thread stays
    // listed until it is stopped.
    b.Op(op::kJump, {0xFFFFFFFCU});
    bench.Load(b, kScript);
    bench.scripts.StartThread(kScript, 0, 0, bench.body);
    bench.scripts.StartThread(kScript, 0, 0, bench.body);
    // Duplicates are not filtered when they are queued. A thread is known by its start script, and
    // the tick that applies the changes creates one thread for both.
    EXPECT_EQ(bench.scripts.PendingCount(), 2U);
    bench.Tick();
    EXPECT_EQ(bench.scripts.ThreadCount(), 1U);
    bench.scripts.StartThread(kScript, 0, 0, bench.body);
    bench.Tick();
    EXPECT_EQ(bench.scripts.ThreadCount(), 1U) << "while it runs, too";
    bench.scripts.StopThread(kScript);
    bench.Tick();
    EXPECT_EQ(bench.scripts.ThreadCount(), 0U);
    EXPECT_FALSE(bench.timer.Attached());
}

TEST(ScriptThreads, AMoveOfMoreThanAHundredUnitsRunsEachRelocationScriptOnce) {
    struct Case {
        const char* name;
        std::int32_t north;
        bool relocatingFlag;
        bool runs;
    };
    const std::vector<Case> cases = {
        {"101 units", 101, false, true},
        {"100 units", 100, false, false},
        {"flag set, no move", 0, true, true},
    };
    for (const Case& c : cases) {
        ScriptBench bench;
        bench.SetUser(1000, 1000);
        AddObjectScript(bench, kScript + 0x100, kObject);
        AddObjectScript(bench, kScript + 0x140, kObject + 0x40);
        for (const Address start : {kScript, kScript + 0x20}) {
            ProgramBuilder b(start);
            b.Op(op::kYield);
            b.Op(op::kJump, {0xFFFFFFFCU});
            bench.Load(b, start);
        }
        bench.scripts.StartThread(kScript, kScript + 0x100, 0, bench.body);
        bench.scripts.StartThread(kScript + 0x20, kScript + 0x140, 0, bench.body);
        // New threads join after the tick's relocation step, so these ticks get both of them
        // listed with the user at rest before the move is made.
        bench.Tick();
        bench.Tick();
        bench.journal.clear();
        bench.SetUser(1000 + c.north, 1000);
        bench.Put<std::uint16_t>(data::kRelocating, c.relocatingFlag ? 1 : 0);
        bench.Tick();
        const Calls both{"scene add 401600", "scene add 401640"};
        EXPECT_EQ(bench.journal, c.runs ? both : Calls{}) << c.name;
        // With the flag dropped, the next tick depends on distance alone. In the 100-unit case the
        // scripts run here for the first time; in the other two they are used up and the journal
        // must not grow.
        bench.Put<std::uint16_t>(data::kRelocating, 0);
        bench.SetUser(3000, 3000);
        bench.Tick();
        EXPECT_EQ(bench.journal, both) << c.name << ": each script runs once";
    }
}

TEST(ScriptThreads, TakeOffInARegionRunsEachTakeOffScriptOnceUntilTheLatchClears) {
    ScriptBench bench;
    bench.SetUser(5, 5);
    AddObjectScript(bench, kScript + 0x100, kObject);
    ProgramBuilder b(kScript);
    // Regions: the last containing entry wins; its code 0 would store nothing.
    b.Op(op::kRegionTable, {2, 7, 0, 10, 0, 10, 9, 4, 6, 4, 6});
    b.Op(op::kYield);
    b.Op(op::kJump, {0xFFFFFFFCU});
    bench.Load(b, kScript);
    bench.scripts.StartThread(kScript, 0, kScript + 0x100, bench.body);
    bench.Put<std::uint8_t>(data::kUserOnGround, 1);
    bench.Put<std::uint8_t>(data::kUserGroundState, 1);
    bench.Tick();  // the thread sets the table
    bench.Tick();
    // (5, 5) lies in both entries, 0 to 10 with code 7 and 4 to 6 with code 9, and the later one
    // wins. (8, 8) is in the first alone and gives 7.
    EXPECT_EQ(bench.Get<std::uint8_t>(data::kRegionCode), 9);
    bench.SetUser(8, 8);
    bench.Tick();
    EXPECT_EQ(bench.Get<std::uint8_t>(data::kRegionCode), 7);
    bench.journal.clear();

    bench.Put<std::uint16_t>(data::kUserGroundState, 0);  // airborne
    bench.Tick();
    // The latch marks this take-off as handled, so the second airborne tick does not run the
    // script again. The thread's takeoffScript is zeroed too, which leaves nothing to run on a
    // later take-off.
    EXPECT_TRUE(bench.scripts.TakeoffLatch());
    bench.Tick();
    EXPECT_EQ(bench.journal, Calls{"scene add 401600"});
    EXPECT_EQ(bench.scripts.Thread(0)->takeoffScript, 0U);
    bench.Put<std::uint8_t>(data::kUserGroundState, 1);
    bench.Tick();
    EXPECT_FALSE(bench.scripts.TakeoffLatch());
}

TEST(ScriptThreads, WakeClearsACountdownOnlyWithBothFlags) {
    for (const std::uint32_t flags : {0x01U, 0x08U, 0x09U}) {
        ScriptBench bench;
        ProgramBuilder b(kScript);
        b.Op(op::kWait, {100});
        b.Op(op::kSetVariable, {Off(b, kVar), 1});
        b.Op(op::kEnd);
        bench.Load(b, kScript);
        bench.scripts.StartThread(kScript, 0, 0, bench.body);
        bench.Tick();
        // A wait of 100 cannot run out within one tick, so a stored 1 can come only from the wake.
        // Flag 0x01 or 0x08 by itself leaves the thread waiting.
        bench.scripts.WakeThread(kScript, flags);
        bench.Tick();
        EXPECT_EQ(bench.Var(kVar), flags == 0x09U ? 1 : 0) << flags;
    }
}

TEST(ScriptThreads, SkipThreadsHoldsThreadsButNotTheMessages) {
    ScriptBench bench;
    ProgramBuilder b(kScript);
    b.Op(op::kSetVariable, {Off(b, kVar), 1});
    b.Op(op::kEnd);
    bench.Load(b, kScript);
    bench.scripts.StartThread(kScript, 0, 0, bench.body);
    bench.timer.QueueMessage("hello", nullptr, 1);
    // While this flag is set the pending start is kept, not lost, and it goes through on the first
    // tick after the flag is cleared. The message is shown meanwhile.
    bench.Put<std::uint8_t>(data::kSkipThreads, 1);
    bench.Tick();
    EXPECT_EQ(bench.Var(kVar), 0);
    EXPECT_EQ(bench.scripts.PendingCount(), 1U);
    EXPECT_EQ(bench.journal, (Calls{"attach 5", "text hello", "sound (none)"}));
    bench.Put<std::uint8_t>(data::kSkipThreads, 0);
    bench.Tick();
    EXPECT_EQ(bench.Var(kVar), 1);
}

// One tick: the threads' work first, then the message queue, and the
// handler detached once neither has anything left.
TEST(ScriptThreads, ATickRunsThreadsThenMessagesAndDetachesWhenBothAreDone) {
    ScriptBench bench;
    const Address text = kVar + 0x40;
    bench.arena.Write(text, {'H', 'i', 0});
    ProgramBuilder b(kScript);
    // Queued before the object is added, yet its text comes after the scene entry in the journal,
    // because the queue is worked once the threads have had their turn.
    b.Op(op::kQueueMessage, {1, Off(b, text), 0});
    b.Op(op::kAddObject, {Off(b, kObject)});
    b.Op(op::kYield);
    b.Op(op::kRemoveObject, {Off(b, kObject)});
    b.Op(op::kEnd);
    bench.Load(b, kScript);
    bench.scripts.StartThread(kScript, 0, 0, bench.body);
    bench.Put<std::uint16_t>(data::kRate, 256);
    // The message outlasts the thread and keeps the timer attached until the seventh tick. The
    // limit of 10 ends the loop even if the timer stays attached.
    for (int tick = 0; tick < 10 && bench.timer.Attached(); ++tick) {
        bench.journal.push_back("tick");
        bench.Tick();
    }
    EXPECT_EQ(bench.journal,
              (Calls{"attach 5", "tick", "scene add 401600", "text Hi", "sound (none)", "tick",
                     "scene remove 401600", "tick", "tick", "tick", "tick", "tick", "detach 5"}));
}

TEST(ScriptThreads, PausedTicksDoNothing) {
    ScriptBench bench;
    AddObjectScript(bench, kScript, kObject);
    bench.scripts.StartThread(kScript, 0, 0, bench.body);
    // Starting attaches the timer at once, but a paused tick does not take up the pending start.
    bench.Put<std::uint16_t>(data::kPaused, 1);
    bench.Tick();
    EXPECT_EQ(bench.journal, Calls{"attach 5"});
    EXPECT_EQ(bench.scripts.PendingCount(), 1U);
}

TEST(ScriptThreads, StopScriptsInForgetsThreadsPendingChangesAndTheRegionTable) {
    ScriptBench bench;
    ProgramBuilder b(kScript);
    b.Op(op::kRegionTable, {1, 7, 0, 10, 0, 10});
    b.Op(op::kYield);
    b.Op(op::kJump, {0xFFFFFFFCU});
    bench.Load(b, kScript);
    const Address other = ScriptBench::kBase + 0x100;  // a module's script, outside the body
    ProgramBuilder o(other);
    o.Op(op::kYield);
    o.Op(op::kJump, {0xFFFFFFFCU});
    bench.Load(o, other);
    bench.scripts.StartThread(kScript, 0, 0, bench.body);
    // Started without a range, this thread belongs to no body and has to survive the stop.
    bench.scripts.StartThread(other, 0, 0);
    bench.Tick();
    // No tick comes between this start and the stop, so it is still pending and must be dropped
    // along with the running thread.
    bench.scripts.StartThread(kScript + 0x40, 0, 0, bench.body);
    bench.scripts.StopScriptsIn(bench.body);
    EXPECT_EQ(bench.scripts.ThreadCount(), 1U);
    EXPECT_EQ(bench.scripts.Thread(0)->id, other);
    EXPECT_EQ(bench.scripts.PendingCount(), 0U);
    // Puts the user on the ground within the entry's bounds of 0 to 10, where a table still in use
    // would store code 7.
    bench.SetUser(5, 5);
    bench.Put<std::uint8_t>(data::kUserOnGround, 1);
    bench.Tick();
    EXPECT_EQ(bench.Get<std::uint8_t>(data::kRegionCode), 0) << "the table went with the body";
}

TEST(ScriptThreads, StartingAThreadRecordsTheUserPositionOnlyWhenItAttaches) {
    ScriptBench bench;
    AddObjectScript(bench, kScript + 0x100, kObject);
    ProgramBuilder b(kScript);
    b.Op(op::kYield);
    b.Op(op::kJump, {0xFFFFFFFCU});
    bench.Load(b, kScript);
    bench.SetUser(0, 0);
    bench.timer.QueueMessage("m", nullptr, 60);  // attached without a position
    bench.SetUser(500, 0);
    bench.scripts.StartThread(kScript, kScript + 0x100, 0, bench.body);
    bench.Tick();  // the thread is created after the relocation step
    bench.Tick();
    // The first tick's relocation step finds no thread yet, and the user does not move before the
    // second. Entries are counted rather than the whole journal compared because the message adds
    // its own.
    EXPECT_EQ(std::count(bench.journal.begin(), bench.journal.end(), "scene add 401600"), 0);
}

}  // namespace
}  // namespace aerolane::nexus

namespace aerolane::nexus {
namespace {

TEST(ScriptThreads, StopScriptsInDropsTheSoundsTheBodyQueued) {
    ScriptBench bench;
    const Address sound = kVar + 0x40;
    bench.arena.Write(sound, {'D', 'i', 'n', 'g', 0});
    ProgramBuilder b(kScript);
    b.Op(op::kQueueMessage, {3, 0, Off(b, sound)});
    b.Op(op::kEnd);
    bench.Load(b, kScript);
    bench.scripts.RunScript(kScript, bench.body);
    ASSERT_EQ(bench.messages.Count(), 1U);
    ASSERT_NE(bench.messages.At(0).sound, nullptr);
    bench.scripts.StopScriptsIn(bench.body);
    // The message keeps its place in the queue and loses just its sound pointer, since the sound's
    // name lies in the body being given up.
    EXPECT_EQ(bench.messages.At(0).sound, nullptr);
}

}  // namespace
}  // namespace aerolane::nexus
