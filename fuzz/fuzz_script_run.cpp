// Runs arbitrary descriptor script bodies: once at once (RunScript), then
// as a thread with relocation and take-off scripts over a bounded number of
// timer ticks while the user aircraft moves, lands and takes off, then the
// menu handlers the body added. The client memory maps exactly the body, in
// a buffer of its size, so the address sanitizer sees any access outside
// it; when the body is forgotten no thread or pending change of it is left.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/byte_order.h"
#include "fuzz/require.h"
#include "nexus/scripts/script_threads.h"
#include "nexus/tests/script_fakes.h"
#include "siminterface/data_block.h"

namespace {

namespace nexus = aerolane::nexus;
namespace testing = aerolane::nexus::testing;
namespace data = aerolane::sim::data;
using aerolane::fuzz::Require;

constexpr nexus::Address kBody = 0x00401000;
constexpr std::size_t kOptionsSize = 8;
constexpr std::size_t kLargestBody = 0x400;
constexpr int kTicks = 16;

// Keeps the handlers menu items name, to run them as the popup would.
class FuzzServices final : public nexus::ScriptServices {
public:
    std::uint32_t AddMenuItem(std::uint32_t, nexus::Address, nexus::Address handler,
                              std::uint32_t) override {
        if (handler != 0 && handlers.size() < 4) {
            handlers.push_back(handler);
        }
        return 1;
    }
    std::uint32_t ChangeMenuItem(std::uint32_t, nexus::Address, nexus::Address,
                                 nexus::Address handler, std::uint32_t,
                                 nexus::SavedMenuItem* before) override {
        if (before != nullptr) {
            *before = {0, handler, 0};
        }
        return 1;
    }
    void RemoveMenuItem(std::uint32_t, nexus::Address) override {}
    std::int32_t ShowMessage(const char*, const char*, std::uint32_t, std::uint32_t) override {
        return 1;
    }
    std::uint32_t LoadPicture(char*) override { return 1; }
    void ReleasePicture(std::uint32_t) override {}
    std::int32_t OpenDocument(const char*) override { return 1; }
    std::uint32_t LoadModule(const char*) override { return 0x1000; }
    std::uint32_t UnloadModule(std::uint32_t) override { return 0; }
    std::int32_t CallModuleService(std::uint32_t, std::uint32_t, nexus::Address) override {
        return 1;
    }
    std::vector<nexus::Address> handlers;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size <= kOptionsSize || size - kOptionsSize > kLargestBody) {
        return 0;
    }
    const std::size_t bodySize = size - kOptionsSize;
    testing::ArenaMemory body(kBody, bodySize);
    std::copy(data + kOptionsSize, data + size, body.Bytes(kBody, bodySize));
    const nexus::ScriptBounds bounds{kBody, static_cast<nexus::Address>(kBody + bodySize)};

    testing::Calls journal;
    testing::MotionHost host;
    testing::JournalScene scene(journal);
    FuzzServices services;
    testing::JournalClients clients(journal);
    testing::NoHostObjects hostObjects;
    testing::JournalEvents events(journal);
    nexus::MessageQueue messages;
    testing::JournalOutput output(journal);
    nexus::HubTimer timer(events, &testing::NoTimerHandler, messages, output);
    testing::FakeRecords threadList(nexus::kThreadRecordSize);
    testing::FakeRecords pendingList(nexus::kPendingChangeSize);
    nexus::ScriptThreads scripts(
        nexus::ScriptParts{body, host, scene, services, clients, hostObjects, timer}, threadList,
        pendingList);

    const auto option = [data](std::size_t at) {
        return aerolane::LoadLEUnchecked<std::uint16_t>(data + at);
    };
    const aerolane::MutableByteSpan block = host.DataBlock();
    aerolane::StoreLE<std::uint16_t>(block, data::kRate, option(0));
    host.random = option(2);
    const auto within = [&](std::uint16_t offset) {
        return offset == 0 ? 0 : kBody + static_cast<nexus::Address>(offset % bodySize);
    };

    scripts.RunScript(kBody, bounds);
    scripts.StartThread(kBody, within(option(4)), within(option(6)), bounds);
    for (int tick = 0; tick < kTicks; ++tick) {
        // Fly north in steps that now and then count as a relocation, land
        // every few ticks and take off again.
        host.SetUser({std::int64_t{tick} * 60 * testing::kUnit, 0, 0, 0, 0,
                      static_cast<std::uint32_t>(tick) << 28});
        const bool ground = (tick / 3) % 2 == 0;
        aerolane::StoreLE<std::uint8_t>(block, data::kUserOnGround, ground ? 1 : 0);
        aerolane::StoreLE<std::uint8_t>(block, data::kUserGroundState, ground ? 1 : 0);
        timer.OnTimer(block);
        journal.clear();
    }
    // A handler may add menu items, and with them handlers: run the ones
    // added so far from a copy.
    const std::vector<nexus::Address> handlers = services.handlers;
    for (const nexus::Address handler : handlers) {
        scripts.RunScriptAt(handler);
    }
    scripts.StopScriptsIn(bounds);
    Require(scripts.PendingCount() == 0);
    Require(scripts.ThreadCount() == 0);
    return 0;
}
