// The sample simulator's aircraft folders ("Aircraft\<name>\"): aircraft.cfg
// with its variants, model.cfg (one by alias), flight-model files and
// models, shaped to exercise the converter's aircraft scan:
//
//   Sample Jet 320            fltsim.0-2; fltsim.2 has an empty texture value
//                             (folder "texture"); model\model.cfg; .air with
//                             record 0x0301
//   Sample Jet 320 Freighter  model.cfg by alias of "Sample Jet 320\model";
//                             .air without record 0x0301
//   Sample Prop 42            fltsim.0 and fltsim.2 but no fltsim.1 (only
//                             fltsim.0 is seen); a damaged .air whose second
//                             record runs past the end
//   Sample Bizjet             fltsim.1 with an empty title (skipped);
//                             fltsim.2 names a model folder that is missing
//
// Models are placeholders in the stand-in host's model file format ("AMDL").
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace aerolane::samples {

inline constexpr const char* kAircraftFolder = "Aircraft";

struct SampleFileBytes {
    std::filesystem::path path;  // relative to the simulator's main folder
    std::vector<std::uint8_t> bytes;
};

struct FlightModelRecord {
    std::uint32_t number = 0;
    std::vector<std::uint8_t> data;
};

// Records one after another: u32 number, u32 data length, data.
std::vector<std::uint8_t> BuildFlightModelFile(const std::vector<FlightModelRecord>& records);

// Record 0x0301 holding air value A (u32 at data offset 6) and the 16-bit
// value B (at data offset 10).
FlightModelRecord AirValueRecord(std::uint32_t airA, std::uint16_t airB);

// The air values of the Sample Jet 320's flight model.
inline constexpr std::uint32_t kSampleJetAirA = 0x00011170;
inline constexpr std::uint16_t kSampleJetAirB = 0x0240;
// Air value A of a record 0x0301 behind the damaged record of the Sample
// Prop 42's flight model, which a checked walk never reaches.
inline constexpr std::uint32_t kSamplePropAirA = 0x00002EE0;

// A placeholder model file: the header, then a two-byte code.
std::vector<std::uint8_t> PlaceholderAircraftModel();

// Every file of the aircraft folders.
std::vector<SampleFileBytes> SampleAircraftFiles();
// Texture folders, which hold no files.
std::vector<std::filesystem::path> SampleAircraftTextureFolders();

// Writes both below `mainFolder`; returns the files written. Throws
// std::runtime_error when one cannot be written.
std::vector<std::filesystem::path> WriteSampleAircraft(const std::filesystem::path& mainFolder);

}  // namespace aerolane::samples
