/*
 * Finds single little-endian values in the record chain of a flight-model file. ReadAirValues runs
 * the walk of ReadFlightModelValue once per value, from the start each time, so one value can be
 * missing while the other is found.
 */
#include "planewright/discovery/flight_model.h"

namespace aerolane::planewright {

std::optional<std::uint32_t> ReadFlightModelValue(ByteSpan file, std::uint32_t record,
                                                  std::size_t dataOffset, std::size_t byteCount) {
    if (byteCount == 0 || byteCount > 4) {
        return std::nullopt;
    }
    // 64-bit positions: a huge length must not wrap back into the file.
    std::uint64_t at = 0;
    // The first test must precede the cast, which could cut a large position to a small one where
    // size_t has 32 bits.
    while (at <= file.size() &&
           InRange(file.size(), static_cast<std::size_t>(at), kAirRecordHeaderSize)) {
        const std::uint8_t* header = file.data() + at;
        const auto number = LoadLEUnchecked<std::uint32_t>(header);
        const auto length = LoadLEUnchecked<std::uint32_t>(header + 4);
        const std::uint64_t data = at + kAirRecordHeaderSize;
        if (number == record) {
            const std::uint64_t first = data + dataOffset;
            // The length field may claim more than the file holds, so both limits are checked. A
            // record of 10 data bytes gives value A (6 + 4) but not B (10 + 2).
            if (std::uint64_t{dataOffset} + byteCount > length || first + byteCount > file.size()) {
                return std::nullopt;
            }
            std::uint32_t value = 0;
            for (std::size_t i = 0; i < byteCount; ++i) {
                value |= static_cast<std::uint32_t>(file[static_cast<std::size_t>(first) + i])
                         << (8 * i);
            }
            return value;
        }
        // Even a length of 0 moves on by the 8 header bytes, so the walk always ends.
        at = data + length;
    }
    return std::nullopt;
}

AirValues ReadAirValues(ByteSpan file) {
    AirValues values;
    if (const auto a = ReadFlightModelValue(file, kAirValueRecord, kAirValueAOffset, 4)) {
        values.a = *a;
    }
    if (const auto b = ReadFlightModelValue(file, kAirValueRecord, kAirValueBOffset, 2)) {
        // The two bytes 34 12 read as 0x1234 and become 0x12340000.
        values.b = *b * 65536U;
    }
    return values;
}

}  // namespace aerolane::planewright
