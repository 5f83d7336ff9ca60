// The sample simulator folder: a simulator main folder with ORB/Common holding
// sample airport files, Areas.CFG and Tempo.INI, for running and testing the
// editor without a simulator, and ORB holding the sample client of the hub
// (sample_client.h), and the aircraft folders of the converter
// (sample_aircraft.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace aerolane::samples {

// Folder and file names, spelled as on Windows.
inline constexpr const char* kOrbFolder = "ORB";
inline constexpr const char* kCommonFolder = "Common";
inline constexpr const char* kAreasFile = "Areas.CFG";
inline constexpr const char* kTempoFile = "Tempo.INI";

// Text of the sample Areas configuration: Region1 "Europe" and Region2
// "North America", each with a few airlines as areas.
std::string SampleAreasConfig();
// Text of the sample Tempo.INI ([Defaults] Internal=0).
std::string SampleTempoIni();

// Writes the folder below `mainFolder` (created if missing; files replaced
// whole). Returns the files written, relative to `mainFolder`. Throws
// std::runtime_error when a file cannot be written.
std::vector<std::filesystem::path> WriteSampleSimulator(const std::filesystem::path& mainFolder);

// Writes a whole file through a temporary file in the same folder and a
// rename. Throws std::runtime_error on failure.
void WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace aerolane::samples
