// Writes small motion programs into a folder, as the seed corpus of the
// motion program fuzz target: each file is 4 bytes of options (frame step,
// random value) and then the program.
#include <cstdint>
#include <string>
#include <vector>

#include "common/byte_order.h"
#include "fuzz/seed_folder.h"
#include "nexus/layout/motion_instructions.h"
#include "nexus/tests/motion_fakes.h"

namespace {

namespace op = aerolane::nexus::motion::op;
using aerolane::nexus::testing::Concat;
using aerolane::nexus::testing::kUnit;
using aerolane::nexus::testing::ProgramBuilder;
using aerolane::nexus::testing::Words;

// Each builder below starts from this one address; Seed adds only its own four bytes, so the
// address is not a field of the file.
constexpr aerolane::nexus::Address kProgram = 0x00401000;

// Both options are written low byte first, so a step of 300 (0x012C) gives 2C 01 BC 9A ahead of
// the program's bytes.
std::vector<std::uint8_t> Seed(std::uint16_t step, const ProgramBuilder& program) {
    std::vector<std::uint8_t> bytes;
    aerolane::AppendLE(bytes, step);
    aerolane::AppendLE<std::uint16_t>(bytes, 0x9ABC);
    bytes.insert(bytes.end(), program.Bytes().begin(), program.Bytes().end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const auto folder = aerolane::fuzz::SeedFolder(argc, argv, "make_motion_seeds FOLDER");
    if (!folder) {
        return 2;
    }
    std::vector<std::vector<std::uint8_t>> seeds;
    {
        ProgramBuilder p(kProgram);
        p.Op(op::kSegmentByFlags, Concat(Words({10 * kUnit, 0, 0, 5, 6, 0x1000}), {256, 0xC0}));
        p.Op(op::kWait, {2});
        p.Op(op::kSegmentTo, Concat(Words({}), {1U << 24}));
        // The sum is -100, stored as 0xFFFFFF9C, with one term for each of the three instructions
        // above, so it has to change when one of their lengths does.
        p.Op(op::kJump, {static_cast<std::uint32_t>(-8 - 48 - 44)});
        seeds.push_back(Seed(300, p));
    }
    {
        ProgramBuilder p(kProgram);
        p.Op(op::kFollowFlags, Concat(Words({kUnit, kUnit, 0, 0, 0, 0}), {1U << 26, 0x02}));
        p.Op(op::kAttachFlags, Concat(Words({0, kUnit, 0, 0, 0, 0}), {0x46}));
        p.Op(op::kRamp, {0, 100, 3});
        p.Op(op::kEnd);
        // 24576 * 2 is 49152, which still fits the 16-bit step; a factor of 3 would not.
        seeds.push_back(Seed(24576 * 2, p));
    }
    {
        ProgramBuilder p(kProgram);
        p.Op(op::kRandom, {0x1000, 4});
        p.OpWithLength(op::kSwitch, 36, {0, 3, 2, 36, 1, 36, 2, 40});
        p.Op(op::kSetVariable, {0x1000, 7});
        p.Op(op::kJumpIfVariable, {static_cast<std::uint32_t>(-12), 0x0FF4, 0, 10});
        p.Op(op::kSetModels, {0x20, 0x40, 5000, 1000});
        p.Op(op::kHide);
        p.Op(op::kYield);
        p.Op(op::kEnd);
        seeds.push_back(Seed(1000, p));
    }
    // Names follow the order of seeds, so a new program goes at the end if the existing files are
    // to keep theirs.
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        aerolane::fuzz::WriteSeed(*folder / ("program" + std::to_string(i)), seeds[i]);
    }
    return 0;
}
