// Small hand-made airport files for the document tests: a header and records
// placed and linked as the test wants, including broken links.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/airport_header.h"
#include "common/byte_order.h"
#include "tracksmith/document/track_blocks.h"

namespace aerolane::tracksmith::testing {

// A track: one position block whose latitude integer part is `tag`, plus
// `samples` sample blocks.
inline std::vector<std::uint8_t> TrackData(std::int32_t tag, int samples = 1) {
    // The position block takes 28 bytes: 4 for type and length, then three 8-byte values.
    std::vector<std::uint8_t> data;
    AppendLE<std::uint16_t>(data, kPositionBlock);
    AppendLE<std::int16_t>(data, 28);
    // The tag goes into the upper 32 bits, so on disk its four bytes start at offset 8 of the
    // block, where TagOf reads them.
    AppendLE<std::int64_t>(data, static_cast<std::int64_t>(tag) << 32);
    AppendLE<std::int64_t>(data, 0);
    AppendLE<std::int64_t>(data, 0);
    for (int i = 0; i < samples; ++i) {
        const std::size_t start = data.size();
        AppendLE<std::uint16_t>(data, kSampleBlock);
        AppendLE<std::int16_t>(data, 48);
        // Fills the rest of the sample with its index, so samples of one track can be told apart.
        // With one sample the data is 28 + 48 = 76 bytes and the walk limit 44, so the sample at
        // 28 is still visited.
        data.resize(start + 48, static_cast<std::uint8_t>(i));
    }
    return data;
}

inline std::vector<std::uint8_t> StaticData(std::int32_t tag) {
    std::vector<std::uint8_t> data;
    AppendLE<std::uint16_t>(data, kStaticBlock);
    AppendLE<std::int16_t>(data, 44);
    AppendLE<std::uint32_t>(data, 7);
    AppendLE<std::int64_t>(data, static_cast<std::int64_t>(tag) << 32);
    // Pads to 44 bytes, just enough for ReadStaticBlock; longitude and heading read as 0.
    data.resize(44, 0);
    return data;
}

// The last three fields reach the file only when the builder writes extended records.
struct TestRecord {
    std::uint16_t classWord = 0x0001;
    std::vector<std::uint8_t> data;
    std::uint16_t areaCode = 0;
    std::int32_t cogHeight = 0;
    std::int32_t pitch = 0;
};

class FileBuilder {
public:
    // Room for the header comes first, so offsets into bytes_ are file offsets and no record can
    // have offset 0.
    explicit FileBuilder(bool extended = true) : bytes_(kAirportHeaderSize, 0) {
        // Ten letters and the closing zero.
        std::memcpy(header_.name, "Test Field", 11);
        header_.latitude = 4000000;
        header_.longitude = 123456789;
        header_.flags = extended ? AF_EXTENDED_RECORDS : 0;
        header_.channelDelay = 30;
    }

    // Changes made here show in the next Bytes(). The extended flag must be settled before the
    // first record, since AddRecord picks the record layout by it.
    AirportHeader& Header() { return header_; }
    bool Extended() const { return (header_.flags & AF_EXTENDED_RECORDS) != 0; }

    // Appends one record (next offset 0) and returns its offset.
    std::uint32_t AddRecord(const TestRecord& record) {
        const auto offset = static_cast<std::uint32_t>(bytes_.size());
        // A record's own header takes 10 bytes, or 20 when extended, so a 76-byte track adds 96
        // bytes to an extended file.
        AppendLE<std::uint32_t>(bytes_, 0);
        AppendLE<std::uint32_t>(bytes_, static_cast<std::uint32_t>(record.data.size()));
        AppendLE<std::uint16_t>(bytes_, record.classWord);
        if (Extended()) {
            AppendLE<std::uint16_t>(bytes_, record.areaCode);
            AppendLE<std::int32_t>(bytes_, record.cogHeight);
            AppendLE<std::int32_t>(bytes_, record.pitch);
        }
        bytes_.insert(bytes_.end(), record.data.begin(), record.data.end());
        return offset;
    }

    // The next offset is the record's first field, so it is stored right at the record's start.
    // The value is not checked, which lets a test build loops and links that lead nowhere.
    void SetNext(std::uint32_t record, std::uint32_t next) {
        StoreLEUnchecked<std::uint32_t>(bytes_.data() + record, next);
    }

    // Appends the records linked in order as list `list` and counts them.
    std::vector<std::uint32_t> AddList(int list, const std::vector<TestRecord>& records) {
        std::vector<std::uint32_t> offsets;
        for (const TestRecord& record : records) {
            offsets.push_back(AddRecord(record));
            if (offsets.size() > 1) {
                SetNext(offsets[offsets.size() - 2], offsets.back());
            }
        }
        // An empty list has head 0. Head and count are stored apart from the links, so a test can
        // make them disagree through Header().
        header_.listHeads[list] = offsets.empty() ? 0 : offsets.front();
        header_.counts[list] = static_cast<std::uint16_t>(records.size());
        return offsets;
    }

    std::vector<std::uint8_t>& Raw() { return bytes_; }

    // Lays the header over the reserved bytes of a copy, so edits made through Raw() to that part
    // are lost.
    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out = bytes_;
        std::memcpy(out.data(), &header_, sizeof header_);
        return out;
    }

private:
    AirportHeader header_{};
    std::vector<std::uint8_t> bytes_;
};

// Runway in the high byte, suffix in the low one: Slot(9, 1) is 0x0901.
inline constexpr std::uint16_t Slot(int runway, int suffix = 0) {
    return static_cast<std::uint16_t>((runway << 8) | suffix);
}

inline TestRecord Track(std::int32_t tag, std::uint16_t classWord = 0x0001) {
    return TestRecord{classWord, TrackData(tag)};
}
inline TestRecord Static(std::int32_t tag, std::uint16_t classWord = 0x0001) {
    return TestRecord{classWord, StaticData(tag)};
}

// Latitude tag of an object's first block (as made by TrackData/StaticData).
inline std::int32_t TagOf(std::span<const std::uint8_t> data) {
    // The latitude starts at 8 in a static and at 4 in a position block; its integer part lies 4
    // bytes further on.
    const std::size_t offset = LoadLEUnchecked<std::uint16_t>(data.data()) == kStaticBlock ? 12 : 8;
    return LoadLEUnchecked<std::int32_t>(data.data() + offset);
}

}  // namespace aerolane::tracksmith::testing
