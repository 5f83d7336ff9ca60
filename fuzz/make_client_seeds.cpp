// Writes the seed corpus of the client descriptor fuzz target: clients
// activated at discovery, by the check and excluded, with scripts and a
// query area, and a few descriptors that are skipped.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/client_fuzz_input.h"
#include "fuzz/seed_folder.h"
#include "nexus/tests/client_fakes.h"

namespace {

namespace nexus = aerolane::nexus;
namespace testing = aerolane::nexus::testing;
namespace flags = aerolane::nexus::descriptor_flags;
using aerolane::fuzz::ClientHostValues;

nexus::DescriptorHeader Scripted(std::uint32_t descriptorFlags) {
    nexus::DescriptorHeader h = testing::OpenHeader();
    h.conditions.descriptorFlags =
        descriptorFlags | flags::kActivateScript | flags::kDeactivateScript;
    h.conditions.activateScript = 0;
    h.conditions.deactivateScript = 4;
    h.conditions.switchOffScript = 8;
    h.conditions.queryOffset = 12;
    return h;
}

std::vector<std::uint8_t> Body() {
    std::vector<std::uint8_t> body(24, 0);
    body[12] = 16;  // the query area's first item
    return body;
}

}  // namespace

int main(int argc, char** argv) {
    const auto folder = aerolane::fuzz::SeedFolder(argc, argv, "make_client_seeds FOLDER");
    if (!folder) {
        return 2;
    }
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
    seeds.push_back(aerolane::fuzz::ClientFuzzInput(
        inside, {testing::DescriptorBytes(Scripted(flags::kActivateAtDiscovery), Body()),
                 testing::DescriptorBytes(box, Body()),
                 testing::DescriptorBytes(Scripted(flags::kExcluded | flags::kPendingActivation),
                                          Body())}));
    seeds.push_back(aerolane::fuzz::ClientFuzzInput(
        inside, {testing::DescriptorBytes(late, Body()), testing::DescriptorBytes(newer, Body()),
                 std::vector<std::uint8_t>(17, 'V'), testing::DescriptorBytes(box, {})}));
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        aerolane::fuzz::WriteSeed(*folder / ("clients" + std::to_string(i)), seeds[i]);
    }
    return 0;
}
