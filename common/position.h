// Position triples (track data) and the 36-byte position record (the user
// aircraft in the simulator's data block, scene objects in the hub).
// All fields little-endian; latitude and longitude are 32.32 fixed point in
// latitude and longitude units, altitude 32.32 metres.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/byte_order.h"
#include "common/fixed_point.h"

namespace aerolane {

// Moves positions between structs and little-endian byte buffers. Each load or store tests the
// whole range once and then uses the unchecked accessors, so a range that does not fit gives an
// empty result or false before any byte is touched. The assertions tie the struct layouts to the
// byte offsets, so a change to a field's size or order stops the build instead of shifting data.
struct PositionTriple {
    Fixed32_32 latitude;
    Fixed32_32 longitude;
    Fixed32_32 altitude;

    friend bool operator==(const PositionTriple&, const PositionTriple&) = default;
};

inline constexpr std::size_t kPositionTripleSize = 24;
static_assert(sizeof(PositionTriple) == kPositionTripleSize);
static_assert(offsetof(PositionTriple, latitude) == 0);
static_assert(offsetof(PositionTriple, longitude) == 8);
static_assert(offsetof(PositionTriple, altitude) == 16);

// Packed to 4 so the record is 36 bytes on every target (i686 Windows would
// otherwise align the 64-bit fields to 8 and pad the end).
#pragma pack(push, 4)
struct PositionRecord {
    Fixed32_32 latitude;
    Fixed32_32 longitude;
    Fixed32_32 altitude;
    // Signed, so the range runs from minus half a turn to just under plus half a turn: 2^30 is 90
    // degrees and -2^30 is -90.
    std::int32_t pitch;     // 2^32 per turn
    std::int32_t bank;      // 2^32 per turn
    // Unsigned, so it runs from 0 to just under a full turn: 3 * 2^30 is 270 degrees, west.
    std::uint32_t heading;  // 2^32 per turn, clockwise from north

    // Compares the stored integers exactly, so records one unit apart in any field differ.
    friend bool operator==(const PositionRecord&, const PositionRecord&) = default;
};
#pragma pack(pop)

// Three 8-byte fields and three 4-byte ones: 3 * 8 + 3 * 4 = 36.
inline constexpr std::size_t kPositionRecordSize = 36;
inline constexpr std::size_t kPositionLatitudeOffset = 0;
inline constexpr std::size_t kPositionLongitudeOffset = 8;
inline constexpr std::size_t kPositionAltitudeOffset = 16;
inline constexpr std::size_t kPositionPitchOffset = 24;
inline constexpr std::size_t kPositionBankOffset = 28;
inline constexpr std::size_t kPositionHeadingOffset = 32;

static_assert(sizeof(PositionRecord) == kPositionRecordSize);
static_assert(offsetof(PositionRecord, latitude) == kPositionLatitudeOffset);
static_assert(offsetof(PositionRecord, longitude) == kPositionLongitudeOffset);
static_assert(offsetof(PositionRecord, altitude) == kPositionAltitudeOffset);
static_assert(offsetof(PositionRecord, pitch) == kPositionPitchOffset);
static_assert(offsetof(PositionRecord, bank) == kPositionBankOffset);
static_assert(offsetof(PositionRecord, heading) == kPositionHeadingOffset);

// Empty unless 24 bytes remain from the offset on: a 30-byte buffer can be read at offset 6 but
// not at 7.
inline std::optional<PositionTriple> LoadPositionTriple(ByteSpan bytes, std::size_t offset) {
    if (!InRange(bytes.size(), offset, kPositionTripleSize)) {
        return std::nullopt;
    }
    const std::uint8_t* p = bytes.data() + offset;
    return PositionTriple{LoadLEUnchecked<std::int64_t>(p), LoadLEUnchecked<std::int64_t>(p + 8),
                          LoadLEUnchecked<std::int64_t>(p + 16)};
}

inline bool StorePositionTriple(MutableByteSpan bytes, std::size_t offset,
                                const PositionTriple& t) {
    // Tested before the first store, so a refused call leaves the buffer as it was, with no
    // half-written triple.
    if (!InRange(bytes.size(), offset, kPositionTripleSize)) {
        return false;
    }
    std::uint8_t* p = bytes.data() + offset;
    StoreLEUnchecked(p, t.latitude);
    StoreLEUnchecked(p + 8, t.longitude);
    StoreLEUnchecked(p + 16, t.altitude);
    return true;
}

inline std::optional<PositionRecord> LoadPositionRecord(ByteSpan bytes, std::size_t offset) {
    if (!InRange(bytes.size(), offset, kPositionRecordSize)) {
        return std::nullopt;
    }
    // The offset need not be aligned, because the loads copy bytes instead of dereferencing a
    // wider pointer.
    const std::uint8_t* p = bytes.data() + offset;
    PositionRecord r{};
    r.latitude = LoadLEUnchecked<std::int64_t>(p + kPositionLatitudeOffset);
    r.longitude = LoadLEUnchecked<std::int64_t>(p + kPositionLongitudeOffset);
    r.altitude = LoadLEUnchecked<std::int64_t>(p + kPositionAltitudeOffset);
    r.pitch = LoadLEUnchecked<std::int32_t>(p + kPositionPitchOffset);
    r.bank = LoadLEUnchecked<std::int32_t>(p + kPositionBankOffset);
    r.heading = LoadLEUnchecked<std::uint32_t>(p + kPositionHeadingOffset);
    return r;
}

inline bool StorePositionRecord(MutableByteSpan bytes, std::size_t offset,
                                const PositionRecord& r) {
    if (!InRange(bytes.size(), offset, kPositionRecordSize)) {
        return false;
    }
    std::uint8_t* p = bytes.data() + offset;
    // The number of bytes stored follows from each field's type, while the load function names its
    // types itself, so a changed field type has to be changed there too.
    StoreLEUnchecked(p + kPositionLatitudeOffset, r.latitude);
    StoreLEUnchecked(p + kPositionLongitudeOffset, r.longitude);
    StoreLEUnchecked(p + kPositionAltitudeOffset, r.altitude);
    StoreLEUnchecked(p + kPositionPitchOffset, r.pitch);
    StoreLEUnchecked(p + kPositionBankOffset, r.bank);
    StoreLEUnchecked(p + kPositionHeadingOffset, r.heading);
    return true;
}

}  // namespace aerolane
