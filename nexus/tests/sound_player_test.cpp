/*
 * Drives the sound player against a fake device that logs its calls as text, so a test can compare
 * what was called, in what order and with which handles. A zero-filled data block counts as
 * neither paused nor relocating, so sounds may play. The player keeps at most one sound playing
 * and one waiting, and OnSoundEnd moves the waiting one up.
 */
#include "nexus/ui/sound_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "siminterface/data_block.h"
#include "siminterface/host_services.h"

namespace aerolane::nexus {
namespace {

namespace data = aerolane::sim::data;
using aerolane::sim::SoundHandle;

// Handles count up from 1 in load order, which is why the expected logs can name them. The name
// "missing" makes both Load and Reload fail, and the attempt is still logged.
class FakeDevice final : public SoundDevice {
public:
    std::int32_t Load(const char* name, SoundHandle& handle) override {
        calls.push_back(std::string("load ") + name);
        if (std::string(name) == "missing") {
            return 1;
        }
        // Reached only on success, so a failed load uses up no handle.
        handle = next++;
        return 0;
    }
    // The handle comes in by value: a reload puts another sound under the same handle.
    std::int32_t Reload(const char* name, SoundHandle handle) override {
        calls.push_back(std::string("reload ") + name + " " + std::to_string(handle));
        return std::string(name) == "missing" ? 1 : 0;
    }
    void Free(SoundHandle handle) override { calls.push_back("free " + std::to_string(handle)); }
    void Start(SoundHandle handle) override { calls.push_back("start " + std::to_string(handle)); }
    void SetVolume(SoundHandle handle, std::uint32_t level) override {
        calls.push_back("volume " + std::to_string(handle) + " " + std::to_string(level));
    }
    // A fixed level, so "volume 1 77" in a log shows that the player passed on the device's own
    // volume.
    std::uint32_t Volume() override { return 77; }

    // Starts at 1 because the tests read 0 from Playing() and Waiting() as no sound.
    SoundHandle next = 1;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST(SoundPlayer, SilencedWhilePausedOrRelocatingOrWithoutAName) {
    struct Case {
        const char* what;
        std::size_t offset;
        const char* name;
    };
    const Case cases[] = {
        {"paused", data::kPaused, "a"},
        {"relocating", data::kRelocating, "a"},
        {"no name", 0, nullptr},
        {"empty name", 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> block(data::kDataBlockSize);
        // Offset 0 marks the rows that test the name; their block stays all zero.
        if (c.offset != 0) {
            aerolane::StoreLE<std::uint16_t>(block, c.offset, 1);
        }
        FakeDevice device;
        SoundPlayer player(device);
        // A silenced sound still returns 1; 0 is kept for a failed load.
        EXPECT_EQ(player.PlaySoundByName(block, c.name), 1) << c.what;
        EXPECT_TRUE(device.calls.empty()) << c.what;
    }
}

// The first sound loads as handle 1 and starts. The second loads as handle 2 but gets no volume or
// start, and the third and fourth are reloaded into handle 2, so only the newest is left waiting.
TEST(SoundPlayer, OnePlaysAndTheNewestWaits) {
    std::vector<std::uint8_t> block(data::kDataBlockSize);
    FakeDevice device;
    SoundPlayer player(device);
    EXPECT_EQ(player.PlaySoundByName(block, "first"), 1);
    EXPECT_EQ(player.PlaySoundByName(block, "second"), 1);
    EXPECT_EQ(player.PlaySoundByName(block, "third"), 1);
    EXPECT_EQ(player.PlaySoundByName(block, "fourth"), 1);
    EXPECT_EQ(device.calls, (Calls{"load first", "volume 1 77", "start 1", "load second",
                                   "reload third 2", "reload fourth 2"}));

    device.calls.clear();
    player.OnSoundEnd(1);
    // The volume is set when a sound starts, not when it is loaded, so handle 2 gets it only now.
    EXPECT_EQ(device.calls, (Calls{"free 1", "volume 2 77", "start 2"}));
    EXPECT_EQ(player.Playing(), 2U);
    EXPECT_EQ(player.Waiting(), 0U);

    device.calls.clear();
    player.OnSoundEnd(2);
    EXPECT_EQ(device.calls, Calls{"free 2"});
    EXPECT_EQ(player.Playing(), 0U);
}

TEST(SoundPlayer, StopAllFreesBoth) {
    std::vector<std::uint8_t> block(data::kDataBlockSize);
    FakeDevice device;
    SoundPlayer player(device);
    player.PlaySoundByName(block, "a");
    player.PlaySoundByName(block, "b");
    device.calls.clear();
    player.StopAll();
    // The waiting sound is freed before the playing one.
    EXPECT_EQ(device.calls, (Calls{"free 2", "free 1"}));
    EXPECT_EQ(player.Playing(), 0U);
    EXPECT_EQ(player.Waiting(), 0U);
    device.calls.clear();
    // The first call cleared both handles, so a repeat must not free them twice.
    player.StopAll();
    EXPECT_TRUE(device.calls.empty());
}

TEST(SoundPlayer, LoadFailuresReturnZero) {
    std::vector<std::uint8_t> block(data::kDataBlockSize);
    FakeDevice device;
    SoundPlayer player(device);
    EXPECT_EQ(player.PlaySoundByName(block, "missing"), 0);
    EXPECT_EQ(player.Playing(), 0U);
    EXPECT_EQ(player.PlaySoundByName(block, "a"), 1);
    // With "a" playing, this fails on loading the waiting sound, and nothing may be left waiting.
    EXPECT_EQ(player.PlaySoundByName(block, "missing"), 0);
    EXPECT_EQ(player.Waiting(), 0U);
    EXPECT_EQ(player.PlaySoundByName(block, "b"), 1);
    // Here "b" already waits, so the failure comes from Reload instead of Load.
    EXPECT_EQ(player.PlaySoundByName(block, "missing"), 0);
}

}  // namespace
}  // namespace aerolane::nexus
