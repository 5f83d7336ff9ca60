// The seed corpus of the client descriptor fuzz target: clients activated
// at discovery, by the check and excluded, with scripts and a query area,
// and a few descriptors that are skipped. Shared with the tests that run
// every descriptor of the corpus through orbtool.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/client_fuzz_input.h"
#include "nexus/tests/client_fakes.h"

namespace aerolane::fuzz {
namespace client_seeds_detail {

namespace nexus = aerolane::nexus;
namespace testing = aerolane::nexus::testing;
namespace flags = aerolane::nexus::descriptor_flags;

inline nexus::DescriptorHeader Scripted(std::uint32_t descriptorFlags) {
    nexus::DescriptorHeader h = testing::OpenHeader();
    h.conditions.descriptorFlags =
        descriptorFlags | flags::kActivateScript | flags::kDeactivateScript;
    h.conditions.activateScript = 0;
    h.conditions.deactivateScript = 4;
    h.conditions.switchOffScript = 8;
    h.conditions.queryOffset = 12;
    return h;
}

inline std::vector<std::uint8_t> Body() {
    std::vector<std::uint8_t> body(24, 0);
    body[12] = 16;  // the query area's first item
    return body;
}

}  // namespace client_seeds_detail

// Each seed: host values, then descriptor files.
inline std::vector<std::vector<std::uint8_t>> ClientSeeds() {
    using namespace client_seeds_detail;  // NOLINT(google-build-using-namespace)
    const ClientHostValues inside{5, 7, 100, 0x0102, {0, 1, 2, 3}};
    nexus::DescriptorHeader box = Scripted(0);
    box.conditions.latitudeMin = 0;
    box.conditions.latitudeMax = 10;
    box.conditions.bodyOffset = 80;
    nexus::DescriptorHeader late = Scripted(flags::kActivateAtDiscovery);
    late.conditions.bodyOffset = 0xFFFF;  // beyond the file
    nexus::DescriptorHeader newer = Scripted(0);
    newer.version = 0x00020001;

    std::vector<std::vector<std::uint8_t>> seeds;
    seeds.push_back(ClientFuzzInput(
        inside, {testing::DescriptorBytes(Scripted(flags::kActivateAtDiscovery), Body()),
                 testing::DescriptorBytes(box, Body()),
                 testing::DescriptorBytes(Scripted(flags::kExcluded | flags::kPendingActivation),
                                          Body())}));
    seeds.push_back(ClientFuzzInput(
        inside, {testing::DescriptorBytes(late, Body()), testing::DescriptorBytes(newer, Body()),
                 std::vector<std::uint8_t>(17, 'V'), testing::DescriptorBytes(box, {})}));
    return seeds;
}

// The descriptor files of one seed (or any input of the target), as the
// target splits them.
inline std::vector<std::vector<std::uint8_t>> ClientSeedFiles(
    const std::vector<std::uint8_t>& input) {
    std::vector<std::vector<std::uint8_t>> files;
    std::size_t at = kClientHostValuesSize;
    while (at + 2 <= input.size()) {
        const std::size_t size = input[at] | (std::size_t{input[at + 1]} << 8);
        at += 2;
        const std::size_t taken = std::min(size, input.size() - at);
        files.emplace_back(input.begin() + static_cast<std::ptrdiff_t>(at),
                           input.begin() + static_cast<std::ptrdiff_t>(at + taken));
        at += taken;
    }
    return files;
}

}  // namespace aerolane::fuzz
