// The registry's values and their byte images: the per-class header, the
// converted-aircraft record, the station file and the list label.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/area_code.h"
#include "common/byte_order.h"
#include "planewright/core/aircraft_record.h"
#include "planewright/registry/registry_layout.h"

namespace aerolane::planewright {

struct RegistryHeader {
    std::array<std::uint32_t, kClassCount> count{};        // converted and still present
    std::array<std::uint32_t, kClassCount> highestSlot{};  // never lowered

    friend bool operator==(const RegistryHeader&, const RegistryHeader&) = default;
};

struct ConvertedRecord {
    std::uint32_t classNumber = 0;
    std::uint32_t slot = 0;
    std::uint32_t serial = 0;
    std::uint32_t airA = 0;
    std::uint32_t airB = 0;
    AreaCode areaCode = kNoAreaCode;
    std::uint16_t flagsLow = 0;
    std::string title;  // at most kTitleMaxLength characters

    friend bool operator==(const ConvertedRecord&, const ConvertedRecord&) = default;
};

using RegistryHeaderBytes = std::array<std::uint8_t, kRegistryHeaderSize>;
using ConvertedRecordBytes = std::array<std::uint8_t, kConvertedRecordSize>;
using StationFileBytes = std::array<std::uint8_t, kStationFileSize>;

// The header from the first bytes of a registry file. Bytes the file lacks
// read as zero, as a read into the cleared header leaves them.
RegistryHeader DecodeRegistryHeader(ByteSpan bytes);
RegistryHeaderBytes EncodeRegistryHeader(const RegistryHeader& header);

// A record from up to 156 bytes; a shorter input is a short last record,
// taken with its missing bytes as zero. A title without terminator in its
// 128 bytes is cut to 127 characters.
ConvertedRecord DecodeConvertedRecord(ByteSpan bytes);
ConvertedRecordBytes EncodeConvertedRecord(const ConvertedRecord& record);

// Every record after the header, in file order (a short tail counts as one).
std::vector<ConvertedRecord> DecodeConvertedRecords(ByteSpan registryFile);
std::vector<std::uint8_t> EncodeRegistryFile(const RegistryHeader& header,
                                             const std::vector<ConvertedRecord>& records);

StationFileBytes EncodeStationFile(const ConvertedRecord& record);
// "ORB\Common\" + class (2 digits) + slot (4 digits) + ".STA".
std::string StationFilePath(std::uint32_t classNumber, std::uint32_t slot);

// The record a conversion into class `classNumber` under `id` (slot and
// serial alike) leaves for `aircraft`.
ConvertedRecord MakeConvertedRecord(const AircraftRecord& aircraft, int classNumber, int id,
                                    AreaCode areaCode);

// "%s - %s": class abbreviation, title. Class numbers outside 0-14 (only a
// damaged file has them) show "??", so the title still starts at character 5.
std::string ConvertedLabel(const ConvertedRecord& record);
// The title part of a converted list label: everything after its first five
// characters.
std::string_view LabelTitle(std::string_view label);

}  // namespace aerolane::planewright
