// The 280-byte header at the start of every airport traffic file (".st").
// Shared by the editor's reader and writer and the uninstall helper.
#pragma once

#include <cstddef>
#include <cstdint>

namespace aerolane {

inline constexpr std::size_t kAirportHeaderSize = 280;
inline constexpr int kRunwaySlotCount = 16;
inline constexpr int kListCount = 32;
inline constexpr std::size_t kAirportNameSize = 32;

// Header flags (32-bit word at kFlagsOffset).
inline constexpr std::uint32_t AF_MANUAL_OBJECTS = 0x1;
inline constexpr std::uint32_t AF_GENERATED_OBJECTS = 0x2;
inline constexpr std::uint32_t AF_EXTENDED_RECORDS = 0x4;
inline constexpr std::uint32_t AF_SPECIAL_IDS = 0x8;

// Runway byte (high byte of a slot entry) of the ground/static slot.
inline constexpr std::uint8_t kGroundSlotRunway = 255;

// Byte image of the header, little-endian on disk and in memory. The list
// heads hold file offsets only while a file is read or written; in memory the
// document keeps its own object pointers.
struct AirportHeader {
    char name[kAirportNameSize];
    std::int32_t latitude;
    std::int32_t longitude;
    std::uint16_t runwaySlots[kRunwaySlotCount];
    std::uint16_t counts[kListCount];
    std::uint32_t listHeads[kListCount];
    std::uint32_t flags;
    std::uint32_t channelDelay;
    std::uint8_t reserved[8];
};

inline constexpr std::size_t kNameOffset = 0;
inline constexpr std::size_t kLatitudeOffset = 32;
inline constexpr std::size_t kLongitudeOffset = 36;
inline constexpr std::size_t kRunwaySlotsOffset = 40;
inline constexpr std::size_t kCountsOffset = 72;
inline constexpr std::size_t kListHeadsOffset = 136;
inline constexpr std::size_t kFlagsOffset = 264;
inline constexpr std::size_t kChannelDelayOffset = 268;
inline constexpr std::size_t kReservedOffset = 272;

static_assert(sizeof(AirportHeader) == kAirportHeaderSize);
static_assert(offsetof(AirportHeader, name) == kNameOffset);
static_assert(offsetof(AirportHeader, latitude) == kLatitudeOffset);
static_assert(offsetof(AirportHeader, longitude) == kLongitudeOffset);
static_assert(offsetof(AirportHeader, runwaySlots) == kRunwaySlotsOffset);
static_assert(offsetof(AirportHeader, counts) == kCountsOffset);
static_assert(offsetof(AirportHeader, listHeads) == kListHeadsOffset);
static_assert(offsetof(AirportHeader, flags) == kFlagsOffset);
static_assert(offsetof(AirportHeader, channelDelay) == kChannelDelayOffset);
static_assert(offsetof(AirportHeader, reserved) == kReservedOffset);

// Reads a little-endian u32 from a header image (the uninstall helper reads
// only the flags of the first 280 bytes).
inline std::uint32_t ReadHeaderU32(const unsigned char* header, std::size_t offset) {
    return static_cast<std::uint32_t>(header[offset]) |
           (static_cast<std::uint32_t>(header[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(header[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(header[offset + 3]) << 24);
}

}  // namespace aerolane
