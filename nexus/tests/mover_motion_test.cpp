// Segments, waits, follow, attach and ramps: the timing and the positions a
// mover takes as the motion clock runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "nexus/layout/motion_instructions.h"
#include "nexus/tests/motion_test_fixture.h"
#include "siminterface/data_block.h"

namespace aerolane::nexus::testing {
namespace {

namespace op = motion::op;
namespace data = aerolane::sim::data;
using aerolane::PositionRecord;

// The states that keep a program from running on; a step of zero length must leave none of them
// set.
constexpr std::uint32_t kBusy = mover_flags::kMoving | mover_flags::kWaiting |
                                mover_flags::kSuspended | mover_flags::kRampRunning;

// 0x0207: segment to current + increments.
std::vector<std::uint32_t> By(const PositionRecord& increments, std::int32_t speed,
                              std::uint32_t flags) {
    // A position takes nine words: two each for latitude, longitude and altitude, one for each
    // angle. With speed and flags that makes 44 bytes, and 48 with the opcode word. Under flag
    // 0x80 the speed word holds the duration instead.
    return Concat(Words(increments), {static_cast<std::uint32_t>(speed), flags});
}

// Unsigned subtraction wraps, and reading the result as signed gives the short way round the
// circle. An angle of 0xFFFFFFFE compared with 0 is off by -2, not by almost a full turn.
std::int32_t SignedDifference(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::int32_t>(a - b);
}

using SegmentTest = MotionTest;

TEST_F(SegmentTest, AGivenDurationLastsExactlyAndAnOvershootStartsTheNextEarly) {
    ProgramBuilder program(kProgram);
    program.Op(op::kSegmentByFlags, By({256 * kUnit, 0, 0, 0, 0, 0}, 256, 0x80));
    const Address second =
        program.Op(op::kSegmentByFlags, By({256 * kUnit, 0, 0, 0, 0, 0}, 256, 0x80));
    Load(program);

    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(mover_.duration, 256);
    EXPECT_EQ(mover_.start, 0);
    // The instruction pointer moves past a segment when it starts, not when it ends.
    EXPECT_EQ(mover_.ip, second);
    AdvanceTo(128);
    // Half of the 256 clock units have passed, so half of the 256 units of distance are added to
    // 1000.
    EXPECT_EQ(Object().latitude, 1128 * kUnit);
    AdvanceTo(255);
    EXPECT_NE(mover_.moverFlags & mover_flags::kMoving, 0U);

    // Ends 10 units after its time: the next starts 10 units before now.
    AdvanceTo(266);
    EXPECT_EQ(mover_.moverFlags & mover_flags::kMoving, 0U);
    EXPECT_EQ(Object().latitude, 1256 * kUnit);
    // Once a step has ended, start holds the overdue time as a negative number: 256 - 266 = -10.
    // The next step adds it to the clock to find its own beginning.
    EXPECT_EQ(mover_.start, -10);
    ASSERT_EQ(Run(), 1);
    // The clock still reads 266, and 266 - 10 = 256, so the second segment begins exactly where
    // the first should have ended. Without this carry, each late frame would push the rest of the
    // program back.
    EXPECT_EQ(mover_.start, 256);
    AdvanceTo(511);
    EXPECT_NE(mover_.moverFlags & mover_flags::kMoving, 0U);
    AdvanceTo(512);
    EXPECT_EQ(mover_.moverFlags & mover_flags::kMoving, 0U);
    // The second segment ends exactly on time, at 256 + 256 = 512, so nothing is carried over.
    EXPECT_EQ(mover_.start, 0);
    EXPECT_EQ(Object().latitude, 1512 * kUnit);
    EXPECT_EQ(mover_.current.latitude, 1512 * kUnit);
}

TEST_F(SegmentTest, AWaitAfterALateSegmentIsShortenedByTheDelay) {
    ProgramBuilder program(kProgram);
    program.Op(op::kSegmentByFlags, By({10 * kUnit, 0, 0, 0, 0, 0}, 100, 0x80));
    program.Op(op::kWait, {2});
    const Address after = program.Op(op::kYield);
    Load(program);

    ASSERT_EQ(Run(), 1);
    AdvanceTo(140);
    ASSERT_EQ(mover_.start, -40);
    ASSERT_EQ(Run(), 1);
    // One unit of the wait operand is 128 clock units. The wait of 2 is 256 long, and the 40 units
    // already lost are taken off, leaving 216.
    EXPECT_EQ(mover_.duration, 216);
    EXPECT_EQ(mover_.moverFlags, mover_flags::kWaiting);
    EXPECT_EQ(mover_.ip, after);
}

TEST_F(SegmentTest, HeadingsTurnTheShortWay) {
    // start_ has to change before NewMover is called, because that is where it is copied into the
    // arena and the mover.
    start_.heading = Degrees(350);
    mover_ = NewMover(kObject, kProgram);
    ProgramBuilder program(kProgram);
    // 0xC0 joins 0x80, which makes 100 the duration, with 0x40, which makes the object turn to the
    // target's heading. From 350 degrees, 20 more crosses north and ends at 10.
    program.Op(op::kSegmentByFlags, By({100 * kUnit, 0, 0, 0, 0, Degrees(20)}, 100, 0xC0));
    Load(program);
    ASSERT_EQ(Run(), 1);
    ASSERT_NE(mover_.moverFlags & mover_flags::kHeadingChange, 0U);

    struct Case {
        std::int32_t clock;
        double degrees;
    };
    // A quarter of the time gives 5 of the 20 degrees. Turning the long way would instead pass
    // through 180 degrees at clock 50.
    for (const Case c : {Case{25, 355}, Case{50, 0}, Case{75, 5}, Case{100, 10}}) {
        AdvanceTo(c.clock);
        const std::int32_t off = SignedDifference(Object().heading, Degrees(c.degrees));
        // The tolerance of 1000 is less than a ten-thousandth of a degree and absorbs the rounding
        // of the interpolation and of Degrees.
        EXPECT_LT(std::abs(off), 1000) << "clock " << c.clock;
    }
    // The end must match the sum exactly. Degrees(10) would not do here: both terms lose their
    // fractions, and the sum comes out one lower.
    EXPECT_EQ(Object().heading, Degrees(350) + Degrees(20));
    EXPECT_EQ(mover_.moverFlags & mover_flags::kHeadingChange, 0U);
}

TEST_F(SegmentTest, PitchAndBankChangeAlongTheSegment) {
    ProgramBuilder program(kProgram);
    program.Op(op::kSegmentByFlags, By({100 * kUnit, 0, 0, 1000, -2000, 0}, 100, 0x80));
    Load(program);
    ASSERT_EQ(Run(), 1);
    // Without 0x40 the object faces its direction of travel, which is north and so already its
    // heading. No heading change is therefore flagged.
    EXPECT_EQ(mover_.moverFlags,
              mover_flags::kMoving | mover_flags::kPitchChange | mover_flags::kBankChange);
    AdvanceTo(50);
    EXPECT_EQ(Object().pitch, 500);
    EXPECT_EQ(Object().bank, -1000);
    AdvanceTo(100);
    EXPECT_EQ(Object().pitch, 1000);
    EXPECT_EQ(Object().bank, -2000);
    EXPECT_EQ(mover_.moverFlags, 0U);
}

// Each segment opcode: where it goes, how long it takes, which way it faces.
TEST_F(SegmentTest, SegmentStartsSetTargetDurationAndHeading) {
    constexpr std::int32_t kSpeed = 1 << 24;  // 10 units take 10 x 2^31 / 2^24
    // The base differs from the start in longitude, altitude and heading, so a segment that
    // wrongly began at the mover's own position would miss its target.
    const PositionRecord base{start_.latitude, start_.longitude - 20 * kUnit, 3 * kUnit, 0, 0,
                              Degrees(45)};
    struct Case {
        const char* what;
        std::uint16_t opcode;
        std::vector<std::uint32_t> words;
        std::vector<std::uint32_t> block;  // at kData, when the instruction refers to one
        PositionRecord target;
        std::int32_t duration;
        // The direction of travel, taken up when the segment starts: 0 is north, 0x40000000 east,
        // 0x80000000 south and 0xC0000000 west.
        std::uint32_t heading;
        // Bytes by which the instruction pointer advances: 4 for the opcode plus the operands, so
        // 8 for the forms that only refer to a block.
        std::size_t size;
    };
    const PositionRecord north10{10 * kUnit, 0, 0, 0, 0, 0};
    const PositionRecord east10{0, 10 * kUnit, 0, 0, 0, 0};
    const auto at = [&](std::int64_t north, std::int64_t east) {
        return PositionRecord{
            start_.latitude + north * kUnit, start_.longitude + east * kUnit, 0, 0, 0, 0};
    };
    // Durations follow from horizontal distance: the segment from the base also climbs 3 units but
    // still takes 1280. Its target is 20 west plus 10 east, hence 10 west of the start, and the
    // base's heading of 45 degrees does not turn the increments. Doubling the speed halves 1280 to
    // 640.
    const std::vector<Case> cases = {
        {"0x0200 to a position",
         op::kSegmentTo,
         Concat(Words(at(0, 10)), {static_cast<std::uint32_t>(kSpeed)}),
         {},
         at(0, 10),
         1280,
         0x40000000,
         44},
        {"0x0201 by increments, heading kept in the target",
         op::kSegmentBy,
         Concat(Words({-10 * kUnit, 0, 0, 0, 0, 0x1234}), {static_cast<std::uint32_t>(kSpeed)}),
         {},
         at(-10, 0),
         1280,
         0x80000000,
         44},
        {"0x0205 from the base",
         op::kSegmentFromBase,
         By(east10, kSpeed, 0),
         {},
         {start_.latitude, start_.longitude - 10 * kUnit, 3 * kUnit, 0, 0, 0},
         1280,
         0xC0000000,
         48},
        {"0x0206 to a block's position",
         op::kSegmentToBlock,
         {kData - kProgram},
         By(at(0, -10), kSpeed, 0),
         at(0, -10),
         1280,
         0xC0000000,
         8},
        {"0x0207 by increments",
         op::kSegmentByFlags,
         By(east10, kSpeed, 0),
         {},
         at(0, 10),
         1280,
         0x40000000,
         48},
        {"0x0208 by a block's increments",
         op::kSegmentByBlock,
         {kData - kProgram},
         By(north10, 2 * kSpeed, 0),
         at(10, 0),
         640,
         0,
         8},
        {"0x80: the speed is the duration",
         op::kSegmentByFlags,
         By(north10, 777, 0x80),
         {},
         at(10, 0),
         777,
         0,
         48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mover_ = NewMover(kObject, kProgram);
        mover_.base = base;
        // A clock other than 0 shows that the start time is taken from the clock.
        scene_.clock = 1000;
        ProgramBuilder program(kProgram);
        program.Op(c.opcode, c.words);
        Load(program);
        // An empty block writes nothing, so forms without a reference leave kData as it was.
        WriteWords(kData, c.block);
        ASSERT_EQ(Run(), 1);
        // The heading is copied from the mover's own target, so this comparison covers the other
        // five fields. The heading flown is checked on the object below.
        const PositionRecord expected{c.target.latitude, c.target.longitude, c.target.altitude,
                                      c.target.pitch,    c.target.bank,      mover_.target.heading};
        EXPECT_EQ(mover_.target, expected);
        EXPECT_EQ(mover_.duration, c.duration);
        EXPECT_EQ(mover_.start, 1000);
        EXPECT_EQ(mover_.ip, kProgram + c.size);
        // The object is turned as soon as the program runs, before any advance, and the mover's
        // current position agrees with the arena.
        EXPECT_EQ(Object().heading, c.heading);
        EXPECT_EQ(mover_.current.heading, c.heading);
    }
}

TEST_F(SegmentTest, TheSegmentsEndIsTakenWithItsHeadingOnlyUnderFlag0x40) {
    for (const std::uint32_t flags : {0x80U, 0xC0U}) {
        SCOPED_TRACE(flags);
        mover_ = NewMover(kObject, kProgram);
        // The first pass leaves the clock at 64. Without the reset, AdvanceTo(64) would advance
        // the second pass by 0.
        scene_.clock = 0;
        ProgramBuilder program(kProgram);
        program.Op(op::kSegmentByFlags, By({0, 10 * kUnit, 0, 0, 0, Degrees(30)}, 64, flags));
        Load(program);
        ASSERT_EQ(Run(), 1);
        AdvanceTo(64);
        EXPECT_EQ(Object().longitude, 2010 * kUnit);
        // Without 0x40 the object keeps facing east, the way it flew, and the 30 degrees in the
        // operands have no effect.
        EXPECT_EQ(Object().heading, flags == 0xC0U ? Degrees(30) : 0x40000000U);
    }
}

using FollowTest = MotionTest;

TEST_F(FollowTest, AFollowCloserThanOneSubStepEndsInItAndTheProgramGoesOnNextFrame) {
    host_.SetUser({start_.latitude, start_.longitude + 5 * kUnit, 0, 0, 0, 0});
    ProgramBuilder program(kProgram);
    program.Op(op::kFollow, Concat(Words({}), {1U << 28}));  // 5 units take 40
    const Address next = program.Op(op::kHide);
    program.Op(op::kYield);
    Load(program);

    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(mover_.moverFlags, mover_flags::kMoving | mover_flags::kFollow);
    EXPECT_EQ(mover_.ip, next);
    // The user is reached after 40 of the 100 units, so the follow ends within this advance and
    // the other 60 are carried over as a start of -60.
    AdvanceTo(100);
    EXPECT_EQ(mover_.moverFlags, 0U);
    EXPECT_EQ(Object().longitude, start_.longitude + 5 * kUnit);
    // Only the upper 16 bits are compared, which leaves room for rounding in the computed
    // direction.
    EXPECT_EQ(Object().heading >> 16, 0x4000U);
    EXPECT_EQ(mover_.start, -60);
    // Advancing only ends the follow. The hide instruction behind it waits for the next run of the
    // program.
    EXPECT_TRUE(scene_.journal.empty());
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(scene_.journal, std::vector<std::string>{"hide " + FakeScene::Hex(kObject)});
}

TEST_F(FollowTest, AFarFollowMovesBySubStepsTowardTheUser) {
    host_.SetUser({start_.latitude + 10 * kUnit, start_.longitude, 40 * kUnit, 0, 0, 0});
    ProgramBuilder program(kProgram);
    // 10 units at 2^20 take 20480; offsets: 6 units up.
    program.Op(op::kFollowFlags, Concat(Words({0, 0, 6 * kUnit, 0, 0, 0}), {1U << 20, 0}));
    Load(program);
    ASSERT_EQ(Run(), 1);
    AdvanceTo(2048);
    // The duration is that of the full 10 units, so it was worked out before this step moved the
    // object; the 9 units left would take 18432.
    EXPECT_EQ(mover_.duration, 20480);
    EXPECT_EQ(mover_.start, 2048);
    // 2048 of 20480 is a tenth of the way, so one of the 10 units is covered.
    EXPECT_EQ(Object().latitude, start_.latitude + kUnit);
    // The target is 40 + 6 = 46 units up. Dividing before multiplying matters, because the
    // expected value has to lose the same fraction as a whole-number rate per clock unit.
    EXPECT_EQ(Object().altitude, 46 * kUnit / 20480 * 2048);
    EXPECT_NE(mover_.moverFlags & mover_flags::kFollow, 0U);
}

using AttachTest = MotionTest;

TEST_F(AttachTest, TheAttachedObjectRidesAtItsOffsetsFromTheUser) {
    // The user flies east (90 degrees) at 50 m, pitch 10, bank 20, over
    // ground at 30.5 m.
    host_.SetUser({500 * kUnit, 600 * kUnit, 50 * kUnit, 10, 20, 0x40000000});
    // The ground elevation is stored in 1/256 metre: 30 * 256 + 128 is 30.5 m.
    aerolane::StoreLE<std::int32_t>(host_.DataBlock(), data::kGroundElevation, 30 * 256 + 128);
    const PositionRecord offsets{100 * kUnit, 0, 7 * kUnit, 1, 2, 3};
    struct Case {
        const char* what;
        std::uint32_t flags;
        PositionRecord expected;
    };
    // With no flags each offset is added to the user's value, so altitude is 50 + 7 = 57. Under
    // 0x04 it is 30.5 + 7 = 37.5. The last case makes altitude, pitch, bank and heading absolute,
    // but latitude and longitude still follow the user.
    const Case cases[] = {
        {"relative to the user, not turned",
         0,
         {600 * kUnit, 600 * kUnit, 57 * kUnit, 11, 22, 0x40000003}},
        {"0x02: north offset turns east with the user",
         0x02,
         {500 * kUnit, 700 * kUnit, 57 * kUnit, 11, 22, 0x40000003}},
        {"0x04: altitude above the ground",
         0x04,
         {600 * kUnit, 600 * kUnit, 37 * kUnit + kUnit / 2, 11, 22, 0x40000003}},
        {"absolute altitude, pitch, bank and heading",
         0x02 | 0x08 | 0x10 | 0x20 | 0x40,
         {500 * kUnit, 700 * kUnit, 7 * kUnit, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mover_ = NewMover(kObject, kProgram);
        // Clearing the record lets the check below prove that this case scaled a longitude exactly
        // once.
        host_.longitudeLatitudes.clear();
        ProgramBuilder program(kProgram);
        const Address after = kProgram + 44;
        program.Op(op::kAttachFlags, Concat(Words(offsets), {c.flags}));
        Load(program);
        ASSERT_EQ(Run(), 1);
        EXPECT_EQ(mover_.moverFlags, mover_flags::kSuspended | mover_flags::kAttached);
        EXPECT_EQ(mover_.ip, after);
        // The clock is not reset between cases, so the advance is given relative to it. Running
        // the program only attaches the mover; the position is checked after this advance.
        AdvanceTo(scene_.clock + 10);
        EXPECT_EQ(Object(), c.expected);
        // The longitude is scaled at the object's new latitude.
        EXPECT_EQ(host_.longitudeLatitudes, std::vector<std::int64_t>{c.expected.latitude});
    }
}

TEST_F(AttachTest, EveryAttachFormReadsItsOffsetsAndFlags) {
    host_.SetUser({500 * kUnit, 600 * kUnit, 50 * kUnit, 0, 0, 0});
    const PositionRecord offsets{1 * kUnit, 2 * kUnit, 3 * kUnit, 0, 0, 0};
    // The block is laid out like that of a segment, so a 0 fills the place of the speed and the
    // flags come after it.
    WriteWords(kData, Concat(Words(offsets), {0, 0x08}));
    struct Case {
        std::uint16_t opcode;
        std::vector<std::uint32_t> words;
        std::int64_t altitude;
    };
    // The altitude shows whether the flags were read: 50 + 3 = 53 when the form has none, and 3
    // when 0x08 makes it absolute.
    const Case cases[] = {
        {op::kAttach, Words(offsets), 53 * kUnit},
        {op::kAttachFlags, Concat(Words(offsets), {0x08}), 3 * kUnit},
        {op::kAttachBlock, {kData - kProgram}, 3 * kUnit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        mover_ = NewMover(kObject, kProgram);
        ProgramBuilder program(kProgram);
        program.Op(c.opcode, c.words);
        Load(program);
        ASSERT_EQ(Run(), 1);
        AdvanceTo(scene_.clock + 1);
        EXPECT_EQ(Object().latitude, 501 * kUnit);
        EXPECT_EQ(Object().longitude, 602 * kUnit);
        EXPECT_EQ(Object().altitude, c.altitude);
    }
}

using RampTest = MotionTest;

TEST_F(RampTest, TheValueRunsFromStartToEndInTheNearAndFarModels) {
    struct Case {
        const char* what;
        std::int32_t first;
        std::int32_t last;
        bool farModel;
    };
    const Case cases[] = {
        {"up, both models", 100, 300, true},
        {"down, both models", 300, 100, true},
        {"near model only", 100, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mover_ = NewMover(kObject, kProgram);
        // The object's first word refers to the far model and the next one to the near model; 0
        // means there is no far model. The ramp's value goes 12 bytes into each model.
        Write<std::uint32_t>(kObject, c.farModel ? kFarModel : 0);
        Write<std::uint32_t>(kObject + 4, kNearModel);
        // A marker outside the range of the ramps shows whether a model was written to at all.
        Write<std::uint32_t>(kNearModel + 12, 0xDEAD);
        Write<std::uint32_t>(kFarModel + 12, 0xDEAD);
        scene_.clock = 500;
        ProgramBuilder program(kProgram);
        // The last operand counts in steps of 128 clock units, as for a wait, so 2 makes the ramp
        // 256 long.
        program.Op(op::kRamp,
                   {static_cast<std::uint32_t>(c.first), static_cast<std::uint32_t>(c.last), 2});
        Load(program);
        ASSERT_EQ(Run(), 1);
        EXPECT_EQ(mover_.moverFlags, mover_flags::kSuspended | mover_flags::kRampRunning);
        for (const std::int32_t elapsed : {0, 128, 255, 256}) {
            AdvanceTo(500 + elapsed);
            // Division cuts toward zero, so at 255 the rising ramp gives 100 + 199 = 299 and the
            // falling one 300 - 199 = 101. The end value appears only at 256.
            const std::int32_t expected =
                elapsed == 256 ? c.last : c.first + (c.last - c.first) * elapsed / 256;
            EXPECT_EQ(Read<std::int32_t>(kNearModel + 12), expected) << elapsed;
            // With no far model linked, the marker must survive even though kFarModel is valid
            // memory.
            EXPECT_EQ(Read<std::int32_t>(kFarModel + 12), c.farModel ? expected : 0xDEAD)
                << elapsed;
        }
        // The end of the ramp also lifts the suspension that came with it, so the program can go
        // on.
        EXPECT_EQ(mover_.moverFlags, 0U);
        EXPECT_EQ(mover_.start, 0);
    }
}

// Speed 0 and counts of 0 never divide by zero: the step is over at once and
// the program runs on in the same call.
TEST_F(SegmentTest, ZeroLengthStepsEndAtOnce) {
    struct Case {
        const char* what;
        std::uint16_t opcode;
        std::vector<std::uint32_t> words;
        std::int64_t latitude;
    };
    const PositionRecord north10{10 * kUnit, 0, 0, 0, 0, 0};
    const Case cases[] = {
        {"segment at speed 0", op::kSegmentByFlags, By(north10, 0, 0), 1010 * kUnit},
        {"segment of duration 0", op::kSegmentByFlags, By(north10, 0, 0x80), 1010 * kUnit},
        {"segment of negative duration", op::kSegmentByFlags, By(north10, -5, 0x80), 1010 * kUnit},
        {"wait of 0", op::kWait, {0}, 1000 * kUnit},
        {"ramp of 0", op::kRamp, {1, 9, 0}, 1000 * kUnit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mover_ = NewMover(kObject, kProgram);
        // A delay left by an earlier step. A step of no length uses up no time, so it must pass
        // the delay on unchanged.
        mover_.start = -7;
        Write<std::uint32_t>(kObject + 4, kNearModel);
        scene_.journal.clear();
        ProgramBuilder program(kProgram);
        program.Op(c.opcode, c.words);
        program.Op(op::kHide);
        const Address last = program.Op(op::kYield);
        Load(program);
        ASSERT_EQ(Run(), 1);
        EXPECT_EQ(mover_.moverFlags & kBusy, 0U);
        // Yield is a single 4-byte opcode word, and the pointer ends up behind it.
        EXPECT_EQ(mover_.ip, last + 4);
        // The one entry comes from the hide instruction, which proves that the program ran past
        // the empty step within the same call.
        EXPECT_EQ(scene_.journal.size(), 1U);
        EXPECT_EQ(Object().latitude, c.latitude);
        EXPECT_EQ(mover_.start, -7);  // the overdue time carries over
        if (c.opcode == op::kRamp) {
            // A ramp of no length still delivers its end value.
            EXPECT_EQ(Read<std::int32_t>(kNearModel + 12), 9);
        }
    }
}

TEST_F(FollowTest, AFollowAtSpeed0ReachesTheUserInOneSubStep) {
    host_.SetUser({start_.latitude + 50 * kUnit, start_.longitude, 0, 0, 0, 0});
    ProgramBuilder program(kProgram);
    program.Op(op::kFollow, Concat(Words({}), {0}));
    Load(program);
    ASSERT_EQ(Run(), 1);
    AdvanceTo(16);
    EXPECT_EQ(Object().latitude, start_.latitude + 50 * kUnit);
    EXPECT_EQ(mover_.moverFlags, 0U);
    // The follow takes no time, so all 16 units of the advance remain as overdue time.
    EXPECT_EQ(mover_.start, -16);
}

// A mover set up by hand with a duration of 0 (no instruction makes one)
// still ends its segment or ramp without dividing.
TEST_F(SegmentTest, AdvancingWithADurationOf0EndsTheStep) {
    mover_.moverFlags = mover_flags::kMoving | mover_flags::kPitchChange;
    // The pitch of 99 must arrive in full along with the position, since there is no fraction of
    // the way to compute.
    mover_.target = {start_.latitude + kUnit, start_.longitude, 0, 99, 0, 0};
    mover_.duration = 0;
    AdvanceTo(10);
    EXPECT_EQ(mover_.moverFlags, 0U);
    EXPECT_EQ(Object().latitude, start_.latitude + kUnit);
    EXPECT_EQ(Object().pitch, 99);

    Write<std::uint32_t>(kObject + 4, kNearModel);
    mover_.moverFlags = mover_flags::kSuspended | mover_flags::kRampRunning;
    // For a ramp these two fields hold the start value and the change, so the value at the end is
    // 4 + 6 = 10.
    mover_.speed = 4;
    mover_.segmentFlags = 6;
    AdvanceTo(20);
    EXPECT_EQ(mover_.moverFlags, 0U);
    EXPECT_EQ(Read<std::int32_t>(kNearModel + 12), 10);
}

}  // namespace
}  // namespace aerolane::nexus::testing
