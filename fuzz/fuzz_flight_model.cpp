// Walks arbitrary flight-model (".air") files. The first 6 input bytes choose
// the record number (u32), data offset and byte count of one more read on the
// rest. Any value found must be the bytes a plain walk finds there.
#include <cstdint>
#include <optional>

#include "fuzz/require.h"
#include "planewright/discovery/flight_model.h"

namespace {

using aerolane::fuzz::Require;
using namespace aerolane;

// The same walk, the slow and obvious way.
std::optional<std::uint32_t> Reference(ByteSpan file, std::uint32_t record, std::size_t offset,
                                       std::size_t count) {
    std::uint64_t at = 0;
    while (at + 8 <= file.size()) {
        const std::uint32_t number = *LoadLE<std::uint32_t>(file, static_cast<std::size_t>(at));
        const std::uint32_t length = *LoadLE<std::uint32_t>(file, static_cast<std::size_t>(at) + 4);
        if (number == record) {
            if (count == 0 || count > 4 || offset + count > length ||
                at + 8 + offset + count > file.size()) {
                return std::nullopt;
            }
            std::uint32_t value = 0;
            for (std::size_t i = 0; i < count; ++i) {
                value |= std::uint32_t{file[static_cast<std::size_t>(at + 8 + offset + i)]}
                         << (8 * i);
            }
            return value;
        }
        at += 8 + std::uint64_t{length};
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteSpan bytes(data, size);
    const planewright::AirValues values = planewright::ReadAirValues(bytes);
    const auto a = Reference(bytes, planewright::kAirValueRecord, 6, 4);
    const auto b = Reference(bytes, planewright::kAirValueRecord, 10, 2);
    Require(values.a == a.value_or(planewright::kNoAirValue));
    Require(values.b == (b ? *b * 65536U : planewright::kNoAirValue));
    if (size >= 6) {
        const auto record = *LoadLE<std::uint32_t>(bytes, 0);
        const std::size_t offset = data[4];
        const std::size_t count = data[5] % 6;
        const ByteSpan rest = bytes.subspan(6);
        Require(planewright::ReadFlightModelValue(rest, record, offset, count) ==
                Reference(rest, record, offset, count));
    }
    return 0;
}
