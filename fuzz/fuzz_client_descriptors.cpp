// Runs arbitrary descriptor files through discovery, activation, the
// activation check in and out of every client's box, the switch-off
// scripts, the queries and the unload. Every script the runner is handed
// must start inside the body it is bounded by, and that body must be a
// live block; every query answer must point into its client's body.
#include <cstdint>
#include <cstring>
#include <string>

#include "common/byte_order.h"
#include "fuzz/client_fuzz_input.h"
#include "fuzz/require.h"
#include "nexus/core/client_descriptors.h"
#include "nexus/tests/client_fakes.h"
#include "siminterface/data_block.h"

namespace {

namespace nexus = aerolane::nexus;
namespace testing = aerolane::nexus::testing;
namespace data = aerolane::sim::data;
using aerolane::fuzz::Require;

constexpr std::size_t kMostFiles = 6;
constexpr int kChecks = 4;

void PlaceHost(testing::FakeDataBlock& host, const std::uint8_t* values, bool inverted) {
    const std::uint8_t flip = inverted ? 0xFF : 0x00;
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(values[i] ^ flip); };
    for (std::size_t i = 0; i < 4; ++i) {
        host.Set<std::uint8_t>(data::kUserLatitudeInt + i, byte(i));
        host.Set<std::uint8_t>(data::kUserLongitudeInt + i, byte(4 + i));
    }
    host.Set<std::uint8_t>(data::kUserAltitudeInt, byte(8));
    host.Set<std::uint8_t>(data::kUserAltitudeInt + 1, byte(9));
    host.Set<std::uint8_t>(data::kWindowHigh, byte(10));
    host.Set<std::uint8_t>(data::kWindowLow, byte(11));
    host.Set<std::uint16_t>(data::kMaskIndexA, byte(12) & 7);
    host.Set<std::uint16_t>(data::kMaskIndexB, byte(13) & 7);
    host.Set<std::uint16_t>(data::kMaskIndexC, byte(14) & 7);
    host.Set<std::uint16_t>(data::kMaskIndexD, byte(15) & 7);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < aerolane::fuzz::kClientHostValuesSize) {
        return 0;
    }
    testing::FakeFiles files;
    testing::FakeBlocks blocks;
    testing::FakeDataBlock host;
    testing::FakeScripts scripts;
    nexus::ClientDescriptors clients{nexus::ClientParts{files, blocks, host, scripts}};

    auto checkBounds = [&blocks](nexus::ScriptBounds bounds) {
        Require(!bounds.Unbounded() && bounds.begin < bounds.end);
        // The whole body is one live block: a script may read all of it.
        const std::uint8_t* body = blocks.Bytes(bounds.begin, bounds.end - bounds.begin);
        Require(body != nullptr);
    };
    scripts.onRun = [&](nexus::Address script, nexus::ScriptBounds bounds) {
        checkBounds(bounds);
        Require(script >= bounds.begin && script < bounds.end);
    };

    std::size_t at = aerolane::fuzz::kClientHostValuesSize;
    for (std::size_t i = 0; i < kMostFiles && at + 2 <= size; ++i) {
        const std::size_t length = aerolane::LoadLEUnchecked<std::uint16_t>(data + at);
        at += 2;
        const std::size_t taken = std::min(length, size - at);
        // Half the files in a second folder, scanned later, so the blocks move.
        const std::string folder = i % 2 == 0 ? "ORB\\" : "ORB\\More\\";
        files.Add(folder + "C" + std::to_string(i) + ".ORB",
                  std::vector<std::uint8_t>(data + at, data + at + taken));
        at += taken;
    }

    PlaceHost(host, data, false);
    Require(clients.ScanDescriptors("ORB\\") != 0);
    Require(clients.ScanDescriptors("ORB\\More\\") != 0);
    for (int check = 0; check < kChecks; ++check) {
        PlaceHost(host, data, check % 2 == 1);
        clients.RunActivationCheck();
    }
    clients.RunSwitchOffScripts();
    for (std::size_t i = 0; i < clients.Count(); ++i) {
        const std::string path(clients.Path(i));
        nexus::Address body = 0;
        Require(clients.QueryClientDescriptor(path.c_str(), 1, body) == 1);
        for (std::uint32_t what : {2U, 3U}) {
            nexus::Address item = 0;
            if (clients.QueryClientDescriptor(path.c_str(), what, item) == 1) {
                Require(body != 0 && item >= body);
                Require(blocks.Bytes(body, item - body + 1) != nullptr);
            }
        }
    }
    for (const nexus::ScriptBounds& stopped : scripts.stops) {
        Require(!stopped.Unbounded());
    }
    clients.UnloadAllClients();
    Require(blocks.Live() == 0);
    return 0;
}
