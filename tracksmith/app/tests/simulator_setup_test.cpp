/*
 * Exercises choosing, applying and changing the target simulator against a temporary Wine prefix.
 * A fixture lays out two simulator folders and writes a registry on request; detection then turns
 * that registry and the stored preference into a setup. Much of the outcome shows only in
 * process-wide state, the current directory and the internal mode, so the tests read those as well
 * as the returned setup. Settings are held in a fake that also counts writes, which lets a test
 * prove that nothing was stored.
 */
#include "tracksmith/app/core/simulator_setup.h"

#include <gtest/gtest.h>

#include "tracksmith/app/core/internal_mode.h"
#include "tracksmith/app/core/wine_simulator_registry.h"
#include "tracksmith/app/tests/fake_settings.h"
#include "tracksmith/app/tests/temp_tree.h"

namespace aerolane::tracksmith {
namespace {

namespace fs = std::filesystem;

// Two simulator folders with different Tempo.INI values, and a Wine prefix
// whose registry names either, both or none of them.
class SimulatorSetupTest : public ::testing::Test {
protected:
    SimulatorSetupTest() {
        tree_.File("drive/FS98/ORB/Common/Tempo.INI", "[Defaults]\nInternal=0\n");
        // Spelling, spacing and line endings differ from the FS98 file on purpose, so folder,
        // section and key must be matched regardless of case. The values 0 and 7 tell which file
        // was read.
        tree_.File("drive/FS2000/orb/COMMON/tempo.ini", "[defaults]\r\ninternal = 7\r\n");
        tree_.Drive('f', tree_.Root() / "drive");
    }

    WineSimulatorRegistry Registry(bool fs98, bool fs2000) {
        std::string text = "WINE REGISTRY Version 2\n\n";
        if (fs98) {
            text +=
                "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\6.1] 1\n"
                "\"InstalledTo\"=\"F:\\\\fs98\"\n";
        }
        if (fs2000) {
            // This entry sits under Wow6432Node and its path ends in a backslash, unlike the FS98
            // one, so both forms have to lead to a folder.
            text +=
                "[Software\\\\Wow6432Node\\\\Microsoft\\\\Microsoft Games\\\\Flight "
                "Simulator\\\\7.0] 1\n\"path\"=\"F:\\\\FS2000\\\\\"\n";
        }
        tree_.File("prefix/system.reg", text);
        return WineSimulatorRegistry(tree_.Root() / "prefix");
    }

    // The current directory is reported with links resolved, so the expected path is made
    // canonical before comparing.
    fs::path Common98() const { return fs::canonical(tree_.Root() / "drive/FS98/ORB/Common"); }
    fs::path Common2000() const { return fs::canonical(tree_.Root() / "drive/FS2000/orb/COMMON"); }

    testing::TempTree tree_;
    // Declared after tree_, so it is destroyed before the tree is.
    testing::CurrentDirectoryGuard cwd_;
    testing::FakeSettings settings_;
};

TEST_F(SimulatorSetupTest, ChoosesTheTargetFromWhatIsInstalledAndTheStoredPreference) {
    struct Case {
        bool fs98;
        bool fs2000;
        std::optional<int> stored;
        unsigned installed;
        int target;
        std::optional<int> written;  // TargetFS afterwards
        bool inFs98;                 // current directory
    };
    // With one simulator installed the stored preference is overridden but left as it was: FS98
    // alone with 2 stored gives target 1, and 2 remains. With both, a stored 0 becomes 1 and is
    // written back, while 5, 4 and -2 are kept as they are, the odd value landing in FS98 and the
    // even ones in FS2000.
    const Case cases[] = {
        {true, false, 2, kFs98Installed, 1, 2, true},
        {false, true, 1, kFs2000Installed, 2, 1, false},
        {true, true, std::nullopt, 3, 1, std::nullopt, true},
        {true, true, 0, 3, 1, 1, true},
        {true, true, 2, 3, 2, 2, false},
        {true, true, 5, 3, 5, 5, true},
        {true, true, 4, 3, 4, 4, false},
        {true, true, -2, 3, -2, -2, false},
    };
    const testing::FakeSettings::Key key{kPreferencesSection, kTargetFsEntry};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored.value_or(-99)) + " fs98=" + std::to_string(c.fs98) +
                     " fs2000=" + std::to_string(c.fs2000));
        // The fake outlives each row, so a value left by the previous one would pass for a stored
        // preference.
        settings_.ints.clear();
        if (c.stored) {
            settings_.ints[key] = *c.stored;
        }
        const auto setup = DetectSimulators(Registry(c.fs98, c.fs2000), settings_);
        ASSERT_TRUE(setup.has_value());
        EXPECT_EQ(setup->installedSimulators, c.installed);
        EXPECT_EQ(setup->targetSimulator, c.target);
        const auto written = settings_.ints.find(key);
        // A missing key maps to nullopt, which keeps "nothing stored" distinct from a stored
        // number.
        EXPECT_EQ(written == settings_.ints.end() ? std::nullopt : std::optional(written->second),
                  c.written);
        EXPECT_EQ(fs::current_path(), c.inFs98 ? Common98() : Common2000());
        EXPECT_EQ(InternalMode(), c.inFs98 ? 0 : 7);
    }
}

TEST_F(SimulatorSetupTest, FailsWithoutAnySimulator) {
    const fs::path before = fs::current_path();
    EXPECT_FALSE(DetectSimulators(Registry(false, false), settings_).has_value());
    EXPECT_FALSE(DetectSimulators(WineSimulatorRegistry(tree_.Root() / "none"), settings_));
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(settings_.writes, 0);
}

TEST_F(SimulatorSetupTest, ChangingTheTargetMovesAtOnceAndIsStored) {
    auto setup = DetectSimulators(Registry(true, true), settings_);
    ASSERT_TRUE(setup.has_value());
    ASSERT_EQ(fs::current_path(), Common98());

    EXPECT_TRUE(ChangeTargetSimulator(*setup, settings_, kTargetFs2000));
    EXPECT_EQ(fs::current_path(), Common2000());
    EXPECT_EQ(InternalMode(), 7);
    EXPECT_EQ(settings_.GetInt(kPreferencesSection, kTargetFsEntry, 0), 2);

    // Choosing the current target again must return false and leave the write count unchanged.
    const int writes = settings_.writes;
    EXPECT_FALSE(ChangeTargetSimulator(*setup, settings_, kTargetFs2000));
    EXPECT_EQ(settings_.writes, writes);
}

TEST_F(SimulatorSetupTest, MissingFoldersAndIniLeaveTheDirectoryAndModeZero) {
    SimulatorSetup setup;
    setup.installedSimulators = kFs98Installed;
    setup.fs98Folder = tree_.Root() / "nowhere";
    const fs::path start = tree_.Dir("start");
    fs::current_path(start);
    // Starting from a non-zero mode ensures that the 0 expected below is not just the initial
    // state.
    SetInternalMode(5);
    EXPECT_EQ(ApplyTargetSimulator(setup, 1), 0);
    EXPECT_EQ(fs::current_path(), fs::canonical(start));

    // A main folder without ORB\Common stays the current directory.
    setup.fs98Folder = tree_.Dir("bare");
    ApplyTargetSimulator(setup, 1);
    EXPECT_EQ(fs::current_path(), fs::canonical(setup.fs98Folder));
}

}  // namespace
}  // namespace aerolane::tracksmith
