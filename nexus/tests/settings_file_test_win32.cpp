// The hub's settings read from real INI files with the system's
// private-profile functions.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "nexus/core/hub_settings.h"
#include "nexus/core/profile_store_win32.h"

namespace aerolane::nexus {
namespace {

namespace fs = std::filesystem;

// Reads go through a real file, so the expected values rest on how Windows itself finds sections,
// matches keys and turns text into numbers.
TEST(SettingsFile, ValuesAsTheSystemParsesThem) {
    struct Case {
        const char* what;
        const char* text;
        bool mainSwitch;
        CollisionSettings collision;
    };
    // The collision triple is mode, mask, radius. An absent radius gives 85, a written 0 gives 20,
    // and -1 read as unsigned is huge, so it ends at 500. The lower-case row still matches because
    // the system ignores case in section and key names.
    const Case cases[] = {
        {"empty file", "", false, {0, 0, 85}},
        {"main switch 5", "[General]\r\nMainSwitch=5\r\n", true, {0, 0, 85}},
        {"radius 0", "[CollisionCheck]\r\nRadius=0\r\n", false, {0, 0, 20}},
        {"radius -1 wraps to the top", "[CollisionCheck]\r\nRadius=-1\r\n", false, {0, 0, 500}},
        {"radius 200", "[CollisionCheck]\r\nRadius=200\r\n", false, {0, 0, 200}},
        {"collision mode 3 is off", "[CollisionCheck]\r\nMainSwitch=3\r\n", false, {0, 0, 85}},
        {"collision mode 2", "[collisioncheck]\r\nmainswitch=2\r\n", false, {2, 0x50, 85}},
        {"text is 0", "[General]\r\nMainSwitch=on\r\n", false, {0, 0, 85}},
    };
    // The process id keeps test runs going on at the same time from sharing one file.
    const fs::path file = fs::temp_directory_path() /
                          ("nexus-settings-" + std::to_string(GetCurrentProcessId()) + ".ini");
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // the profile reads it.
        std::ofstream(file, std::ios::binary) << c.text;
        Win32ProfileStore profile(file.string());
        EXPECT_EQ(ReadMainSwitch(profile), c.mainSwitch) << c.what;
        const CollisionSettings s = ReadCollisionSettings(profile);
        EXPECT_EQ(s.mode, c.collision.mode) << c.what;
        EXPECT_EQ(s.mask, c.collision.mask) << c.what;
        EXPECT_EQ(s.radius, c.collision.radius) << c.what;
    }
    fs::remove(file);

    // The directory does not exist, so both reads fall back to their defaults.
    Win32ProfileStore missing((fs::temp_directory_path() / "nexus-no-such-dir" / "x.ini").string());
    EXPECT_FALSE(ReadMainSwitch(missing));
    EXPECT_EQ(ReadCollisionSettings(missing).radius, 85U);
}

}  // namespace
}  // namespace aerolane::nexus
