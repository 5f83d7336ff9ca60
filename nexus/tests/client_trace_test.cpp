// What the client descriptors tell a hosting test bench: each activation,
// deactivation and switch-off script, noted before its script runs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "nexus/core/client_descriptors.h"
#include "nexus/tests/client_fakes.h"

namespace aerolane::nexus {
namespace {

using namespace aerolane::nexus::testing;  // NOLINT(google-build-using-namespace)
namespace flags = descriptor_flags;

// Each note as "event index path @runs", runs counting the scripts run before it.
class NoteList final : public HubTrace {
public:
    explicit NoteList(const FakeScripts& scripts) : scripts_(scripts) {}
    void Note(HubTraceEvent event, std::uint32_t first, std::uint32_t /*second*/,
              const char* text) override {
        notes.push_back(std::to_string(static_cast<std::uint32_t>(event)) + " " +
                        std::to_string(first) + " " + text + " @" +
                        std::to_string(scripts_.runs.size()));
    }
    std::vector<std::string> notes;

private:
    const FakeScripts& scripts_;
};

TEST(ClientTrace, ActivationSwitchOffAndDeactivationAreNotedBeforeTheirScripts) {
    FakeFiles files;
    FakeBlocks blocks;
    FakeDataBlock host;
    FakeScripts scripts;
    NoteList trace(scripts);
    ClientDescriptors clients{ClientParts{files, blocks, host, scripts, &trace}};
    DescriptorHeader h = OpenHeader();
    h.conditions.descriptorFlags =
        flags::kActivateScript | flags::kDeactivateScript | flags::kActivateAtDiscovery;
    h.conditions.latitudeMin = 0;
    h.conditions.latitudeMax = 10;
    h.conditions.deactivateScript = 4;
    h.conditions.switchOffScript = 8;
    files.Add("ORB\\A.ORB", DescriptorBytes(h, std::vector<std::uint8_t>(16, 0)));

    ASSERT_EQ(clients.ScanDescriptors("ORB\\"), -1);
    clients.RunSwitchOffScripts();
    host.Set(aerolane::sim::data::kUserLatitudeInt, 11);  // out of its box
    clients.RunActivationCheck();
    host.Set(aerolane::sim::data::kUserLatitudeInt, 5);
    clients.RunActivationCheck();
    clients.UnloadAllClients();
    EXPECT_EQ(trace.notes, (std::vector<std::string>{
                               "1 0 ORB\\A.ORB @0",  // activated at discovery
                               "3 0 ORB\\A.ORB @1",  // switch-off
                               "2 0 ORB\\A.ORB @2",  // left its box
                               "1 0 ORB\\A.ORB @3",  // back in it
                               "2 0 ORB\\A.ORB @4",  // unloaded while active
                           }));
    EXPECT_EQ(scripts.runs.size(), 5U);
}

TEST(ClientTrace, ABodyThatCannotLoadIsNotNotedActivated) {
    FakeFiles files;
    FakeBlocks blocks;
    FakeDataBlock host;
    FakeScripts scripts;
    NoteList trace(scripts);
    ClientDescriptors clients{ClientParts{files, blocks, host, scripts, &trace}};
    DescriptorHeader h = OpenHeader();
    h.conditions.descriptorFlags = flags::kActivateScript | flags::kActivateAtDiscovery;
    h.conditions.bodyOffset = 200;  // beyond the file, which is the header alone
    std::vector<std::uint8_t> bytes(kDescriptorHeaderSize);
    std::memcpy(bytes.data(), &h, sizeof(h));
    files.Add("ORB\\A.ORB", bytes);
    clients.ScanDescriptors("ORB\\");
    EXPECT_TRUE(trace.notes.empty());
}

}  // namespace
}  // namespace aerolane::nexus
