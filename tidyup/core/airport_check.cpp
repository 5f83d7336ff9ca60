/*
 * Tests one flag bit of an airport header; the length check comes first, so short input yields
 * false before any read.
 */
#include "tidyup/core/airport_check.h"

#include "common/airport_header.h"

namespace aerolane::tidyup {

bool IsGeneratedOnlyAirport(std::span<const unsigned char> firstBytes) {
    if (firstBytes.size() < aerolane::kAirportHeaderSize) {
        return false;
    }
    const std::uint32_t flags = aerolane::ReadHeaderU32(firstBytes.data(), aerolane::kFlagsOffset);
    return (flags & aerolane::AF_MANUAL_OBJECTS) == 0;
}

}  // namespace aerolane::tidyup
