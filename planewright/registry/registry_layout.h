// Byte layouts of the converter's registry files in ORB\Common: the registry
// "Aircraft.REG" (header, then one record per converted aircraft), the
// station files and the area index "Areas.REG". All little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "planewright/core/converter_paths.h"

namespace aerolane::planewright {

inline constexpr const char* kRegistryPath = "ORB\\Common\\Aircraft.REG";
inline constexpr const char* kAreaIndexPath = "ORB\\Common\\Areas.REG";
inline constexpr const char* kStationFolder = "ORB\\Common\\";
inline constexpr const char* kStationFileFormat = "ORB\\Common\\%02d%04d.STA";  // class, slot

// Serials and slots of one class run from 1 to this.
inline constexpr int kMaxSerial = 255;

// Per-class counters indexed by class number.
struct RegistryHeaderImage {
    std::uint32_t count[kClassCount];
    std::uint32_t highestSlot[kClassCount];
};

inline constexpr std::size_t kRegistryHeaderSize = 120;
inline constexpr std::size_t kHeaderCountOffset = 0;
inline constexpr std::size_t kHeaderHighestSlotOffset = 60;
static_assert(sizeof(RegistryHeaderImage) == kRegistryHeaderSize);
static_assert(offsetof(RegistryHeaderImage, count) == kHeaderCountOffset);
static_assert(offsetof(RegistryHeaderImage, highestSlot) == kHeaderHighestSlotOffset);

inline constexpr std::size_t kRegistryTitleSize = 128;  // with its terminator

// One converted aircraft, the same bytes in the file and in the list.
struct ConvertedRecordImage {
    std::uint32_t classNumber;
    std::uint32_t slot;    // position in the class library, 1-255
    std::uint32_t serial;  // names the texture files, 1-255
    std::uint32_t airA;
    std::uint32_t airB;
    std::uint16_t areaCode;
    std::uint16_t flagsLow;
    std::uint8_t zero[4];
    char title[kRegistryTitleSize];
};

inline constexpr std::size_t kConvertedRecordSize = 156;
inline constexpr std::size_t kRecordClassOffset = 0;
inline constexpr std::size_t kRecordSlotOffset = 4;
inline constexpr std::size_t kRecordSerialOffset = 8;
inline constexpr std::size_t kRecordAirAOffset = 12;
inline constexpr std::size_t kRecordAirBOffset = 16;
inline constexpr std::size_t kRecordAreaCodeOffset = 20;
inline constexpr std::size_t kRecordFlagsOffset = 22;
inline constexpr std::size_t kRecordTitleOffset = 28;
static_assert(sizeof(ConvertedRecordImage) == kConvertedRecordSize);
static_assert(offsetof(ConvertedRecordImage, classNumber) == kRecordClassOffset);
static_assert(offsetof(ConvertedRecordImage, slot) == kRecordSlotOffset);
static_assert(offsetof(ConvertedRecordImage, serial) == kRecordSerialOffset);
static_assert(offsetof(ConvertedRecordImage, airA) == kRecordAirAOffset);
static_assert(offsetof(ConvertedRecordImage, airB) == kRecordAirBOffset);
static_assert(offsetof(ConvertedRecordImage, areaCode) == kRecordAreaCodeOffset);
static_assert(offsetof(ConvertedRecordImage, flagsLow) == kRecordFlagsOffset);
static_assert(offsetof(ConvertedRecordImage, title) == kRecordTitleOffset);

// Station file: 24, air value A, air value B, the record's flags widened,
// then two zero words.
struct StationFileImage {
    std::uint32_t size;
    std::uint32_t airA;
    std::uint32_t airB;
    std::uint32_t flags;
    std::uint32_t zero[2];
};

inline constexpr std::size_t kStationFileSize = 24;
static_assert(sizeof(StationFileImage) == kStationFileSize);
static_assert(offsetof(StationFileImage, airA) == 4);
static_assert(offsetof(StationFileImage, airB) == 8);
static_assert(offsetof(StationFileImage, flags) == 12);

// Area index group: class number, AreaCode, n, then n u16 slots. The index
// ends with the group 0xFFFF, 0xFFFF, 0.
struct AreaGroupImage {
    std::uint16_t classNumber;
    std::uint16_t areaCode;
    std::uint16_t slotCount;
};

inline constexpr std::size_t kAreaGroupHeaderSize = 6;
inline constexpr std::size_t kAreaSlotSize = 2;
inline constexpr std::uint16_t kAreaIndexEndMark = 0xFFFF;
static_assert(sizeof(AreaGroupImage) == kAreaGroupHeaderSize);
static_assert(offsetof(AreaGroupImage, areaCode) == 2);
static_assert(offsetof(AreaGroupImage, slotCount) == 4);

}  // namespace aerolane::planewright
