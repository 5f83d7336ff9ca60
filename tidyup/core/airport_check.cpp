#include "tidyup/core/airport_check.h"

#include "common/airport_header.h"

namespace tidyup {

bool IsGeneratedOnlyAirport(std::span<const unsigned char> first_bytes) {
    if (first_bytes.size() < aerolane::kAirportHeaderSize) {
        return false;
    }
    const std::uint32_t flags = aerolane::ReadHeaderU32(first_bytes.data(), aerolane::kFlagsOffset);
    return (flags & aerolane::AF_MANUAL_OBJECTS) == 0;
}

}  // namespace tidyup
