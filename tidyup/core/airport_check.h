// Decides from the start of an airport traffic file whether it holds only
// generated objects, i.e. whether removing the product may remove it.
#pragma once

#include <cstddef>
#include <span>

namespace aerolane::tidyup {

// True when the bytes hold a complete airport header whose flags have
// AF_MANUAL_OBJECTS clear. A file too short for a header is not taken for one.
bool IsGeneratedOnlyAirport(std::span<const unsigned char> firstBytes);

}  // namespace aerolane::tidyup
