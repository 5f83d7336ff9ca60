// Writes small script bodies into a folder, as the seed corpus of the
// script fuzz target: each file is 8 bytes of options (rate, random value,
// relocation and take-off script offsets) and then the body.
#include <cstdint>
#include <string>
#include <vector>

#include "common/byte_order.h"
#include "fuzz/seed_folder.h"
#include "nexus/layout/script_layout.h"
#include "nexus/tests/motion_fakes.h"

namespace {

namespace op = aerolane::nexus::script::op;
using aerolane::nexus::testing::ProgramBuilder;

constexpr aerolane::nexus::Address kBody = 0x00401000;

std::vector<std::uint8_t> Seed(std::uint16_t relocation, std::uint16_t takeoff,
                               const ProgramBuilder& body) {
    std::vector<std::uint8_t> bytes;
    aerolane::AppendLE<std::uint16_t>(bytes, 256);
    aerolane::AppendLE<std::uint16_t>(bytes, 0x9ABC);
    aerolane::AppendLE(bytes, relocation);
    aerolane::AppendLE(bytes, takeoff);
    bytes.insert(bytes.end(), body.Bytes().begin(), body.Bytes().end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const auto folder = aerolane::fuzz::SeedFolder(argc, argv, "make_script_seeds FOLDER");
    if (!folder) {
        return 2;
    }
    std::vector<std::vector<std::uint8_t>> seeds;
    {
        // Wait, set a variable, wait for an area, queue a message, loop.
        ProgramBuilder p(kBody);
        p.Op(op::kWait, {1});
        p.Op(op::kSetVariable, {0x80, 3});
        p.Op(op::kWaitArea, {0, 500, 0xFFFFFF00U, 0x100, 0, 1000, 0xFFFF0000U, 0xFFFF, 0x10000, 8});
        p.Op(op::kQueueMessage, {2, 0x60, 0});
        p.Op(op::kJump, {static_cast<std::uint32_t>(-8 - 16 - 44 - 12)});
        p.Op(op::kEnd);
        std::vector<std::uint8_t> text(32, 'm');
        text.back() = 0;
        auto seed = Seed(0, 0, p);
        seed.insert(seed.end(), text.begin(), text.end());
        seeds.push_back(seed);
    }
    {
        // Regions, a ground wait, a switch on a random number, threads.
        ProgramBuilder p(kBody);
        p.Op(op::kRegionTable, {1, 7, 0, 1000, 0xFFFFFF00U, 0x100});
        p.Op(op::kRandom, {0x100, 3});
        p.Op(op::kSwitch, {0xF0, 2, 8, 1, 0x28, 2, 0x30});
        p.Op(op::kWaitGround, {0, 1000, 0xFFFFFF00U, 0x100, 0x10000, 4});
        p.Op(op::kStartThread, {0, 0, 0});
        p.Op(op::kYield);
        p.Op(op::kEnd);
        seeds.push_back(Seed(4, 0x20, p));
    }
    {
        // Menu items, a box, a module and a place of the user.
        ProgramBuilder p(kBody);
        p.Op(op::kAddMenuItem, {0xA0, 0xA4, 0x40, 8, 0xA8});
        p.Op(op::kChangeMenuItem, {0x9C, 0xA0, 0, 0, 1, 0xA4});
        p.Op(op::kRestoreMenuItem, {0x90, 0x94, 0x98});
        p.Op(op::kLoadModule, {0x88, 0x8C});
        p.Op(op::kCallModuleService, {0x80, 1, 0x80, 0x80});
        p.Op(op::kPlaceUserAt, {0x40});
        p.Op(op::kEnd);
        auto seed = Seed(0, 0, p);
        seed.resize(seed.size() + 0x80, 0x41);
        seed.back() = 0;
        seeds.push_back(seed);
    }
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        aerolane::fuzz::WriteSeed(*folder / ("script" + std::to_string(i)), seeds[i]);
    }
    return 0;
}
