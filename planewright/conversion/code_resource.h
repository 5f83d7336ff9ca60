// The rule for "AAF5" models whose code lies in raw-data resource 1: header
// size (12), code length, one unread word, then the code. The span checked
// and the trim of trailing zero bytes follow the resource, not the
// descriptor, when the two disagree.
#pragma once

#include <cstdint>

namespace aerolane::planewright {

inline constexpr std::uint32_t kResourceHeaderSize = 12;

// The resource's bytes from its start that must be readable.
std::uint64_t ResourceSpan(std::uint32_t descriptorLength, std::uint32_t resourceSize,
                           std::uint32_t lengthField);

}  // namespace aerolane::planewright
