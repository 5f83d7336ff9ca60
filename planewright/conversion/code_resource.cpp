/*
 * Works out how many bytes of a code resource must be readable, summing in 64 bits so that a
 * length field near 4 GiB cannot wrap.
 */
#include "planewright/conversion/code_resource.h"

#include <algorithm>

namespace aerolane::planewright {

std::uint64_t ResourceSpan(std::uint32_t descriptorLength, std::uint32_t resourceSize,
                           std::uint32_t lengthField) {
    const std::uint64_t fromField = std::uint64_t{lengthField} + kResourceHeaderSize;
    if (std::uint64_t{descriptorLength} + kResourceHeaderSize <= resourceSize) {
        return std::max<std::uint64_t>(resourceSize, fromField);
    }
    return fromField;
}

}  // namespace aerolane::planewright
