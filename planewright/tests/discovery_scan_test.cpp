/*
 * Checks the aircraft scan from folder search to listed titles. Most tests feed ScanAircraft
 * in-memory folders and compare the records it returns, then pass the same scan on to FindAircraft
 * and ListedTitles. The last test writes the sample aircraft to a temporary folder and scans them
 * through FolderAircraftFiles, so the real folder binding is covered too.
 */
#include "planewright/discovery/aircraft_scan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "planewright/discovery/flight_model.h"
#include "planewright/discovery/folder_aircraft_files.h"
#include "planewright/tests/discovery_fake_files.h"
#include "samples/generator/sample_aircraft.h"

namespace aerolane::planewright {
namespace {

using testing::DiscoveryFakeFiles;

// Keeps the scan's order, so comparing the result also checks the order of folders and variants.
std::vector<std::string> Titles(const AircraftScan& scan) {
    std::vector<std::string> titles;
    for (const DiscoveredAircraft& aircraft : scan.aircraft) {
        titles.push_back(aircraft.record.title);
    }
    return titles;
}

// The fake files hold their contents as strings. Building from an iterator pair keeps zero bytes,
// at which a C string would end.
std::string AirFile(std::uint32_t a, std::uint16_t b) {
    const auto bytes = samples::BuildFlightModelFile({samples::AirValueRecord(a, b)});
    return {bytes.begin(), bytes.end()};
}

TEST(DiscoveryScan, VariantsRunToTheFirstMissingSection) {
    DiscoveryFakeFiles files;
    // The fake collects folder names in a map, so they come back sorted: Empty, which has no
    // aircraft.cfg and adds nothing, then Jet, then Prop.
    files.files = {
        {"Aircraft\\Jet\\aircraft.cfg",
         "[fltsim.0]\ntitle=Jet A\nmodel=\ntexture=a\nsim=Jet\n"
         "[fltsim.1]\ntitle=\n"
         "[fltsim.2]\ntitle=Jet C\nmodel=\ntexture=\nsim=Jet\n"
         "[fltsim.4]\ntitle=Jet E\nmodel=\n"},
        {"Aircraft\\Jet\\model.\\model.cfg", "[models]\nnormal=JetModel\n"},
        {"Aircraft\\Jet\\Jet.air", AirFile(5, 6)},
        {"Aircraft\\Prop\\aircraft.cfg",
         "[fltsim.0]\ntitle=Prop A\nmodel=x\n[fltsim.2]\ntitle=Prop C\nmodel=x\n"},
        {"Aircraft\\Prop\\model.x\\model.cfg", "[models]\nnormal=P\n"},
        {"Aircraft\\Readme.txt", "not a folder"},
        {"Aircraft\\Empty\\notes.txt", ""},
    };
    const AircraftScan scan = ScanAircraft(files);
    EXPECT_TRUE(scan.complete);
    // One search is enough, because the folders below are probed by reading their aircraft.cfg and
    // not by listing them.
    EXPECT_EQ(files.searches, std::vector<std::string>{"Aircraft\\*.*"});
    // fltsim.1's empty title is skipped; fltsim.3 is missing, so fltsim.4
    // is never read; Prop has no fltsim.1, so only fltsim.0.
    EXPECT_EQ(Titles(scan), (std::vector<std::string>{"Jet A", "Jet C", "Prop A"}));
    // "." and ".." are searched like any folder.
    EXPECT_TRUE(files.reads.contains("Aircraft\\.\\aircraft.cfg"));
    EXPECT_TRUE(files.reads.contains("Aircraft\\..\\aircraft.cfg"));

    const DiscoveredAircraft& jetA = scan.aircraft[0];
    EXPECT_TRUE(jetA.hasModel);
    // The variant is the number in the section name, not the place in the list: Jet C below is
    // entry 1 but variant 2.
    EXPECT_EQ(jetA.variant, 0);
    EXPECT_EQ(jetA.configPath, "Aircraft\\Jet\\aircraft.cfg");
    EXPECT_EQ(jetA.record.modelPath, "Aircraft\\Jet\\model.\\JetModel");
    EXPECT_EQ(jetA.record.textureFolder, "Aircraft\\Jet\\texture.a\\");
    EXPECT_EQ(jetA.record.airA, 5U);
    // The 16-bit value sits in the upper half: 6 * 65536 = 0x00060000.
    EXPECT_EQ(jetA.record.airB, 6U * 65536U);
    EXPECT_EQ(jetA.record.flags, 0U);
    // An empty texture value: the folder "texture." on disk.
    EXPECT_EQ(scan.aircraft[1].variant, 2);
    EXPECT_EQ(scan.aircraft[1].record.textureFolder, "Aircraft\\Jet\\texture.\\");
    // No sim key: "??.air" does not exist.
    EXPECT_EQ(scan.aircraft[2].record.airA, kNoAirValue);
    EXPECT_EQ(scan.aircraft[2].record.airB, kNoAirValue);
}

// Jet B points to model.gone, which has no model.cfg. The scan still records its title and flight
// values but leaves both paths empty, even though texture=b is given.
TEST(DiscoveryScan, AVariantWithoutModelStaysUnlisted) {
    DiscoveryFakeFiles files;
    files.files = {
        {"Aircraft\\Jet\\aircraft.cfg",
         "[fltsim.0]\ntitle=Jet A\nmodel=\ntexture=a\nsim=Jet\n"
         "[fltsim.1]\ntitle=Jet B\nmodel=gone\ntexture=b\nsim=Jet\n"},
        {"Aircraft\\Jet\\model.\\model.cfg", "[models]\nnormal=JetModel\n"},
        {"Aircraft\\Jet\\Jet.air", AirFile(5, 6)},
    };
    const AircraftScan scan = ScanAircraft(files);
    ASSERT_EQ(scan.aircraft.size(), 2U);
    const DiscoveredAircraft* jetB = FindAircraft(scan, "Jet B");
    ASSERT_NE(jetB, nullptr);
    EXPECT_FALSE(jetB->hasModel);
    EXPECT_EQ(jetB->record.airA, 5U);
    EXPECT_TRUE(jetB->record.modelPath.empty());
    EXPECT_TRUE(jetB->record.textureFolder.empty());
    // The whole title must match; the start of a known title finds nothing.
    EXPECT_EQ(FindAircraft(scan, "Jet"), nullptr);

    // The predicate tells which titles count as converted. With the flag false such titles are
    // left out, with it true they are listed. Jet B is absent from all three lists because it has
    // no model.
    const auto none = [](std::string_view) { return false; };
    const auto jetAConverted = [](std::string_view t) { return t == "Jet A"; };
    EXPECT_EQ(ListedTitles(scan, false, none), std::vector<std::string>{"Jet A"});
    EXPECT_TRUE(ListedTitles(scan, false, jetAConverted).empty());
    EXPECT_EQ(ListedTitles(scan, true, jetAConverted), std::vector<std::string>{"Jet A"});
}

TEST(DiscoveryScan, TitlesAreCutAndAMissingFolderFailsTheScan) {
    DiscoveryFakeFiles files;
    files.files = {
        {"Aircraft\\Jet\\aircraft.cfg", "[fltsim.0]\ntitle=" + std::string(150, 'T') + "\n"},
    };
    const AircraftScan scan = ScanAircraft(files);
    // The variant has no model key and is recorded all the same, with its 150-character title cut.
    ASSERT_EQ(scan.aircraft.size(), 1U);
    EXPECT_EQ(scan.aircraft[0].record.title, std::string(kTitleMaxLength, 'T'));

    DiscoveryFakeFiles noFolder;
    // With no files and folderExists false, the fake's search returns nullopt, which makes the
    // scan incomplete. An existing empty folder still returns "." and "..", so that scan completes
    // without aircraft.
    EXPECT_FALSE(ScanAircraft(noFolder).complete);
    DiscoveryFakeFiles emptyFolder;
    emptyFolder.folderExists = true;
    const AircraftScan empty = ScanAircraft(emptyFolder);
    EXPECT_TRUE(empty.complete);
    EXPECT_TRUE(empty.aircraft.empty());
}

// The generator's aircraft folders on disk, through the folder binding.
TEST(DiscoveryScan, FindsTheSampleSimulatorsAircraft) {
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / "planewright_discovery_sample";
    // A failed ASSERT leaves the test before the removal at its end, so leftovers of an earlier
    // run are cleared here; stale folders could add aircraft to the scan.
    std::filesystem::remove_all(root);
    samples::WriteSampleAircraft(root);
    FolderAircraftFiles files(root);
    const AircraftScan scan = ScanAircraft(files);
    ASSERT_TRUE(scan.complete);

    struct Expected {
        const char* title;
        const char* modelPath;  // nullptr: no model
        const char* textureFolder;
        std::uint32_t airA;
        std::uint32_t airB;
    };
    constexpr std::uint32_t kJetB = std::uint32_t{samples::kSampleJetAirB} * 65536U;
    // Rows stand in scan order because the loop compares by index. The freighter's model path lies
    // in another aircraft's folder while its textures stay in its own. The row without a model
    // still has flight values.
    const std::vector<Expected> expected = {
        {"Sample Bizjet", "Aircraft\\Sample Bizjet\\model.\\SampleBizjet",
         "Aircraft\\Sample Bizjet\\texture.\\", 0x1000, 0x00100000},
        {"Sample Bizjet Winglets", nullptr, "", 0x1000, 0x00100000},
        {"Sample Jet 320 Adria Skyways", "Aircraft\\Sample Jet 320\\model.\\SampleJet320",
         "Aircraft\\Sample Jet 320\\texture.adria\\", samples::kSampleJetAirA, kJetB},
        {"Sample Jet 320 Laguna Air", "Aircraft\\Sample Jet 320\\model.\\SampleJet320",
         "Aircraft\\Sample Jet 320\\texture.laguna\\", samples::kSampleJetAirA, kJetB},
        {"Sample Jet 320 House Colours", "Aircraft\\Sample Jet 320\\model.\\SampleJet320",
         "Aircraft\\Sample Jet 320\\texture.\\", samples::kSampleJetAirA, kJetB},
        {"Sample Jet 320 Rhein-Main Cargo", "Aircraft\\Sample Jet 320\\model\\SampleJet320",
         "Aircraft\\Sample Jet 320 Freighter\\texture.cargo\\", kNoAirValue, kNoAirValue},
        {"Sample Prop 42 Alpine Commuter", "Aircraft\\Sample Prop 42\\model.42\\SampleProp42",
         "Aircraft\\Sample Prop 42\\texture.alpine\\", kNoAirValue, kNoAirValue},
    };
    // A mismatch has to stop the test here, since the loop indexes scan.aircraft by the expected
    // count. The titles are printed to show which one is missing or extra.
    ASSERT_EQ(scan.aircraft.size(), expected.size()) << ::testing::PrintToString(Titles(scan));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        const DiscoveredAircraft& found = scan.aircraft[i];
        EXPECT_EQ(found.record.title, e.title) << i;
        EXPECT_EQ(found.hasModel, e.modelPath != nullptr) << e.title;
        EXPECT_EQ(found.record.modelPath, e.modelPath != nullptr ? e.modelPath : "") << e.title;
        EXPECT_EQ(found.record.textureFolder, e.textureFolder) << e.title;
        EXPECT_EQ(found.record.airA, e.airA) << e.title;
        EXPECT_EQ(found.record.airB, e.airB) << e.title;
        if (found.hasModel) {
            // The model and texture folders the paths lead to exist.
            FolderAircraftFiles check(root);
            // modelPath carries no extension, so ".MDL" is added; textureFolder already ends in a
            // backslash, so the pattern can follow directly.
            EXPECT_TRUE(check.ReadFile(found.record.modelPath + ".MDL")) << e.title;
            EXPECT_TRUE(check.Search(found.record.textureFolder + "*.*")) << e.title;
        }
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace aerolane::planewright
