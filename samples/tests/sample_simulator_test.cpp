#include "samples/generator/sample_simulator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "samples/generator/airport_generator.h"

namespace aerolane::samples {
namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SampleSimulator, WritesCommonFolder) {
    const std::filesystem::path root =
        std::filesystem::path(testing::TempDir()) / "samplegen_simulator";
    std::filesystem::remove_all(root);
    const auto written = WriteSampleSimulator(root);
    const std::filesystem::path common = root / "ORB" / "Common";

    for (const char* file :
         {"LIPZ.st", "EDDF.st", "KBOS.st", "LOWI.st", "_LIPZ_north.st", "Areas.CFG", "Tempo.INI"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(common / file)) << file;
    }
    EXPECT_EQ(written.size(), 7U);
    EXPECT_EQ(ReadAll(common / "EDDF.st"), GenerateAirportFile(SampleAirport("EDDF")));
    const auto tempo = ReadAll(common / "Tempo.INI");
    EXPECT_EQ(std::string(tempo.begin(), tempo.end()), SampleTempoIni());

    const std::string areas = SampleAreasConfig();
    for (const char* line :
         {"[Region1]\r\nName=Europe\r\nArea1=", "[Region2]\r\nName=North America\r\nArea1="}) {
        EXPECT_NE(areas.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(areas.find("[Region3]"), std::string::npos);

    // Writing again replaces the files and leaves no temporary files behind.
    WriteSampleSimulator(root);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(common)) {
        EXPECT_NE(entry.path().extension(), ".tmp");
        ++files;
    }
    EXPECT_EQ(files, 7U);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace aerolane::samples
