// Aircraft model files as the host's module loader reads them (kind 20):
// path + ".MDL". A file that starts with "MZ" is a model module, a DLL that
// exports Linkage, and is loaded as one. Any other file must be a model file
// of this layout (little-endian):
//
//   offset  size  content
//   0       4     "AMDL"
//   4       u32   version, 1
//   8       u32   offset of the scenery code from the file start, >= 24
//   12      u32   length of the scenery code in bytes
//   16      u32   count, reported at byte 24 of the model descriptor
//   20      4     tag, reported at byte 28 of the model descriptor
//
// Bytes from 24 up to the code and after it are free for the author (a
// converter may look for its own marker there).
//
// The host turns a model file into a Linkage-shaped slot whose service 0
// (pointer at byte 24) stores the address of a 32-byte model descriptor
// (aerolane::sim::ModelDescriptor): +4 code address, +8 code length,
// +24 count, +28 tag, other bytes 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_order.h"

namespace aerolane::simhost {

inline constexpr std::size_t kModelHeaderSize = 24;
inline constexpr std::uint32_t kModelVersion = 1;

struct ModelFile {
    std::uint32_t count = 0;
    std::array<char, 4> tag{};
    std::vector<std::uint8_t> code;
};

// True when the bytes are a model module (a DLL) rather than a model file.
bool IsModelModule(aerolane::ByteSpan bytes);

// The model file, or nullopt with a reason in *error.
std::optional<ModelFile> ParseModelFile(aerolane::ByteSpan bytes, std::string* error);

// A model file image (for tests and tools): header, `gap` free bytes, code.
std::vector<std::uint8_t> BuildModelFile(const ModelFile& model, std::size_t gap = 0);

}  // namespace aerolane::simhost
