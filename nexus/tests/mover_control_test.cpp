// Releasing held movers and setting their base, as services and as 0x080F.
#include "nexus/scene/mover_control.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "nexus/layout/motion_instructions.h"
#include "nexus/tests/motion_test_fixture.h"

namespace aerolane::nexus::testing {
namespace {

constexpr std::uint32_t kSuspended = mover_flags::kSuspended;
constexpr std::uint32_t kAttached = mover_flags::kAttached;
constexpr std::uint32_t kWaiting = mover_flags::kWaiting;
constexpr std::uint32_t kRamp = mover_flags::kRampRunning;

using MoverControlTest = MotionTest;

TEST_F(MoverControlTest, ResumeReleasesOnlyWhatTheFlagsAllow) {
    struct Case {
        const char* what;
        std::uint32_t before;
        std::uint32_t flags;
        std::uint32_t after;
    };
    // Bit 0x02 asks for a release at all; 0x04 and 0x08 extend it to attached and waiting movers.
    // So 0x0C alone changes nothing, while 0x06 clears the suspended and the attached bit
    // together.
    const Case cases[] = {
        {"without 0x02 nothing happens", kSuspended, 0x0C, kSuspended},
        {"suspended", kSuspended, 0x02, 0},
        {"ramp keeps running", kSuspended | kRamp, 0x02, kRamp},
        {"attached needs 0x04", kSuspended | kAttached, 0x02, kSuspended | kAttached},
        {"attached with 0x04", kSuspended | kAttached, 0x06, 0},
        {"waiting needs 0x08", kWaiting, 0x06, kWaiting},
        {"waiting with 0x08", kWaiting, 0x0A, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mover_.moverFlags = c.before;
        // The result is 0 whether or not a bit was cleared, so only the flags show that a release
        // took place.
        EXPECT_EQ(ResumeMover(scene_, kObject, c.flags), 0);
        EXPECT_EQ(mover_.moverFlags, c.after);
    }
    EXPECT_EQ(ResumeMover(scene_, kArenaBase, 0x0E), 0);  // no mover
}

TEST_F(MoverControlTest, AProgramResumesAnotherMover) {
    other_.moverFlags = kSuspended | kAttached;
    ProgramBuilder p(kProgram);
    // The operand is a distance from kProgram, where this instruction itself sits. The other
    // object lies 0xD00 bytes lower, so the unsigned subtraction wraps to 0xFFFFF300.
    p.Op(motion::op::kWakeOrResume, {kOtherObject - kProgram, 0x06});
    p.Op(motion::op::kYield);
    Load(p);
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(other_.moverFlags, 0U);
    EXPECT_TRUE(effects_.journal.empty());
}

TEST_F(MoverControlTest, SetMoverBaseCopiesThePositionWhereAMoverExists) {
    // Six different values make a swapped or skipped field show up in the comparison.
    const aerolane::PositionRecord base{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(SetMoverBase(scene_, kObject, base), 1);
    EXPECT_EQ(mover_.base, base);
    // The scene has no mover registered under kArenaBase, so the result is 0 instead of 1.
    EXPECT_EQ(SetMoverBase(scene_, kArenaBase, base), 0);
}

}  // namespace
}  // namespace aerolane::nexus::testing
