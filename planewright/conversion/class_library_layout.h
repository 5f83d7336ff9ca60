// The class library file: a 128-byte header, an index of 256 entries of 20
// bytes, then the objects, each appended at the end. Little-endian. Offsets in
// the index count from the end of the header, so the first object of a new
// library stands at 5120.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/byte_order.h"

namespace aerolane::planewright {

inline constexpr std::size_t kLibraryHeaderSize = 128;
inline constexpr std::size_t kIndexEntrySize = 20;
inline constexpr std::size_t kIndexEntryCount = 256;
inline constexpr std::size_t kIndexSize = kIndexEntrySize * kIndexEntryCount;
inline constexpr std::size_t kIndexOffset = kLibraryHeaderSize;
inline constexpr std::size_t kObjectsOffset = kIndexOffset + kIndexSize;
// What an empty library holds: header and a zero index.
inline constexpr std::size_t kEmptyLibrarySize = kObjectsOffset;
static_assert(kIndexSize == 5120 && kEmptyLibrarySize == 5248);

// Header: the fixed opening, the u16 128 at 62 and the library's name twice
// with its class number; every other byte 0.
inline constexpr std::array<std::uint8_t, 16> kHeaderOpening{
    0x01, 0x00, 0x00, 0x00, 0xA0, 0x00, 0x00, 0x00, 0x60, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00};
inline constexpr std::size_t kHeaderWord62 = 62;
inline constexpr std::uint16_t kHeaderWord62Value = 128;
inline constexpr std::size_t kHeaderName1 = 86;
inline constexpr std::size_t kHeaderClass1 = 92;
inline constexpr std::size_t kHeaderName2 = 94;
inline constexpr std::size_t kHeaderClass2 = 100;
inline constexpr std::array<std::uint8_t, 6> kLibraryTag{'V', 'E', 'X', 'O', 'T', 'r'};
static_assert(kHeaderName1 + kLibraryTag.size() == kHeaderClass1);
static_assert(kHeaderName2 + kLibraryTag.size() == kHeaderClass2);
static_assert(kHeaderClass2 + 2 <= kLibraryHeaderSize);

// Object ID: tag, u16 class, u16 0, u16 0, u16 slot, u16 0.
inline constexpr std::size_t kObjectIdSize = 16;
inline constexpr std::size_t kIdClass = 6;
inline constexpr std::size_t kIdSlot = 12;
static_assert(kIdClass == kLibraryTag.size() && kIdSlot + 4 == kObjectIdSize);
using ObjectId = std::array<std::uint8_t, kObjectIdSize>;

// Index entry: u32 offset from the end of the header (0 ends the list), ID.
inline constexpr std::size_t kEntryOffset = 0;
inline constexpr std::size_t kEntryId = 4;
static_assert(kEntryId + kObjectIdSize == kIndexEntrySize);

// Object header: ID, 0x64, u32 code offset (45 + title), u32 code size
// (56 + body), u32 0, u32 64, u32 2, u32 0, u32 air value A; then the title,
// the 56-byte prologue and the body.
inline constexpr std::size_t kObjectMarker = 16;
inline constexpr std::uint8_t kObjectMarkerValue = 0x64;
inline constexpr std::size_t kObjectCodeOffset = 17;
inline constexpr std::size_t kObjectCodeSize = 21;
inline constexpr std::size_t kObjectWord25 = 25;
inline constexpr std::size_t kObjectWord29 = 29;
inline constexpr std::size_t kObjectWord33 = 33;
inline constexpr std::size_t kObjectWord37 = 37;
inline constexpr std::size_t kObjectAirA = 41;
inline constexpr std::size_t kObjectHeaderSize = 41;  // without air value A
inline constexpr std::size_t kObjectTitle = 45;
inline constexpr std::array<std::uint32_t, 4> kObjectWords{0, 64, 2, 0};  // at 25, 29, 33, 37
inline constexpr std::size_t kCodePrologueSize = 56;
static_assert(kObjectMarker == kObjectIdSize && kObjectCodeOffset == kObjectMarker + 1);
static_assert(kObjectCodeSize == kObjectCodeOffset + 4 && kObjectWord25 == kObjectCodeSize + 4);
static_assert(kObjectWord37 + 4 == kObjectHeaderSize && kObjectAirA == kObjectHeaderSize);
static_assert(kObjectTitle == kObjectAirA + 4);

using LibraryHeader = std::array<std::uint8_t, kLibraryHeaderSize>;
using ObjectHeader = std::array<std::uint8_t, kObjectHeaderSize>;

constexpr LibraryHeader MakeLibraryHeader(std::uint16_t classNumber) {
    LibraryHeader header{};
    for (std::size_t i = 0; i < kHeaderOpening.size(); ++i) {
        header[i] = kHeaderOpening[i];
    }
    StoreLEUnchecked<std::uint16_t>(header.data() + kHeaderWord62, kHeaderWord62Value);
    for (std::size_t i = 0; i < kLibraryTag.size(); ++i) {
        header[kHeaderName1 + i] = kLibraryTag[i];
        header[kHeaderName2 + i] = kLibraryTag[i];
    }
    StoreLEUnchecked<std::uint16_t>(header.data() + kHeaderClass1, classNumber);
    StoreLEUnchecked<std::uint16_t>(header.data() + kHeaderClass2, classNumber);
    return header;
}

constexpr ObjectId MakeObjectId(std::uint16_t classNumber, std::uint16_t slot) {
    ObjectId id{};
    for (std::size_t i = 0; i < kLibraryTag.size(); ++i) {
        id[i] = kLibraryTag[i];
    }
    StoreLEUnchecked<std::uint16_t>(id.data() + kIdClass, classNumber);
    StoreLEUnchecked<std::uint16_t>(id.data() + kIdSlot, slot);
    return id;
}

constexpr ObjectHeader MakeObjectHeader(const ObjectId& id, std::uint32_t titleLength,
                                        std::uint32_t bodyLength) {
    ObjectHeader header{};
    for (std::size_t i = 0; i < id.size(); ++i) {
        header[i] = id[i];
    }
    header[kObjectMarker] = kObjectMarkerValue;
    StoreLEUnchecked<std::uint32_t>(header.data() + kObjectCodeOffset,
                                    static_cast<std::uint32_t>(kObjectTitle) + titleLength);
    StoreLEUnchecked<std::uint32_t>(header.data() + kObjectCodeSize,
                                    static_cast<std::uint32_t>(kCodePrologueSize) + bodyLength);
    StoreLEUnchecked<std::uint32_t>(header.data() + kObjectWord25, kObjectWords[0]);
    StoreLEUnchecked<std::uint32_t>(header.data() + kObjectWord29, kObjectWords[1]);
    StoreLEUnchecked<std::uint32_t>(header.data() + kObjectWord33, kObjectWords[2]);
    StoreLEUnchecked<std::uint32_t>(header.data() + kObjectWord37, kObjectWords[3]);
    return header;
}

}  // namespace aerolane::planewright
