/*
 * Checks how the hub's main switch and collision settings are read from a profile store and how
 * the main switch is written back, with an in-memory store in place of a real one. Each read case
 * loads section and key numbers into the fake, calls the reader and compares the result; a key
 * left out of the map makes the fake return the caller's fallback, so the empty cases pin the
 * defaults. Every case gets a fresh fake, so no value leaks into the next.
 */
#include "nexus/core/hub_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace aerolane::nexus {
namespace {

class FakeProfile final : public ProfileStore {
public:
    std::uint32_t ReadUnsigned(const char* section, const char* key,
                               std::uint32_t fallback) override {
        // Section and key must match exactly, case included; a reader that spells either one
        // differently gets its own fallback, not the test's value.
        auto it = values.find({section, key});
        return it != values.end() ? it->second : fallback;
    }
    void WriteText(const char* section, const char* key, const char* value) override {
        writes.emplace_back(std::string(section) + "/" + key, value);
    }
    std::map<std::pair<std::string, std::string>, std::uint32_t> values;
    std::vector<std::pair<std::string, std::string>> writes;
};

TEST(HubSettings, MainSwitchIsOnForAnyValueButZero) {
    // The last row sets a key of the same name in another section, so a reader that ignores the
    // section fails there.
    const std::pair<std::map<std::pair<std::string, std::string>, std::uint32_t>, bool> cases[] = {
        {{}, false},
        {{{{"General", "MainSwitch"}, 0}}, false},
        {{{{"General", "MainSwitch"}, 1}}, true},
        {{{{"General", "MainSwitch"}, 5}}, true},
        {{{{"CollisionCheck", "MainSwitch"}, 1}}, false},
    };
    for (const auto& [values, on] : cases) {
        FakeProfile profile;
        profile.values = values;
        EXPECT_EQ(ReadMainSwitch(profile), on);
    }
}

TEST(HubSettings, CollisionModeMaskAndRadius) {
    struct Case {
        const char* what;
        std::map<std::pair<std::string, std::string>, std::uint32_t> values;
        CollisionSettings expected;
    };
    // Modes 1 and 2 each bring their own mask, while 3 gives mode 0 and mask 0. The radius is held
    // to 20..500 whatever the mode. 0xFFFFFFFF has to end at 500: a signed comparison would take
    // it for -1 and raise it to 20.
    const Case cases[] = {
        {"defaults", {}, {0, 0, 85}},
        {"mode 1", {{{"CollisionCheck", "MainSwitch"}, 1}}, {1, 0x0048, 85}},
        {"mode 2", {{{"CollisionCheck", "MainSwitch"}, 2}}, {2, 0x0050, 85}},
        {"mode 3 is off", {{{"CollisionCheck", "MainSwitch"}, 3}}, {0, 0, 85}},
        {"radius 0 rises to 20", {{{"CollisionCheck", "Radius"}, 0}}, {0, 0, 20}},
        {"radius 19", {{{"CollisionCheck", "Radius"}, 19}}, {0, 0, 20}},
        {"radius 20", {{{"CollisionCheck", "Radius"}, 20}}, {0, 0, 20}},
        {"radius 200", {{{"CollisionCheck", "Radius"}, 200}}, {0, 0, 200}},
        {"radius 500", {{{"CollisionCheck", "Radius"}, 500}}, {0, 0, 500}},
        {"radius 501", {{{"CollisionCheck", "Radius"}, 501}}, {0, 0, 500}},
        {"radius -1 read as unsigned", {{{"CollisionCheck", "Radius"}, 0xFFFFFFFFU}}, {0, 0, 500}},
        {"the general switch is not the collision mode",
         {{{"General", "MainSwitch"}, 1}},
         {0, 0, 85}},
    };
    for (const Case& c : cases) {
        FakeProfile profile;
        profile.values = c.values;
        const CollisionSettings s = ReadCollisionSettings(profile);
        EXPECT_EQ(s.mode, c.expected.mode) << c.what;
        EXPECT_EQ(s.mask, c.expected.mask) << c.what;
        EXPECT_EQ(s.radius, c.expected.radius) << c.what;
    }
}

TEST(HubSettings, MainSwitchIsStoredAsZeroOrOne) {
    FakeProfile profile;
    WriteMainSwitch(profile, false);
    WriteMainSwitch(profile, true);
    const std::vector<std::pair<std::string, std::string>> expected = {{"General/MainSwitch", "0"},
                                                                       {"General/MainSwitch", "1"}};
    EXPECT_EQ(profile.writes, expected);
}

}  // namespace
}  // namespace aerolane::nexus
