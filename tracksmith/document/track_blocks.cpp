/*
 * Gives the smallest length each block type needs and reads the fields of a static's block.
 * ReadStaticBlock takes its size check from MinimumBlockLength, so a new field at the end needs a
 * change in both.
 */
#include "tracksmith/document/track_blocks.h"

#include "common/byte_order.h"

namespace aerolane::tracksmith {

// Counts up to the end of the last field used: a sample's flags byte at 44 makes 45.
std::size_t MinimumBlockLength(std::uint16_t type) {
    switch (type) {
        case kHeaderBlock:
            return kHeaderLengthOffset + 4;
        case kPositionBlock:
            return kPositionTripleOffset + 24;
        case kSampleBlock:
            return kSampleFlagsOffset + 1;
        case kWaitBlock:
            return kWaitOffset + 4;
        case kStaticBlock:
            return kStaticHeadingOffset + 4;
        default:
            return 4;
    }
}

std::optional<StaticFields> ReadStaticBlock(std::span<const std::uint8_t> data) {
    // Guards the unchecked loads below. Only the size is tested, not the block's type.
    if (data.size() < MinimumBlockLength(kStaticBlock)) {
        return std::nullopt;
    }
    const std::uint8_t* p = data.data();
    StaticFields fields;
    fields.density = LoadLEUnchecked<std::uint32_t>(p + kStaticDensityOffset);
    // Upper halves of the 32.32 values.
    fields.latitude = LoadLEUnchecked<std::int32_t>(p + kStaticLatitudeOffset + 4);
    fields.longitude = LoadLEUnchecked<std::int32_t>(p + kStaticLongitudeOffset + 4);
    fields.heading = LoadLEUnchecked<std::uint32_t>(p + kStaticHeadingOffset);
    return fields;
}

}  // namespace aerolane::tracksmith
