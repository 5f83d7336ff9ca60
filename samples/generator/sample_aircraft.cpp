/*
 * Builds the sample simulator's aircraft folders in memory and writes them to disk. Helpers turn
 * config texts and flight-model records into bytes, SampleAircraftFiles pairs each result with its
 * path, and WriteSampleAircraft makes the folders and stores the files. Config values and the
 * folder and file names they refer to are separate literals, so a renamed variant or model has to
 * change in both. Filler data follows a fixed pattern, so repeated calls give the same bytes.
 */
#include "samples/generator/sample_aircraft.h"

#include <stdexcept>
#include <system_error>

#include "common/byte_order.h"
#include "samples/generator/sample_simulator.h"

namespace aerolane::samples {
namespace {

std::vector<std::uint8_t> Text(const std::string& text) {
    return {text.begin(), text.end()};
}

std::filesystem::path In(const char* folder, const char* file) {
    return std::filesystem::path(kAircraftFolder) / folder / file;
}

std::string JetConfig() {
    return "[General]\r\n"
           "atc_type=SAMPLE\r\n"
           "\r\n"
           "[fltsim.0]\r\n"
           "title=Sample Jet 320 Adria Skyways\r\n"
           "sim=SampleJet320\r\n"
           "model=\r\n"
           "texture=adria\r\n"
           "\r\n"
           "[fltsim.1]\r\n"
           "title=Sample Jet 320 Laguna Air\r\n"
           "sim=SampleJet320\r\n"
           "model=\r\n"
           "texture=laguna\r\n"
           "\r\n"
           "[fltsim.2]\r\n"
           "title=Sample Jet 320 House Colours\r\n"
           "sim=SampleJet320\r\n"
           "model=\r\n"
           "texture=\r\n";
}

std::string FreighterConfig() {
    return "[fltsim.0]\r\n"
           "title=Sample Jet 320 Rhein-Main Cargo\r\n"
           "sim=SampleJet320F\r\n"
           "model=\r\n"
           "texture=cargo\r\n";
}

std::string PropConfig() {
    return "[fltsim.0]\r\n"
           "title=Sample Prop 42 Alpine Commuter\r\n"
           "sim=SampleProp42\r\n"
           "model=42\r\n"
           "texture=alpine\r\n"
           "\r\n"
           "[fltsim.2]\r\n"
           "title=Sample Prop 42 Harbor Shuttle\r\n"
           "sim=SampleProp42\r\n"
           "model=42\r\n"
           "texture=harbor\r\n";
}

// fltsim.1 leaves out the model and texture keys altogether, while fltsim.0 has them with empty
// values. Adding a model.winglets folder to SampleAircraftFiles would undo the missing-folder case
// of fltsim.2.
std::string BizjetConfig() {
    return "[fltsim.0]\r\n"
           "title=Sample Bizjet\r\n"
           "sim=SampleBizjet\r\n"
           "model=\r\n"
           "texture=\r\n"
           "\r\n"
           "[fltsim.1]\r\n"
           "title=\r\n"
           "sim=SampleBizjet\r\n"
           "\r\n"
           "[fltsim.2]\r\n"
           "title=Sample Bizjet Winglets\r\n"
           "sim=SampleBizjet\r\n"
           "model=winglets\r\n"
           "texture=\r\n";
}

std::string ModelConfig(const char* normal) {
    return std::string("[models]\r\nnormal=") + normal + "\r\n";
}

// Filler that climbs by 7 a byte and wraps at 256: Bytes(40, 3) begins 3, 10, 17 and goes from 255
// at index 36 to 6 at index 37.
std::vector<std::uint8_t> Bytes(std::size_t count, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + 7 * i);
    }
    return bytes;
}

std::vector<std::uint8_t> DamagedPropFlightModel() {
    // The first record takes 8 bytes of head and 12 of data, so the second starts at 20, its
    // length field at 24 and its data at 28. Resizing the first record moves the offset used
    // below. The claimed end, 28 + 4000, lies far beyond the 92 bytes of the finished file.
    std::vector<std::uint8_t> file =
        BuildFlightModelFile({{0x0100, Bytes(12, 1)}, {0x0300, Bytes(40, 3)}});
    // The second record claims more data than the file holds, so the walk
    // never reaches a record 0x0301 behind it.
    StoreLE(std::span(file), 20 + 4, std::uint32_t{4000});
    const std::vector<std::uint8_t> hidden =
        BuildFlightModelFile({AirValueRecord(kSamplePropAirA, 0x0100)});
    // Lands at byte 68, where the second record's real 40 bytes end, so a walk that used the true
    // size would find it.
    file.insert(file.end(), hidden.begin(), hidden.end());
    return file;
}

}  // namespace

std::vector<std::uint8_t> BuildFlightModelFile(const std::vector<FlightModelRecord>& records) {
    std::vector<std::uint8_t> file;
    for (const FlightModelRecord& record : records) {
        AppendLE(file, record.number);
        AppendLE(file, static_cast<std::uint32_t>(record.data.size()));
        file.insert(file.end(), record.data.begin(), record.data.end());
    }
    return file;
}

// Sixteen filler bytes come first and the two values are stored over them: A takes bytes 6 to 9, B
// bytes 10 and 11. The data must therefore stay at least 12 bytes long.
FlightModelRecord AirValueRecord(std::uint32_t airA, std::uint16_t airB) {
    FlightModelRecord record{0x0301, Bytes(16, 5)};
    StoreLE(std::span(record.data), 6, airA);
    StoreLE(std::span(record.data), 10, airB);
    return record;
}

// The magic, four 32-bit fields and the SMPL tag take 4 + 16 + 4 = 24 bytes, which is the code
// offset written below. A longer tag needs a new offset, and more code a new length.
std::vector<std::uint8_t> PlaceholderAircraftModel() {
    std::vector<std::uint8_t> model = {'A', 'M', 'D', 'L'};
    AppendLE(model, std::uint32_t{1});   // version
    AppendLE(model, std::uint32_t{24});  // code offset
    AppendLE(model, std::uint32_t{2});   // code length
    AppendLE(model, std::uint32_t{1});   // count
    model.insert(model.end(), {'S', 'M', 'P', 'L'});
    model.insert(model.end(), {0x22, 0x00});
    return model;
}

std::vector<SampleFileBytes> SampleAircraftFiles() {
    // The value record stands third, at byte 100, so a reader has to step over two records by
    // their lengths to reach it.
    const auto jetModel = BuildFlightModelFile({{0x0100, Bytes(20, 9)},
                                                {0x0300, Bytes(64, 2)},
                                                AirValueRecord(kSampleJetAirA, kSampleJetAirB),
                                                {0x0302, Bytes(8, 4)}});
    return {
        {In("Sample Jet 320", "aircraft.cfg"), Text(JetConfig())},
        {In("Sample Jet 320", "model/model.cfg"), Text(ModelConfig("SampleJet320"))},
        {In("Sample Jet 320", "model/SampleJet320.MDL"), PlaceholderAircraftModel()},
        {In("Sample Jet 320", "SampleJet320.air"), jetModel},
        {In("Sample Jet 320 Freighter", "aircraft.cfg"), Text(FreighterConfig())},
        {In("Sample Jet 320 Freighter", "model/model.cfg"),
         Text("[fltsim]\r\nalias=Sample Jet 320\\model\r\n")},
        {In("Sample Jet 320 Freighter", "SampleJet320F.air"),
         BuildFlightModelFile({{0x0100, Bytes(20, 9)}, {0x0300, Bytes(64, 2)}})},
        {In("Sample Prop 42", "aircraft.cfg"), Text(PropConfig())},
        {In("Sample Prop 42", "model.42/model.cfg"), Text(ModelConfig("SampleProp42"))},
        {In("Sample Prop 42", "model.42/SampleProp42.MDL"), PlaceholderAircraftModel()},
        {In("Sample Prop 42", "SampleProp42.air"), DamagedPropFlightModel()},
        {In("Sample Bizjet", "aircraft.cfg"), Text(BizjetConfig())},
        {In("Sample Bizjet", "model/model.cfg"), Text(ModelConfig("SampleBizjet"))},
        {In("Sample Bizjet", "model/SampleBizjet.MDL"), PlaceholderAircraftModel()},
        {In("Sample Bizjet", "SampleBizjet.air"),
         BuildFlightModelFile({AirValueRecord(0x00001000, 0x0010)})},
    };
}

// The names follow the texture values in the configs: an empty value means "texture", another
// value is added after a dot. They are listed apart because no file's parent path would create
// them.
std::vector<std::filesystem::path> SampleAircraftTextureFolders() {
    return {
        In("Sample Jet 320", "texture"),        In("Sample Jet 320", "texture.adria"),
        In("Sample Jet 320", "texture.laguna"), In("Sample Jet 320 Freighter", "texture.cargo"),
        In("Sample Prop 42", "texture.alpine"), In("Sample Prop 42", "texture.harbor"),
        In("Sample Bizjet", "texture"),
    };
}

// Folders that already exist are no error. The first failure throws and leaves what was written
// before it in place.
std::vector<std::filesystem::path> WriteSampleAircraft(const std::filesystem::path& mainFolder) {
    std::vector<std::filesystem::path> written;
    std::error_code error;
    for (const std::filesystem::path& folder : SampleAircraftTextureFolders()) {
        std::filesystem::create_directories(mainFolder / folder, error);
        if (error) {
            throw std::runtime_error("cannot create " + (mainFolder / folder).string());
        }
    }
    for (const SampleFileBytes& file : SampleAircraftFiles()) {
        std::filesystem::create_directories((mainFolder / file.path).parent_path(), error);
        if (error) {
            throw std::runtime_error("cannot create " + (mainFolder / file.path).string());
        }
        WriteFileBytes(mainFolder / file.path, file.bytes);
        written.push_back(file.path);
    }
    return written;
}

}  // namespace aerolane::samples
