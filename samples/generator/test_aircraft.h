// Aircraft models for the converter's tests, in the stand-in host's model
// file format ("AMDL", version 2 when the model has raw-data resource 1),
// with their texture pictures. Each model is scenery code built from the
// host's instruction lengths (0x18: 24, 0x34: 10, 0x3B, 0x46: 4, 0x43: 12 +
// the name's length + 2 rounded down to even, others 2):
//
//   head  0x34 scale (exponent at +8), 0x0C, 0x3B jump (s16 at +2) into the
//         body, 0x22
//   body  0x0A (the jump's target), texture references, filler,
//         then 0x06 last (its bytes 06 00: the last non-zero byte is two
//         before the end)
//
// Free bytes between the header and the code put byte 1420 of every file
// in the gap, where the marker model keeps 0x728707CB.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace aerolane::samples {

inline constexpr std::uint32_t kTestModelMarker = 0x728707CB;
inline constexpr std::size_t kTestModelMarkerOffset = 1420;
// Every test aircraft lives below this folder of the simulator.
inline constexpr const char* kTestAircraftFolder = "Aircraft";

struct TestTexture {
    std::string name;  // file name in the aircraft's texture folder
    std::vector<std::uint8_t> bytes;
};

struct TestAircraft {
    std::string key;            // short name for tests: "plain", "aaf5-resource", ...
    std::string title;          // as an aircraft.cfg would name it
    std::string modelPath;      // relative to the main folder, without ".MDL"
    std::string textureFolder;  // relative to the main folder, trailing backslash
    std::vector<std::uint8_t> modelFile;
    std::vector<TestTexture> textures;
    int error = 0;  // the conversion's error number, 0 when it converts
    // Where the stored body ends, counted from the code's start, and its
    // start: the object's body is code[bodyStart, bodyEnd).
    std::uint32_t bodyStart = 0;
    std::uint32_t bodyEnd = 0;
    std::uint32_t jumpTarget = 0;  // T + J, from the code's start
};

// The whole set, in a fixed order; the same bytes on every call.
std::vector<TestAircraft> TestAircraftSet();

// One of the set by key; throws std::out_of_range for an unknown key.
TestAircraft TestAircraftByKey(const std::string& key);

// Writes every test aircraft's model file and textures below `mainFolder`.
// Returns the files written, relative to `mainFolder`.
std::vector<std::filesystem::path> WriteTestAircraft(const std::filesystem::path& mainFolder);

}  // namespace aerolane::samples
