/*
 * Checks the generated sample aircraft first as bytes in memory and then as files on disk.
 * SampleAircraftFiles supplies paths with contents; TextOf picks one out and PrivateProfile parses
 * the configurations, so the entries are seen through a profile reader and not as raw text. The
 * last case writes the same set below a temporary root and compares every file with its bytes in
 * memory.
 */
#include "samples/generator/sample_aircraft.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/byte_order.h"
#include "common/private_profile.h"

namespace aerolane::samples {
namespace {

// Compares generic_string, so the forward slashes in the tests match on Windows too. A missing
// path records a failure and returns an empty string, since gtest's fatal assertions need a
// function returning void; the calling test then runs on.
std::string TextOf(const std::vector<SampleFileBytes>& files, const std::string& path) {
    for (const SampleFileBytes& file : files) {
        if (file.path.generic_string() == path) {
            return {file.bytes.begin(), file.bytes.end()};
        }
    }
    ADD_FAILURE() << "no " << path;
    return {};
}

// Each record is an id and a payload length, four bytes each, then the payload with no padding.
// The first takes 8 + 3 bytes, so the second starts at the unaligned offset 11 and its payload at
// 19.
TEST(SampleAircraft, FlightModelRecordsFollowOneAnother) {
    const std::vector<std::uint8_t> file =
        BuildFlightModelFile({{7, {1, 2, 3}}, AirValueRecord(0x11223344, 0xABCD)});
    ASSERT_EQ(file.size(), 8U + 3U + 8U + 16U);
    EXPECT_EQ(LoadLE<std::uint32_t>(file, 0), 7U);
    EXPECT_EQ(LoadLE<std::uint32_t>(file, 4), 3U);
    EXPECT_EQ(LoadLE<std::uint32_t>(file, 11), 0x0301U);
    EXPECT_EQ(LoadLE<std::uint32_t>(file, 15), 16U);
    EXPECT_EQ(LoadLE<std::uint32_t>(file, 19 + 6), 0x11223344U);
    EXPECT_EQ(LoadLE<std::uint16_t>(file, 19 + 10), 0xABCDU);
}

TEST(SampleAircraft, ConfigurationsHoldTheCasesTheScanMeets) {
    const std::vector<SampleFileBytes> files = SampleAircraftFiles();
    const PrivateProfile prop =
        PrivateProfile::Parse(TextOf(files, "Aircraft/Sample Prop 42/aircraft.cfg"));
    EXPECT_NE(prop.GetString("fltsim.0", "title", "??", 128), "??");
    EXPECT_EQ(prop.GetString("fltsim.1", "title", "??", 128), "??");
    EXPECT_NE(prop.GetString("fltsim.2", "title", "??", 128), "??");

    const PrivateProfile jet =
        PrivateProfile::Parse(TextOf(files, "Aircraft/Sample Jet 320/aircraft.cfg"));
    EXPECT_EQ(jet.GetString("fltsim.2", "texture", "??", 260), "");
    EXPECT_EQ(jet.GetString("fltsim.3", "title", "??", 128), "??");

    const PrivateProfile alias =
        PrivateProfile::Parse(TextOf(files, "Aircraft/Sample Jet 320 Freighter/model/model.cfg"));
    EXPECT_EQ(alias.GetString("fltsim", "alias", "??", 260), "Sample Jet 320\\model");

    const std::string model = TextOf(files, "Aircraft/Sample Jet 320/model/SampleJet320.MDL");
    EXPECT_EQ(model.substr(0, 4), "AMDL");
}

TEST(SampleAircraft, WritesFilesAndTextureFolders) {
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / "samplegen_aircraft";
    // Clears what an interrupted earlier run may have left, which could otherwise hide a file or
    // folder that is no longer written.
    std::filesystem::remove_all(root);
    const auto written = WriteSampleAircraft(root);
    EXPECT_EQ(written.size(), SampleAircraftFiles().size());
    for (const SampleFileBytes& file : SampleAircraftFiles()) {
        // Binary mode keeps Windows from translating line ends, which would break the byte
        // comparison.
        std::ifstream in(root / file.path, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes, file.bytes) << file.path;
    }
    // Folders are checked on their own because the file comparison would not notice a missing
    // folder that holds no file.
    for (const std::filesystem::path& folder : SampleAircraftTextureFolders()) {
        EXPECT_TRUE(std::filesystem::is_directory(root / folder)) << folder;
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace aerolane::samples
