// A client descriptor file's 68-byte header and the hub's 68-byte client
// record, which copies the header's first 56 bytes. Both are little-endian
// with fixed offsets; the record's body and path are 32-bit addresses, as
// the module's own target holds them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "nexus/layout/scene_layout.h"

namespace aerolane::nexus {

static_assert(std::endian::native == std::endian::little, "records are copied as they lie");

// Header bytes 0-55: where and when the client wants to be active.
struct DescriptorConditions {
    std::uint32_t bodyOffset;  // the body runs from here to the end of the file
    std::int32_t latitudeMax;  // integer parts, data block 0x0564
    std::int32_t latitudeMin;
    std::int32_t longitudeMax;  // data block 0x056C
    std::int32_t longitudeMin;
    std::uint16_t altitudeMax;  // low 16 bits of the altitude's integer part, 0x0574
    std::uint16_t altitudeMin;
    std::uint16_t maskA;  // against the index at 0x1172
    std::uint16_t windowMax;
    std::uint16_t windowMin;
    std::uint16_t maskB;        // 0x0B60
    std::uint16_t maskC;        // 0x0248
    std::uint16_t maskD;        // 0x1190
    std::uint16_t maskE;        // against the composed value E
    std::uint16_t queryOffset;  // body offset of the query area; 0 = none
    std::uint32_t descriptorFlags;
    std::uint32_t activateScript;  // body offsets
    std::uint32_t deactivateScript;
    std::uint32_t switchOffScript;
};

inline constexpr std::size_t kSignatureSize = 8;

struct DescriptorHeader {
    DescriptorConditions conditions;
    std::int32_t version;
    char signature[kSignatureSize];
};

struct ClientRecord {
    DescriptorConditions conditions;
    std::uint32_t state;
    Address body;  // 0 = not loaded
    Address path;  // NUL-terminated, in the path block
};

inline constexpr std::size_t kDescriptorHeaderSize = 68;
inline constexpr std::size_t kClientRecordSize = 68;
inline constexpr std::size_t kConditionsSize = 56;
static_assert(sizeof(DescriptorConditions) == kConditionsSize);
static_assert(offsetof(DescriptorConditions, latitudeMax) == 4);
static_assert(offsetof(DescriptorConditions, longitudeMin) == 16);
static_assert(offsetof(DescriptorConditions, altitudeMax) == 20);
static_assert(offsetof(DescriptorConditions, maskA) == 24);
static_assert(offsetof(DescriptorConditions, windowMax) == 26);
static_assert(offsetof(DescriptorConditions, maskB) == 30);
static_assert(offsetof(DescriptorConditions, maskE) == 36);
static_assert(offsetof(DescriptorConditions, queryOffset) == 38);
static_assert(offsetof(DescriptorConditions, descriptorFlags) == 40);
static_assert(offsetof(DescriptorConditions, activateScript) == 44);
static_assert(offsetof(DescriptorConditions, deactivateScript) == 48);
static_assert(offsetof(DescriptorConditions, switchOffScript) == 52);
static_assert(sizeof(DescriptorHeader) == kDescriptorHeaderSize);
static_assert(offsetof(DescriptorHeader, version) == 56);
static_assert(offsetof(DescriptorHeader, signature) == 60);
static_assert(sizeof(ClientRecord) == kClientRecordSize);
static_assert(offsetof(ClientRecord, state) == 56);
static_assert(offsetof(ClientRecord, body) == 60);
static_assert(offsetof(ClientRecord, path) == 64);

inline constexpr char kDescriptorSignature[kSignatureSize] = "VexoORB";
inline constexpr std::int32_t kNewestDescriptorVersion = 0x00020000;
inline constexpr char kDescriptorPattern[] = "*.ORB";
// Reserved per file found; a path must fit with its NUL.
inline constexpr std::size_t kPathReserve = 260;

// What a scan makes of a file's first bytes.
enum class HeaderVerdict : std::uint8_t {
    kAccepted,
    kShort,         // fewer than the header's 68 bytes
    kSignature,     // not "VexoORB"
    kNewerVersion,  // above kNewestDescriptorVersion
};

struct JudgedHeader {
    HeaderVerdict verdict = HeaderVerdict::kShort;
    DescriptorHeader header{};  // as read; zero when short
};

inline JudgedHeader JudgeDescriptorHeader(std::span<const std::uint8_t> bytes) {
    JudgedHeader judged;
    if (bytes.size() < kDescriptorHeaderSize) {
        return judged;
    }
    std::memcpy(&judged.header, bytes.data(), sizeof(judged.header));
    if (std::memcmp(judged.header.signature, kDescriptorSignature, kSignatureSize) != 0) {
        judged.verdict = HeaderVerdict::kSignature;
    } else if (judged.header.version > kNewestDescriptorVersion) {
        judged.verdict = HeaderVerdict::kNewerVersion;
    } else {
        judged.verdict = HeaderVerdict::kAccepted;
    }
    return judged;
}

namespace descriptor_flags {
inline constexpr std::uint32_t kActivateScript = 0x04;
inline constexpr std::uint32_t kDeactivateScript = 0x08;
inline constexpr std::uint32_t kExcluded = 0x10;
inline constexpr std::uint32_t kActivateAtDiscovery = 0x20;
inline constexpr std::uint32_t kPendingActivation = 0x40;
inline constexpr std::uint32_t kNoPeriodicCheck = 0x80;
}  // namespace descriptor_flags

namespace client_state {
inline constexpr std::uint32_t kBodyLoaded = 0x0001;
inline constexpr std::uint32_t kActive = 0x0002;
inline constexpr std::uint32_t kActivationPending = 0x8000;
}  // namespace client_state

}  // namespace aerolane::nexus
