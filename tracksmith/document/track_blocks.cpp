#include "tracksmith/document/track_blocks.h"

#include "common/byte_order.h"

namespace aerolane::tracksmith {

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

bool BlockWalker::Next(Block& block) {
    if (error_ != BlockError::kNone || position_ >= limit_) {
        return false;
    }
    const std::size_t left = data_.size() - position_;
    const std::uint8_t* p = data_.data() + position_;
    if (left < 4) {
        error_ = BlockError::kTruncated;
        return false;
    }
    const auto type = LoadLEUnchecked<std::uint16_t>(p);
    std::size_t length = 0;
    if (type == kHeaderBlock) {
        if (left < kHeaderLengthOffset + 4) {
            error_ = BlockError::kTruncated;
            return false;
        }
        length = LoadLEUnchecked<std::uint32_t>(p + kHeaderLengthOffset);
    } else {
        const auto signedLength = LoadLEUnchecked<std::int16_t>(p + 2);
        length = signedLength < 0 ? 0 : static_cast<std::size_t>(signedLength);
    }
    if (length < MinimumBlockLength(type)) {
        error_ = BlockError::kTooShort;
        return false;
    }
    if (length > left) {
        error_ = BlockError::kPastEnd;
        return false;
    }
    block.type = type;
    block.offset = position_;
    block.length = length;
    block.bytes = data_.subspan(position_, length);
    position_ += length;
    return true;
}

std::optional<StaticFields> ReadStaticBlock(std::span<const std::uint8_t> data) {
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

BlockError CheckBlocks(std::span<const std::uint8_t> data) {
    return CheckBlocks(data, data.size());
}

BlockError CheckBlocks(std::span<const std::uint8_t> data, std::size_t limit) {
    BlockWalker walker(data, limit);
    Block block;
    while (walker.Next(block)) {
    }
    return walker.Error();
}

}  // namespace aerolane::tracksmith
