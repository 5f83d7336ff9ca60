/*
 * Fills a simulator main folder with generated airport files, two configuration texts, a client
 * descriptor and aircraft folders. WriteSampleSimulator creates ORB/Common first, then hands the
 * bytes of each airport, configuration and client file to WriteFileBytes and notes its path
 * relative to the main folder; the two aircraft writers it calls last return their own paths,
 * which are appended. WriteFileBytes creates no folders, so a caller must make the parent folder
 * beforehand.
 */
#include "samples/generator/sample_simulator.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "samples/generator/airport_generator.h"
#include "samples/generator/sample_aircraft.h"
#include "samples/generator/sample_client.h"
#include "samples/generator/test_aircraft.h"

namespace aerolane::samples {
namespace {

// The sample airports of ORB/Common. The "_" file is a second LIPZ file (the
// editor takes its id from the name up to the first "_" after the leading
// one) with only ground movements and statics.
struct SampleFile {
    const char* file;
    const char* airport;
};
constexpr SampleFile kSampleFiles[] = {
    {"LIPZ.st", "LIPZ"}, {"EDDF.st", "EDDF"},        {"KBOS.st", "KBOS"},
    {"LOWI.st", "LOWI"}, {"_LIPZ_north.st", "LIPZ"},
};

// Starts from the LIPZ description, so fields not set here keep that airport's values. Clearing
// the runways leaves only the 3 ground tracks and 9 statics as content.
AirportDescription NorthApron() {
    AirportDescription d = SampleAirport("LIPZ");
    d.name = "Venezia Tessera north apron";
    d.runways.clear();
    d.groundTracks = 3;
    d.statics = 9;
    d.generatedShare = 0.0;
    d.seed = 4506;
    return d;
}

std::vector<std::uint8_t> TextBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace

std::string SampleAreasConfig() {
    return "; Airlines and areas of the traffic, by region.\r\n"
           "[Region1]\r\n"
           "Name=Europe\r\n"
           "Area1=Adria Skyways\r\n"
           "Area2=Laguna Air\r\n"
           "Area3=Rhein-Main Cargo\r\n"
           "Area4=Alpine Commuter\r\n"
           "Area5=Nordlicht Express\r\n"
           "\r\n"
           "[Region2]\r\n"
           "Name=North America\r\n"
           "Area1=Bay State Airways\r\n"
           "Area2=Harbor Shuttle\r\n"
           "Area3=Great Lakes Freight\r\n";
}

std::string SampleTempoIni() {
    return "[Defaults]\r\nInternal=0\r\n";
}

void WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path temporary = path;
    // The += appends without a separator, so LIPZ.st becomes LIPZ.st.tmp beside it and the rename
    // stays within one file system.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw std::runtime_error("cannot create " + temporary.string());
        }
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk shows in the stream state tested next. It
        // must also come before the rename, because Windows can refuse to rename a file that is
        // still open.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw std::runtime_error("cannot replace " + path.string());
    }
}

std::vector<std::filesystem::path> WriteSampleSimulator(const std::filesystem::path& mainFolder) {
    const std::filesystem::path common = std::filesystem::path(kOrbFolder) / kCommonFolder;
    std::error_code error;
    std::filesystem::create_directories(mainFolder / common, error);
    if (error) {
        throw std::runtime_error("cannot create " + (mainFolder / common).string() + ": " +
                                 error.message());
    }
    std::vector<std::filesystem::path> written;
    const auto write = [&](const std::filesystem::path& name, std::span<const std::uint8_t> bytes) {
        WriteFileBytes(mainFolder / common / name, bytes);
        written.push_back(common / name);
    };
    for (const SampleFile& sample : kSampleFiles) {
        // The leading underscore alone selects NorthApron, so the airport field of that table
        // entry is not read.
        const AirportDescription description =
            sample.file[0] == '_' ? NorthApron() : SampleAirport(sample.airport);
        write(sample.file, GenerateAirportFile(description));
    }
    write(kAreasFile, TextBytes(SampleAreasConfig()));
    write(kTempoFile, TextBytes(SampleTempoIni()));
    // The client belongs in ORB itself, so it bypasses the lambda, which puts its files in Common.
    // ORB already exists as Common's parent.
    const std::filesystem::path client = std::filesystem::path(kOrbFolder) / kSampleClientFile;
    WriteFileBytes(mainFolder / client, SampleClientDescriptor());
    written.push_back(client);
    const std::vector<std::filesystem::path> aircraft = WriteSampleAircraft(mainFolder);
    written.insert(written.end(), aircraft.begin(), aircraft.end());
    for (std::filesystem::path& model : WriteTestAircraft(mainFolder)) {
        written.push_back(std::move(model));
    }
    return written;
}

}  // namespace aerolane::samples
