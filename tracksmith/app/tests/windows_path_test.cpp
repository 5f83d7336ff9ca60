/*
 * Checks how a Windows path becomes a path inside a Wine prefix, and how a name is matched without
 * regard to case, on real folders in a temporary tree.
 */
#include "tracksmith/app/core/windows_path.h"

#include <gtest/gtest.h>

#include "tracksmith/app/tests/temp_tree.h"

namespace aerolane::tracksmith {
namespace {

namespace fs = std::filesystem;

TEST(WindowsPath, MapsDriveLettersThroughDosdevicesWithoutRegardToCase) {
    testing::TempTree tree;
    tree.Dir("prefix/drive_c/Program Files/FS98/ORB/Common");
    tree.Dir("games/Flight Simulator 2000");
    // One relative and one absolute link, since both kinds must be followed.
    tree.Drive('c', "../drive_c");
    tree.Drive('s', tree.Root() / "games");
    const fs::path prefix = tree.Root() / "prefix";
    // The expected path goes through the drive link and is not resolved to drive_c.
    const fs::path fs98 = prefix / "dosdevices/c:/Program Files/FS98";

    struct Case {
        const char* windows;
        std::optional<fs::path> expected;
    };
    // Folder names come back in their spelling on disk. ".." stops at the drive root, so two of
    // them before Program Files change nothing. A missing folder or drive, a network path and a
    // path without "C:\" in full give nullopt.
    const Case cases[] = {
        {"C:\\Program Files\\FS98", fs98},
        {"c:\\PROGRAM FILES\\fs98\\", fs98},
        {"C:/Program Files/FS98", fs98},
        {"C:\\Program Files\\.\\FS98\\orb\\COMMON",
         prefix / "dosdevices/c:/Program Files/FS98/ORB/Common"},
        {"C:\\..\\..\\Program Files\\FS98", fs98},
        {"S:\\FLIGHT SIMULATOR 2000", prefix / "dosdevices/s:/Flight Simulator 2000"},
        {"C:\\", prefix / "dosdevices/c:"},
        {"C:\\Program Files\\FS2000", std::nullopt},
        {"D:\\FS98", std::nullopt},
        {"\\\\server\\share\\FS98", std::nullopt},
        {"Program Files\\FS98", std::nullopt},
        {"C:Program Files", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapWindowsPath(prefix, c.windows), c.expected) << c.windows;
    }
}

TEST(WindowsPath, PrefersTheExactSpellingAmongCaseVariants) {
    testing::TempTree tree;
    tree.Dir("base/Common");
    tree.Dir("base/COMMON");
    tree.Dir("base/common");
    EXPECT_EQ(ResolveNoCase(tree.Root() / "base", "common"), tree.Root() / "base/common");
    // Without an exact match the first in byte order wins: capitals sort before small letters, so
    // COMMON comes before Common.
    EXPECT_EQ(ResolveNoCase(tree.Root() / "base", "cOmMoN"), tree.Root() / "base/COMMON");
}

}  // namespace
}  // namespace aerolane::tracksmith
