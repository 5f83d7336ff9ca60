// The instruction set beyond movement: scene and variable instructions,
// jumps and switches, what reaches scripts and threads, and how a program
// that cannot be run ends only its own mover.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "nexus/layout/motion_instructions.h"
#include "nexus/scene/host_variables.h"
#include "nexus/tests/motion_test_fixture.h"
#include "siminterface/data_block.h"

namespace aerolane::nexus::testing {
namespace {

namespace op = motion::op;
namespace data = aerolane::sim::data;
using aerolane::PositionRecord;

// Offset from an instruction at `from` to `to`.
std::uint32_t Off(Address from, Address to) {
    // Unsigned, so a target below the instruction wraps: from 0x1010 to 0x1000 is 0xFFFFFFF0, and
    // adding that to 0x1010 leads back to 0x1000.
    return to - from;
}

std::string Hex(Address a) {
    return FakeScene::Hex(a);
}

using ProgramTest = MotionTest;

TEST_F(ProgramTest, SceneInstructionsReachTheSceneAndEffectsInOrder) {
    ProgramBuilder p(kProgram);
    // Offsets count from the start of the instruction that holds them, so at is taken afresh
    // before each instruction that needs one.
    Address at = p.Next();
    p.Op(op::kAddObject, {Off(at, kOtherObject)});
    // An object offset of 0 stands for the mover's own object, as the expected journal shows; the
    // same instruction with a real offset follows.
    p.Op(op::kSetVar32, {0, 3, 70000});
    at = p.Next();
    p.Op(op::kSetVar32, {Off(at, kOtherObject), 4, 5});
    p.Op(op::kSetVar16, {0, 36, 400});
    at = p.Next();
    p.Op(op::kRemoveObject, {Off(at, kOtherObject)});
    p.Op(op::kHide);
    p.Op(op::kShow);
    at = p.Next();
    p.Op(op::kRunScript, {Off(at, kData)});
    at = p.Next();
    // The middle offset is 0 and must arrive as address 0, not as the address of the instruction
    // itself.
    p.Op(op::kStartThread, {Off(at, kData), 0, Off(at, kData + 16)});
    at = p.Next();
    p.Op(op::kStopThread, {Off(at, kData)});
    at = p.Next();
    p.Op(op::kQueueMessage, {5, Off(at, kData + 32), 0});
    // The service call is expected to pass on the address of the whole instruction, so that is
    // kept here instead of an operand.
    const Address service = p.Op(op::kCallModuleService, {0, 1, 2, 3});
    at = p.Next();
    p.Op(op::kWakeOrResume, {Off(at, kData + 48), 0x09});
    p.Op(op::kYield);
    Load(p);

    ASSERT_EQ(Run(), 1);
    const std::string own = Hex(kObject);
    const std::string other = Hex(kOtherObject);
    EXPECT_EQ(scene_.journal,
              (std::vector<std::string>{"add " + other, "var32 " + own + " 3 70000",
                                        "var32 " + other + " 4 5", "var16 " + own + " 36 400",
                                        "remove " + other, "hide " + own, "show " + own}));
    EXPECT_EQ(effects_.journal,
              (std::vector<std::string>{
                  "run " + Hex(kData), "start " + Hex(kData) + " 0 " + Hex(kData + 16),
                  "stop " + Hex(kData), "message 5 " + Hex(kData + 32) + " 0",
                  "service " + Hex(service), "wake " + Hex(kData + 48) + " 9"}));
}

TEST_F(ProgramTest, PositionInstructionsMoveTheObjectAndTheSegmentStart) {
    const PositionRecord base{7 * kUnit, 8 * kUnit, 9 * kUnit, 1, 2, 3};
    const PositionRecord elsewhere{70 * kUnit, 80 * kUnit, 90 * kUnit, 10, 20, 30};
    mover_.base = base;
    // Stores a full record of nine words, 36 bytes, for the second placement to read.
    aerolane::StorePositionRecord(aerolane::MutableByteSpan(memory_.Bytes(kData, 36), 36), 0,
                                  elsewhere);

    ProgramBuilder p(kProgram);
    Address at = p.Next();
    p.Op(op::kCopyPosition, {Off(at, kData + 64)});
    // The increments are added to the mover's base and not to where the object stands: latitude 7
    // + 1 = 8 units and heading 3 + 1 = 4, with the rest as in base.
    p.Op(op::kPlaceFromBase, Words({1 * kUnit, 0, 0, 0, 0, 1}));
    p.Op(op::kYield);
    at = p.Next();
    p.Op(op::kPlaceAt, {Off(at, kData)});
    p.Op(op::kYield);
    Load(p);

    ASSERT_EQ(Run(), 1);
    // The copy went to kData + 64. LoadObjectPosition expects the address of an object block, in
    // which the position lies 20 bytes in, hence the subtraction.
    EXPECT_EQ(LoadObjectPosition(memory_, kData + 64 - 20), start_);
    const PositionRecord placed{8 * kUnit, 8 * kUnit, 9 * kUnit, 1, 2, 4};
    EXPECT_EQ(Object(), placed);
    // The mover's current position has to follow the object; otherwise a later segment would start
    // from the old place.
    EXPECT_EQ(mover_.current, placed);
    // The second run picks up after the first Yield and reaches kPlaceAt.
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(Object(), elsewhere);
    EXPECT_EQ(mover_.current, elsewhere);
}

TEST_F(ProgramTest, ObjectFlagAndModelInstructionsWriteTheBlock) {
    Write<std::uint16_t>(kObject + 14, 0x0101);
    Write<std::uint16_t>(kOtherObject + 14, 0x00F0);
    ProgramBuilder p(kProgram);
    p.Op(op::kSetObjectFlags, {0, 0x0008});
    Address at = p.Next();
    p.Op(op::kClearObjectFlags, {Off(at, kOtherObject), 0x0030});
    at = p.Next();
    p.Op(op::kSetModels, {Off(at, kFarModel), 0, 5000, 1000});
    p.Op(op::kYield);
    Load(p);

    ASSERT_EQ(Run(), 1);
    // Setting ORs the bits in, 0x0101 | 0x0008 = 0x0109, and clearing removes only the named ones,
    // 0x00F0 & ~0x0030 = 0x00C0. The bits already there must survive.
    EXPECT_EQ(Read<std::uint16_t>(kObject + 14), 0x0109);
    EXPECT_EQ(Read<std::uint16_t>(kOtherObject + 14), 0x00C0);
    // The instruction carries an offset, but the block receives the resulting absolute address.
    EXPECT_EQ(Read<std::uint32_t>(kObject), kFarModel);
    EXPECT_EQ(Read<std::uint32_t>(kObject + 4), 0U);  // offset 0: no near model
    EXPECT_EQ(Read<std::uint32_t>(kObject + 8), 5000U);
    EXPECT_EQ(Read<std::uint16_t>(kObject + 12), 1000U);
}

TEST_F(ProgramTest, VariablesAndConditionalJumps) {
    const Address variable = kData;
    const std::uint32_t hostId = MakeHostVariableId(kHostVariableWidth16, 0x100);
    struct Case {
        const char* what;
        std::int32_t variable;
        std::uint32_t hostValue;
        bool jumps;  // to a Hide, else to a Show
    };
    const Case cases[] = {
        {"variable at the low bound", -10, 0, true},
        {"variable at the high bound", 0, 0, true},
        {"variable above", 1, 0, false},
        {"host variable in range", 99, 7, true},
        {"host variable outside", 99, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mover_ = NewMover(kObject, kProgram);
        scene_.journal.clear();
        // A value that no case uses, so the check after the run proves that kSetVariable did
        // write.
        Write<std::int32_t>(variable, 12345);
        ProgramBuilder p(kProgram);
        Address at = p.Next();
        p.Op(op::kSetVariable, {Off(at, variable), static_cast<std::uint32_t>(c.variable)});
        // The id names a 16-bit variable, so the upper half 0xABCD has to be dropped; the value
        // read back below is hostValue alone.
        p.Op(op::kWriteHostVariable, {hostId, c.hostValue | 0xABCD0000U});
        // 99 doubles as the marker for cases that test the host variable instead of the one in
        // client memory.
        const bool onHost = c.variable == 99;
        const Address test = p.Next();
        // Both tests jump over the Show and Yield that follow them to the Hide.
        if (onHost) {
            // The jump has four words and is 20 bytes long; Show and Yield add 4 each, so offset
            // 28 lands on Hide. The range 0 to 7 includes both ends.
            p.Op(op::kJumpIfHostVariable, {20 + 8, hostId, 0, 7});
        } else {
            p.Op(op::kJumpIfVariable,
                 {20 + 8, Off(test, variable), static_cast<std::uint32_t>(-10), 0});
        }
        p.Op(op::kShow);
        p.Op(op::kYield);
        p.Op(op::kHide);
        p.Op(op::kYield);
        Load(p);
        ASSERT_EQ(Run(), 1);
        EXPECT_EQ(Read<std::int32_t>(variable), c.variable);
        EXPECT_EQ(ReadHostVariable(host_.DataBlock(), hostId), c.hostValue);
        // Both branches end in their own Yield, so exactly one entry may appear.
        EXPECT_EQ(scene_.journal,
                  std::vector<std::string>{(c.jumps ? "hide " : "show ") + Hex(kObject)});
    }
}

TEST_F(ProgramTest, RandomAndHeightAboveGroundStoreIntoVariables) {
    struct Case {
        const char* what;
        std::uint32_t random;
        std::int32_t n;
        std::int32_t expected;
    };
    // The expected values are the low 16 bits of the draw times n, divided by 65536 and truncated:
    // 65535 * 10 / 65536 = 9, 32768 * -3 / 65536 = -1.5 and so -1, and 0x1FFFF counts as 65535,
    // giving 1 for n = 2.
    const Case cases[] = {
        {"largest draw stays below n", 0xFFFF, 10, 9},
        {"rounded toward zero when negative", 0x8000, -3, -1},
        {"high bits of the draw are dropped", 0x1FFFF, 2, 1},
        {"zero", 0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mover_ = NewMover(kObject, kProgram);
        host_.random = c.random;
        ProgramBuilder p(kProgram);
        p.Op(op::kRandom, {Off(kProgram, kData), static_cast<std::uint32_t>(c.n)});
        p.Op(op::kYield);
        Load(p);
        ASSERT_EQ(Run(), 1);
        EXPECT_EQ(Read<std::int32_t>(kData), c.expected);
    }

    // 120 m up over ground at 20.5 m, then over ground just below sea level.
    for (const auto& [ground, height] : {std::pair{20 * 256 + 128, 100}, std::pair{-1, 121}}) {
        mover_ = NewMover(kObject, kProgram);
        // Ground elevation is in 1/256 m and is rounded down to whole metres before it is
        // subtracted: 20.5 m counts as 20, giving 120 - 20 = 100, and -1/256 m counts as -1,
        // giving 121.
        aerolane::StoreLE<std::int32_t>(host_.DataBlock(), data::kGroundElevation, ground);
        aerolane::StoreLE<std::uint32_t>(host_.DataBlock(), data::kUserAltitudeInt, 120);
        ProgramBuilder p(kProgram);
        p.Op(op::kHeightAboveGround, {Off(kProgram, kData)});
        p.Op(op::kYield);
        Load(p);
        ASSERT_EQ(Run(), 1);
        EXPECT_EQ(Read<std::int32_t>(kData), height) << ground;
    }
}

TEST_F(ProgramTest, SwitchJumpsByTheFirstMatchingPairElseByTheDefault) {
    struct Case {
        const char* what;
        std::uint32_t value;
        std::uint32_t count;
        bool ownObject;
        const char* taken;
    };
    const Case cases[] = {
        {"count 0 takes the default although a pair would match", 2, 0, true, "default"},
        {"first pair", 1, 2, true, "first"},
        {"second pair", 2, 2, true, "second"},
        {"no pair matches", 3, 2, true, "default"},
        {"another object's variable", 2, 2, false, "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mover_ = NewMover(kObject, kProgram);
        scene_.journal.clear();
        // A value left from an earlier case could otherwise satisfy the switch through the wrong
        // object.
        scene_.var16.clear();
        scene_.var16[{c.ownObject ? kObject : kOtherObject, 7}] = c.value;
        // switch (36 bytes with two pairs); three targets: var16 marks.
        ProgramBuilder p(kProgram);
        const std::uint32_t object = c.ownObject ? 0 : Off(kProgram, kOtherObject);
        // Targets at +36 (default), +36 + 20 (first), +36 + 40 (second).
        p.OpWithLength(op::kSwitch, 36, {object, 7, c.count, 36, 1, 56, 2, 76});
        // Each target is a kSetVar16 of 16 bytes and a Yield of 4, so the targets lie 20 bytes
        // apart, at 36, 56 and 76. The Yield keeps one target from running into the next.
        for (const std::uint32_t mark : {0U, 1U, 2U}) {
            p.Op(op::kSetVar16, {0, 100, mark});
            p.Op(op::kYield);
        }
        Load(p);
        ASSERT_EQ(Run(), 1);
        const std::string taken = c.taken;
        const std::uint32_t mark = taken == "default" ? 0 : taken == "first" ? 1 : 2;
        EXPECT_EQ(scene_.journal, std::vector<std::string>{"var16 " + Hex(kObject) + " 100 " +
                                                           std::to_string(mark)});
    }
}

TEST_F(ProgramTest, WaitUntilRepeatsUntilTheVariableIsInRange) {
    Write<std::int32_t>(kData, 5);
    ProgramBuilder p(kProgram);
    p.Op(op::kWaitUntil, {Off(kProgram, kData), 10, 20});
    p.Op(op::kHide);
    p.Op(op::kYield);
    Load(p);
    // 5 is outside 10 to 20, so the run ends with the mover still on the wait instruction and Hide
    // not reached. The next run tests the variable again.
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(mover_.ip, kProgram);
    EXPECT_TRUE(scene_.journal.empty());
    // The upper bound itself counts as in range.
    Write<std::int32_t>(kData, 20);
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(scene_.journal.size(), 1U);
}

TEST_F(ProgramTest, SuspendAndYieldStopTheRunAndEndReturns0) {
    ProgramBuilder p(kProgram);
    p.Op(op::kSuspend);
    p.Op(op::kYield);
    p.Op(op::kEnd);
    Load(p);
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(mover_.moverFlags, mover_flags::kSuspended);
    // Suspending stops the run with ip already past the instruction, so the mover goes on behind
    // it and doesn't suspend again.
    EXPECT_EQ(mover_.ip, kProgram + 4);
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(mover_.ip, kProgram + 8);
    // Only the 0 tells the caller that the mover is finished; a run stopped by Suspend or Yield
    // returns 1.
    EXPECT_EQ(Run(), 0);
}

// Bad programs end their own mover (its object is then removed); the other
// mover's program runs on.
TEST_F(ProgramTest, AProgramThatCannotRunEndsOnlyItsMover) {
    struct Case {
        const char* what;
        Address at;  // where the bad instruction sits
        std::vector<std::uint8_t> bytes;
    };
    const auto instruction = [](std::uint16_t opcode, std::int16_t length,
                                const std::vector<std::uint32_t>& words) {
        // Built at address 0, as only the bytes are used; the offsets in the cases are worked out
        // from kProgram directly.
        ProgramBuilder p(0);
        p.OpWithLength(opcode, length, words);
        return p.Bytes();
    };
    // The first address past the arena. At arenaEnd - 8 the header and one word are readable, but
    // the length of 44 is not covered. At arenaEnd - 2 not even the 4-byte header is, and a
    // 36-byte block at arenaEnd - 20 is cut short.
    const Address arenaEnd = kArenaBase + static_cast<Address>(kArenaSize);
    // In the last case the header and four fixed words take 20 of the 28 bytes, which leaves room
    // for one pair of 8 while the count claims two.
    const Case cases[] = {
        {"unknown opcode", kProgram, instruction(0x0999, 4, {})},
        {"opcode listed for scripts only", kProgram, instruction(0x0815, 8, {0})},
        {"length below the fixed size", kProgram, instruction(op::kWait, 4, {2})},
        {"negative length", kProgram, instruction(op::kYield, -4, {})},
        {"runs off mapped memory", arenaEnd - 8, instruction(op::kSegmentTo, 44, {0})},
        {"header off mapped memory", arenaEnd - 2, {0x03}},
        {"block off mapped memory", kProgram,
         instruction(op::kSegmentToBlock, 8, {arenaEnd - 20 - kProgram})},
        {"variable off mapped memory", kProgram,
         instruction(op::kSetVariable, 12, {0x80000000, 1})},
        {"switch pairs beyond its length", kProgram,
         instruction(op::kSwitch, 28, {0, 0, 2, 28, 0, 28})},
    };
    ProgramBuilder good(kOtherProgram);
    good.Op(op::kYield);
    good.Op(op::kYield);
    memory_.Write(kOtherProgram, good.Bytes());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mover_ = NewMover(kObject, c.at);
        // The healthy mover starts over in each case, so its ip must again stand just past the
        // first Yield.
        other_ = NewMover(kOtherObject, kOtherProgram);
        memory_.Write(c.at, c.bytes);
        EXPECT_EQ(motion_.RunMotionProgram(mover_), 0);
        EXPECT_EQ(motion_.RunMotionProgram(other_), 1);
        EXPECT_EQ(other_.ip, kOtherProgram + 4);
    }
}

TEST_F(ProgramTest, AProgramLoopingWithoutYieldingIsEnded) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint16_t, std::vector<std::uint32_t>>> ops;
    };
    // Each loop leads back to its own start without using up time. Wait is 8 bytes long, hence -8;
    // the segment has nine position words and two more, 4 + 4 * 11 = 48 bytes, hence -48.
    const Case cases[] = {
        {"jump to itself", {{op::kJump, {0}}}},
        {"wait 0 then jump back",
         {{op::kWait, {0}}, {op::kJump, {static_cast<std::uint32_t>(-8)}}}},
        {"zero-length segment then jump back",
         {{op::kSegmentByFlags, Concat(Words({}), {0, 0x80})},
          {op::kJump, {static_cast<std::uint32_t>(-48)}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mover_ = NewMover(kObject, kProgram);
        ProgramBuilder p(kProgram);
        for (const auto& [opcode, words] : c.ops) {
            p.Op(opcode, words);
        }
        Load(p);
        // The run has to return by itself and report the mover as ended; without a limit on such
        // loops this call would hang.
        EXPECT_EQ(Run(), 0);
    }
}

// An instruction whose length exceeds its fields continues after the
// fields where the table says so, and after the length elsewhere.
TEST_F(ProgramTest, ContinuationFollowsTheFieldsOrTheLength) {
    ProgramBuilder p(kProgram);
    p.OpWithLength(op::kYield, 8, {0});
    Load(p);
    ASSERT_EQ(Run(), 1);
    // Yield claims 8 bytes but goes on after its 4 fixed ones, so the extra word is not skipped.
    EXPECT_EQ(mover_.ip, kProgram + 4);

    mover_ = NewMover(kObject, kProgram);
    ProgramBuilder q(kProgram);
    // Hide is the opposite case: its length of 12 is obeyed, so the two filler words are passed
    // over and Yield is found at kProgram + 12. Going on after 4 bytes would read the zeros as an
    // instruction.
    q.OpWithLength(op::kHide, 12, {0, 0});
    const Address next = q.Op(op::kYield);
    Load(q);
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(mover_.ip, next + 4);
}

}  // namespace
}  // namespace aerolane::nexus::testing
