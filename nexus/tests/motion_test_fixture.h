// One object with a mover and its program in an arena, the fakes around it,
// and the interpreter under test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "nexus/scene/motion_program.h"
#include "nexus/scene/object_block_access.h"
#include "nexus/tests/motion_fakes.h"

namespace aerolane::nexus::testing {

inline constexpr Address kArenaBase = 0x00400000;
inline constexpr Address kObject = kArenaBase + 0x0100;
inline constexpr Address kOtherObject = kArenaBase + 0x0300;
inline constexpr Address kNearModel = kArenaBase + 0x0800;
inline constexpr Address kFarModel = kArenaBase + 0x0900;
inline constexpr Address kProgram = kArenaBase + 0x1000;
inline constexpr Address kOtherProgram = kArenaBase + 0x1800;
inline constexpr Address kData = kArenaBase + 0x2000;  // variables and blocks
inline constexpr std::size_t kArenaSize = 0x3000;

// Angles of 2^32 per turn.
inline std::uint32_t Degrees(double d) {
    // The value passes through a signed 64-bit integer because converting a double that does not
    // fit straight to 32 bits is undefined. The last cast then wraps whole turns: Degrees(360) is
    // 0 and Degrees(-90) is 0xC0000000. Fractions are cut off, so a sum of two results can differ
    // by one from the angle computed directly.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(d / 360.0 * 4294967296.0));
}

class MotionTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so motion_ must stay declared below the memory,
    // host, scene and effects it is given.
    MotionTest() : memory_(kArenaBase, kArenaSize), motion_(scene_, host_, memory_, effects_) {
        start_ = {1000 * kUnit, 2000 * kUnit, 0, 0, 0, 0};
        mover_ = NewMover(kObject, kProgram);
        other_ = NewMover(kOtherObject, kOtherProgram);
    }

    // Puts start_ both in the arena and in the mover's current position, so the two agree before a
    // program runs. The other mover fields begin at zero, so assigning the result to mover_ also
    // clears what an earlier case left there.
    Mover NewMover(Address object, Address program) {
        StoreObjectPosition(memory_, object, start_);
        Mover m{};
        m.object = object;
        m.ip = program;
        m.current = start_;
        return m;
    }
    void SetUp() override {
        // The scene holds pointers to the members, so a later assignment to mover_ replaces its
        // contents without a new registration.
        scene_.movers[kObject] = &mover_;
        scene_.movers[kOtherObject] = &other_;
    }

    void Load(const ProgramBuilder& program) { memory_.Write(kProgram, program.Bytes()); }
    std::int32_t Run() { return motion_.RunMotionProgram(mover_); }
    // Moves the motion clock to `clock` and advances the mover by the difference.
    void AdvanceTo(std::int32_t clock) {
        // The difference must be taken before the scene's clock is overwritten. Setting
        // scene_.clock directly moves time without advancing the mover.
        const std::int32_t sub = clock - scene_.clock;
        scene_.clock = clock;
        motion_.AdvanceMover(mover_, sub);
    }
    aerolane::PositionRecord Object(Address object = kObject) {
        // A failed read comes back as an all-zero record, not as an error.
        return LoadObjectPosition(memory_, object).value_or(aerolane::PositionRecord{});
    }
    template <aerolane::LittleEndianValue T>
    T Read(Address address) {
        return LoadClientValue<T>(memory_, address).value_or(T{0});
    }
    void WriteWords(Address address, const std::vector<std::uint32_t>& words) {
        for (std::size_t i = 0; i < words.size(); ++i) {
            Write<std::uint32_t>(address + static_cast<Address>(4 * i), words[i]);
        }
    }
    template <aerolane::LittleEndianValue T>
    void Write(Address address, T value) {
        StoreClientValue(memory_, address, value);
    }

    ArenaMemory memory_;
    MotionHost host_;
    FakeScene scene_;
    FakeEffects effects_;
    MotionInterpreter motion_;
    aerolane::PositionRecord start_{};
    Mover mover_{};
    Mover other_{};
};

}  // namespace aerolane::nexus::testing
