// Runs arbitrary motion programs frame by frame on an arena of client
// memory, as the frame step drives one mover. The arena maps exactly its
// own bytes, so the address sanitizer sees any access outside it; each run
// must stop within the instruction cap, and a segment, wait or ramp a run
// starts must have time left (no step of no length holds the mover).
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "common/byte_order.h"
#include "fuzz/require.h"
#include "nexus/scene/motion_program.h"
#include "nexus/scene/mover_control.h"
#include "nexus/scene/object_block_access.h"
#include "nexus/tests/motion_fakes.h"

namespace {

namespace nexus = aerolane::nexus;
namespace testing = aerolane::nexus::testing;
using aerolane::fuzz::Require;

constexpr nexus::Address kBase = 0x00400000;
constexpr std::size_t kArenaSize = 0x10000;
constexpr nexus::Address kObject = kBase + 0x0100;
constexpr nexus::Address kProgram = kBase + 0x1000;
constexpr std::size_t kOptionsSize = 4;
constexpr int kFrames = 48;
// Reads of one instruction: its header, its fields, and at most a few
// blocks, variables or model values it names.
constexpr std::uint64_t kReadsPerInstruction = 8;

class CountingMemory final : public nexus::ClientMemory {
public:
    explicit CountingMemory(nexus::ClientMemory& inner) : inner_(inner) {}
    std::uint8_t* Bytes(nexus::Address address, std::size_t length) override {
        ++reads;
        return inner_.Bytes(address, length);
    }
    void FreeGlobal(nexus::Address address) override { inner_.FreeGlobal(address); }
    std::uint64_t reads = 0;

private:
    nexus::ClientMemory& inner_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kOptionsSize || size - kOptionsSize > kArenaSize - (kProgram - kBase)) {
        return 0;
    }
    testing::ArenaMemory arena(kBase, kArenaSize);
    CountingMemory memory(arena);
    testing::MotionHost host;
    testing::FakeScene scene;
    testing::FakeEffects effects;
    nexus::MotionInterpreter motion(scene, host, memory, effects);

    const auto step = static_cast<std::int32_t>(aerolane::LoadLEUnchecked<std::uint16_t>(data));
    host.random = aerolane::LoadLEUnchecked<std::uint16_t>(data + 2);
    std::copy(data + kOptionsSize, data + size, arena.Bytes(kProgram, size - kOptionsSize));
    // Models inside the arena, so ramps write somewhere mapped.
    nexus::StoreClientValue<nexus::Address>(arena, kObject, kBase + 0x0900);
    nexus::StoreClientValue<nexus::Address>(arena, kObject + 4, kBase + 0x0800);
    host.SetUser({5 * testing::kUnit, 7 * testing::kUnit, 100 * testing::kUnit, 0, 0, 0x12345678});

    nexus::Mover mover{};
    mover.object = kObject;
    mover.ip = kProgram;
    mover.current = nexus::LoadObjectPosition(arena, kObject).value_or(aerolane::PositionRecord{});
    scene.movers[kObject] = &mover;

    namespace flags = nexus::mover_flags;
    for (int frame = 0; frame < kFrames; ++frame) {
        if ((mover.moverFlags & flags::kWaiting) != 0) {
            mover.duration -= std::max(step, 1);
            if (mover.duration > 0) {
                continue;
            }
            mover.moverFlags &= ~flags::kWaiting;
            mover.start = mover.duration;
        }
        if ((mover.moverFlags & (flags::kSuspended | flags::kMoving)) == 0) {
            const std::uint64_t before = memory.reads;
            // A released ramp may still run; its time is then shared with
            // whatever the program starts, so only a new ramp is checked.
            const std::uint32_t rampBefore = mover.moverFlags & flags::kRampRunning;
            const std::int32_t result = motion.RunMotionProgram(mover);
            Require(memory.reads - before <=
                    kReadsPerInstruction * static_cast<std::uint64_t>(nexus::kInstructionsPerRun));
            if (result == 0) {
                break;
            }
            const bool segment =
                (mover.moverFlags & (flags::kMoving | flags::kFollow)) == flags::kMoving;
            const std::uint32_t started =
                mover.moverFlags & (flags::kWaiting | (flags::kRampRunning & ~rampBefore));
            if (segment || started != 0) {
                Require(mover.duration > 0);
            }
        }
        if (step > 0) {
            const std::int32_t chunk = step / (step / nexus::kLongestSubStep + 1) + 1;
            for (std::int32_t left = step; left > 0;) {
                const std::int32_t sub = std::min(chunk, left);
                scene.clock += sub;
                motion.AdvanceMover(mover, sub);
                left -= sub;
            }
        }
        // Release attached and suspended movers now and then, as a client would.
        if (frame % 8 == 7) {
            nexus::ResumeMover(scene, kObject, 0x0E);
        }
        scene.journal.clear();
        effects.journal.clear();
    }
    return 0;
}
