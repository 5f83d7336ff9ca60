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
// Version 2 adds the module's raw-data resource 1 (what "AAF5" models keep
// their code in) and has a 32-byte header:
//
//   24      u32   offset of the resource's bytes from the file start, >= 32
//   28      u32   size of the resource in bytes, > 0
//
// The host loads such a model into a real module that holds the resource, so
// the instance handle (1/160) finds it with the system's resource functions.
// When the code lies inside the resource, the descriptor points into the
// module's copy of it; the resource's own header (size, length) is the
// author's, so it may disagree with the code length above.
//
// Bytes from the header up to the code and after it are free for the author
// (a converter may look for its own marker there).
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
inline constexpr std::size_t kModelHeaderSizeWithResource = 32;
inline constexpr std::uint32_t kModelVersion = 1;
inline constexpr std::uint32_t kModelVersionWithResource = 2;

struct ModelFile {
    std::uint32_t count = 0;
    std::array<char, 4> tag{};
    std::vector<std::uint8_t> code;  // empty when the code lies in the resource
    // Raw-data resource 1 (version 2 when not empty), and where in it the
    // code starts when it lies there; `codeLength` is then the length the
    // descriptor reports.
    std::vector<std::uint8_t> resource;
    std::optional<std::uint32_t> codeInResource;
    std::uint32_t codeLength = 0;
};

// True when the bytes are a model module (a DLL) rather than a model file.
bool IsModelModule(aerolane::ByteSpan bytes);

// The model file, or nullopt with a reason in *error.
std::optional<ModelFile> ParseModelFile(aerolane::ByteSpan bytes, std::string* error);

// A model file image (for tests and tools): header, `gap` free bytes, the
// code, then the resource.
std::vector<std::uint8_t> BuildModelFile(const ModelFile& model, std::size_t gap = 0);

}  // namespace aerolane::simhost
