/*
 * Writes the sample simulator folder below the test's temporary directory and compares what lands
 * on disk with what the generators return in memory. The same generated texts then go through the
 * profile and area readers, and the area codes found there are held against those of the generated
 * airports. A second write into the same folder comes last, so the final file count covers
 * overwriting as well.
 */
#include "samples/generator/sample_simulator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "common/areas_config.h"
#include "common/private_profile.h"
#include "samples/generator/airport_generator.h"
#include "samples/generator/sample_aircraft.h"
#include "samples/generator/sample_client.h"
#include "samples/generator/test_aircraft.h"

namespace aerolane::samples {
namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SampleSimulator, WritesCommonFolder) {
    const std::filesystem::path root =
        std::filesystem::path(testing::TempDir()) / "samplegen_simulator";
    // Files left by an interrupted run would be counted by the directory walk at the end.
    std::filesystem::remove_all(root);
    const auto written = WriteSampleSimulator(root);
    const std::filesystem::path common = root / "ORB" / "Common";

    for (const char* file :
         {"LIPZ.st", "EDDF.st", "KBOS.st", "LOWI.st", "_LIPZ_north.st", "Areas.CFG", "Tempo.INI"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(common / file)) << file;
    }
    std::size_t aircraftFiles = 0;
    for (const TestAircraft& aircraft : TestAircraftSet()) {
        aircraftFiles += 1 + aircraft.textures.size();
    }
    // The 8 are the seven files of Common named above plus ApronTaxi.ORB. Each test aircraft adds
    // one file and one more per texture.
    EXPECT_EQ(written.size(), 8U + SampleAircraftFiles().size() + aircraftFiles);
    EXPECT_EQ(ReadAll(root / "ORB" / "ApronTaxi.ORB"), SampleClientDescriptor());
    EXPECT_EQ(ReadAll(common / "EDDF.st"), GenerateAirportFile(SampleAirport("EDDF")));
    const auto tempo = ReadAll(common / "Tempo.INI");
    EXPECT_EQ(std::string(tempo.begin(), tempo.end()), SampleTempoIni());

    // The shared readers see what the editor and the converter will see.
    const PrivateProfile tempoProfile = PrivateProfile::Parse(SampleTempoIni());
    EXPECT_EQ(tempoProfile.GetInt("Defaults", "Internal", 7), 0U);
    const std::vector<AreaRegion> regions =
        ReadAreasConfig(PrivateProfile::Parse(SampleAreasConfig()));
    // Has to stop the test on failure, because the next lines index both regions.
    ASSERT_EQ(regions.size(), 2U);
    EXPECT_EQ(regions[0].name, "Europe");
    EXPECT_EQ(regions[1].name, "North America");
    EXPECT_EQ(regions[0].areas.size(), 5U);
    EXPECT_EQ(regions[1].areas.size(), 3U);

    // Every area code in the sample airports names an airline of Areas.CFG.
    std::set<std::uint16_t> codes;
    for (const AreaEntry& entry : AllAreas(regions)) {
        codes.insert(entry.code);
    }
    for (const std::string& id : SampleAirportIds()) {
        for (const GeneratedObject& object : GenerateAirport(SampleAirport(id)).objects) {
            // Code 0 passes without a lookup; any other code must have an entry.
            EXPECT_TRUE(object.areaCode == 0 || codes.contains(object.areaCode))
                << id << " " << object.areaCode;
        }
    }

    // Writing again replaces the files and leaves no temporary files behind.
    WriteSampleSimulator(root);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(common)) {
        EXPECT_NE(entry.path().extension(), ".tmp");
        ++files;
    }
    // The same seven names as after the first write.
    EXPECT_EQ(files, 7U);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace aerolane::samples
