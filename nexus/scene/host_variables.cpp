/*
 * Splits a variable id into width and offset, then loads or stores the little-endian field it
 * names in the data block.
 */
#include "nexus/scene/host_variables.h"

namespace aerolane::nexus {

std::uint32_t ReadHostVariable(aerolane::ByteSpan dataBlock, std::uint32_t id) {
    const std::size_t offset = HostVariableOffset(id);
    switch (HostVariableWidth(id)) {
        case kHostVariableWidth16:
            // The caller cannot tell a field outside the block from a stored 0.
            return aerolane::LoadLE<std::uint16_t>(dataBlock, offset).value_or(0);
        case kHostVariableWidth32:
            return aerolane::LoadLE<std::uint32_t>(dataBlock, offset).value_or(0);
        default:
            return 0;
    }
}

void WriteHostVariable(aerolane::MutableByteSpan dataBlock, std::uint32_t id, std::uint32_t value) {
    const std::size_t offset = HostVariableOffset(id);
    switch (HostVariableWidth(id)) {
        case kHostVariableWidth16:
            // The cast makes this a two-byte store: 0x12345678 writes 0x5678 and leaves the bytes
            // after it alone.
            aerolane::StoreLE(dataBlock, offset, static_cast<std::uint16_t>(value));
            break;
        case kHostVariableWidth32:
            aerolane::StoreLE(dataBlock, offset, value);
            break;
        default:
            break;
    }
}

}  // namespace aerolane::nexus
