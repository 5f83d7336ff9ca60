// The flight-model file (".air"): records of u32 number, u32 data length and
// the data, one after another from the start of the file. The converter reads
// two values of record 0x0301.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/byte_order.h"

namespace aerolane::planewright {

inline constexpr std::uint32_t kAirValueRecord = 0x0301;
inline constexpr std::size_t kAirValueAOffset = 6;   // 4 bytes
inline constexpr std::size_t kAirValueBOffset = 10;  // 2 bytes, kept in the high half
inline constexpr std::uint32_t kNoAirValue = 0x80000000;

inline constexpr std::size_t kAirRecordHeaderSize = 8;

// `byteCount` (1 to 4) little-endian bytes at `dataOffset` of the data of
// the first record numbered `record`. Nullopt when the walk meets a record
// header that does not fit in the file before finding the record, or when
// the bytes lie outside that record's data or the file.
std::optional<std::uint32_t> ReadFlightModelValue(ByteSpan file, std::uint32_t record,
                                                  std::size_t dataOffset, std::size_t byteCount);

struct AirValues {
    std::uint32_t a = kNoAirValue;
    std::uint32_t b = kNoAirValue;

    friend bool operator==(const AirValues&, const AirValues&) = default;
};

// Air value A and B (times 65536) of a flight-model file; each is
// kNoAirValue when the file does not give it.
AirValues ReadAirValues(ByteSpan file);

}  // namespace aerolane::planewright
