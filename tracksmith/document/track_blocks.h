// The blocks an object's data is made of: a 16-bit type, then a length that
// counts the whole block (signed 16-bit at +2; for the header block unsigned
// 32-bit at +4). Field offsets count from the start of the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace aerolane::tracksmith {

inline constexpr std::uint16_t kHeaderBlock = 0x809;
inline constexpr std::uint16_t kPositionBlock = 0x807;
inline constexpr std::uint16_t kSampleBlock = 0x205;
inline constexpr std::uint16_t kWaitBlock = 0x100;
inline constexpr std::uint16_t kMarkerBlock = 0x40C;
inline constexpr std::uint16_t kStaticBlock = 0x340;

// Position triple (latitude, longitude, altitude; 64-bit, 32 fraction bits).
inline constexpr std::size_t kPositionTripleOffset = 4;
inline constexpr std::size_t kTripleLatitudeOffset = 4;
inline constexpr std::size_t kTripleLongitudeOffset = 12;
inline constexpr std::size_t kTripleAltitudeOffset = 20;
inline constexpr std::size_t kHeaderLengthOffset = 4;
inline constexpr std::size_t kSampleStepOffset = 40;
inline constexpr std::size_t kSampleFlagsOffset = 44;
inline constexpr std::uint8_t kSampleTimeStepFlag = 0x80;
inline constexpr std::size_t kWaitOffset = 4;
inline constexpr std::size_t kStaticDensityOffset = 4;
inline constexpr std::size_t kStaticLatitudeOffset = 8;
inline constexpr std::size_t kStaticLongitudeOffset = 16;
inline constexpr std::size_t kStaticHeadingOffset = 40;

// Smallest length a block of this type must have to hold the fields above
// (4 for types without fields).
std::size_t MinimumBlockLength(std::uint16_t type);

// The walks over a track's data visit a block only while its start lies
// before the data size less this reserve; the bytes from there on are kept
// but never read as blocks.
inline constexpr std::size_t kTrackDataReserve = 32;
constexpr std::size_t TrackWalkLimit(std::size_t dataSize) {
    return dataSize > kTrackDataReserve ? dataSize - kTrackDataReserve : 0;
}

// What a static's data holds in its one static block: density mask,
// integer parts of latitude and longitude, heading. None when the data is too
// short for them.
struct StaticFields {
    std::uint32_t density = 0;
    std::int32_t latitude = 0;
    std::int32_t longitude = 0;
    std::uint32_t heading = 0;
};
std::optional<StaticFields> ReadStaticBlock(std::span<const std::uint8_t> data);

}  // namespace aerolane::tracksmith
