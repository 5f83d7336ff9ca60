/*
 * Converts the registry header, aircraft records and station files between their values and
 * fixed-size little-endian images, and forms the paths and list labels that go with them. Decoding
 * first copies its input into a zero-filled image of full size, so that each field can be read at
 * its fixed offset whatever the input length. Encoding starts from a zeroed image and sets the
 * known fields. The whole-file functions repeat the record step behind the header.
 */
#include "planewright/registry/converted_record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/aircraft_class.h"

namespace aerolane::planewright {
namespace {

constexpr std::size_t kLabelTitleStart = 5;  // "XX - "

// Input beyond N bytes is ignored and missing bytes stay zero. The unchecked loads in the decoders
// rely on the full size this returns.
template <std::size_t N>
std::array<std::uint8_t, N> Padded(ByteSpan bytes) {
    std::array<std::uint8_t, N> out{};
    const std::size_t n = std::min(bytes.size(), N);
    // An empty span may have a null data pointer, which memcpy must not be given even for a length
    // of zero.
    if (n > 0) {
        std::memcpy(out.data(), bytes.data(), n);
    }
    return out;
}

}  // namespace

RegistryHeader DecodeRegistryHeader(ByteSpan bytes) {
    const auto image = Padded<kRegistryHeaderSize>(bytes);
    RegistryHeader header;
    for (std::size_t c = 0; c < kClassCount; ++c) {
        // Counts and highest slots are two separate arrays of u32, so the entry for class 2 lies 8
        // bytes into each.
        header.count[c] = LoadLEUnchecked<std::uint32_t>(image.data() + kHeaderCountOffset + 4 * c);
        header.highestSlot[c] =
            LoadLEUnchecked<std::uint32_t>(image.data() + kHeaderHighestSlotOffset + 4 * c);
    }
    return header;
}

RegistryHeaderBytes EncodeRegistryHeader(const RegistryHeader& header) {
    RegistryHeaderBytes image{};
    for (std::size_t c = 0; c < kClassCount; ++c) {
        StoreLEUnchecked(image.data() + kHeaderCountOffset + 4 * c, header.count[c]);
        StoreLEUnchecked(image.data() + kHeaderHighestSlotOffset + 4 * c, header.highestSlot[c]);
    }
    return image;
}

ConvertedRecord DecodeConvertedRecord(ByteSpan bytes) {
    const auto image = Padded<kConvertedRecordSize>(bytes);
    const std::uint8_t* p = image.data();
    ConvertedRecord record;
    record.classNumber = LoadLEUnchecked<std::uint32_t>(p + kRecordClassOffset);
    record.slot = LoadLEUnchecked<std::uint32_t>(p + kRecordSlotOffset);
    record.serial = LoadLEUnchecked<std::uint32_t>(p + kRecordSerialOffset);
    record.airA = LoadLEUnchecked<std::uint32_t>(p + kRecordAirAOffset);
    record.airB = LoadLEUnchecked<std::uint32_t>(p + kRecordAirBOffset);
    record.areaCode = LoadLEUnchecked<std::uint16_t>(p + kRecordAreaCodeOffset);
    record.flagsLow = LoadLEUnchecked<std::uint16_t>(p + kRecordFlagsOffset);
    const char* title = reinterpret_cast<const char*>(p + kRecordTitleOffset);  // NOLINT
    // The length limit keeps the scan inside the title field when no terminator is found.
    record.title.assign(title, strnlen(title, kTitleMaxLength));
    return record;
}

ConvertedRecordBytes EncodeConvertedRecord(const ConvertedRecord& record) {
    ConvertedRecordBytes image{};
    std::uint8_t* p = image.data();
    StoreLEUnchecked(p + kRecordClassOffset, record.classNumber);
    StoreLEUnchecked(p + kRecordSlotOffset, record.slot);
    StoreLEUnchecked(p + kRecordSerialOffset, record.serial);
    StoreLEUnchecked(p + kRecordAirAOffset, record.airA);
    StoreLEUnchecked(p + kRecordAirBOffset, record.airB);
    StoreLEUnchecked(p + kRecordAreaCodeOffset, record.areaCode);
    StoreLEUnchecked(p + kRecordFlagsOffset, record.flagsLow);
    // The rest of the field stays zero, so the title keeps its terminator.
    const std::size_t n = std::min(record.title.size(), kTitleMaxLength);
    std::copy_n(record.title.begin(), n, p + kRecordTitleOffset);
    return image;
}

std::vector<ConvertedRecord> DecodeConvertedRecords(ByteSpan registryFile) {
    std::vector<ConvertedRecord> records;
    // A file with nothing after the header, or cut off within it, has no records.
    if (registryFile.size() <= kRegistryHeaderSize) {
        return records;
    }
    for (std::size_t offset = kRegistryHeaderSize; offset < registryFile.size();
         offset += kConvertedRecordSize) {
        // With the 120-byte header and 156-byte records, a file of 300 bytes gives a full record
        // at 120 and a second one from the last 24 bytes at 276.
        const std::size_t n = std::min(kConvertedRecordSize, registryFile.size() - offset);
        records.push_back(DecodeConvertedRecord(registryFile.subspan(offset, n)));
    }
    return records;
}

std::vector<std::uint8_t> EncodeRegistryFile(const RegistryHeader& header,
                                             const std::vector<ConvertedRecord>& records) {
    std::vector<std::uint8_t> out;
    out.reserve(kRegistryHeaderSize + records.size() * kConvertedRecordSize);
    const RegistryHeaderBytes head = EncodeRegistryHeader(header);
    out.insert(out.end(), head.begin(), head.end());
    for (const ConvertedRecord& record : records) {
        const ConvertedRecordBytes bytes = EncodeConvertedRecord(record);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// Class and slot are not stored in the image; only the file's path carries them, so a record whose
// slot changes needs its station file written again.
StationFileBytes EncodeStationFile(const ConvertedRecord& record) {
    StationFileBytes image{};
    StoreLEUnchecked(image.data() + offsetof(StationFileImage, size),
                     static_cast<std::uint32_t>(kStationFileSize));
    StoreLEUnchecked(image.data() + offsetof(StationFileImage, airA), record.airA);
    StoreLEUnchecked(image.data() + offsetof(StationFileImage, airB), record.airB);
    // The stored field is 32 bits wide but the record keeps just the low 16, so the upper half is
    // written as zero.
    StoreLEUnchecked(image.data() + offsetof(StationFileImage, flags),
                     static_cast<std::uint32_t>(record.flagsLow));
    return image;
}

// Class 3 with slot 12 gives the name 030012.STA. Oversized numbers from a damaged record make the
// name longer, and snprintf never writes past the buffer.
std::string StationFilePath(std::uint32_t classNumber, std::uint32_t slot) {
    char path[64];
    std::snprintf(path, sizeof path, kStationFileFormat, classNumber, slot);
    return path;
}

// Slot and serial start out equal but part later: the registry's shifts renumber slots and leave
// serials alone.
ConvertedRecord MakeConvertedRecord(const AircraftRecord& aircraft, int classNumber, int id,
                                    AreaCode areaCode) {
    ConvertedRecord record;
    record.classNumber = static_cast<std::uint32_t>(classNumber);
    record.slot = static_cast<std::uint32_t>(id);
    record.serial = static_cast<std::uint32_t>(id);
    record.airA = aircraft.airA;
    record.airB = aircraft.airB;
    record.areaCode = areaCode;
    // Flags above bit 15 are dropped: 0x12345 becomes 0x2345.
    record.flagsLow = static_cast<std::uint16_t>(aircraft.flags & 0xFFFFU);
    // Cut to what the file can hold, so the title in memory matches the one read back after a
    // save.
    record.title = aircraft.title.substr(0, kTitleMaxLength);
    return record;
}

std::string ConvertedLabel(const ConvertedRecord& record) {
    const bool known =
        IsAircraftClass(static_cast<int>(std::min<std::uint32_t>(record.classNumber, 99)));
    const std::string_view abbreviation =
        known ? AircraftClassAbbreviation(static_cast<int>(record.classNumber)) : "??";
    std::string label(abbreviation);
    label += " - ";
    label += record.title;
    return label;
}

// The result points into the caller's label and is valid only as long as that text is. \"XX -
// Baron\" gives \"Baron\"; a label of five characters or fewer gives an empty view.
std::string_view LabelTitle(std::string_view label) {
    return label.size() > kLabelTitleStart ? label.substr(kLabelTitleStart) : std::string_view{};
}

}  // namespace aerolane::planewright
