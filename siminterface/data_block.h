// The data block (module 2): byte offsets of the fields the modules use.
// Pointer-free, so portable code may read the block through a byte span.
#pragma once

#include <cstddef>

#include "common/position.h"

namespace aerolane::sim::data {

inline constexpr std::size_t kGroundElevation = 0x0020;    // i32, 1/256 m
inline constexpr std::size_t kWindowHigh = 0x0238;         // u8
inline constexpr std::size_t kWindowLow = 0x0239;          // u8
inline constexpr std::size_t kMaskIndexC = 0x0248;         // u16
inline constexpr std::size_t kPaused = 0x0264;             // u16, not 0 = frame/timer work skipped
inline constexpr std::size_t kSkipThreads = 0x0270;        // u8
inline constexpr std::size_t kFrameTime = 0x02AA;          // u16
inline constexpr std::size_t kUserSpeed = 0x02B8;          // i32 (u16 reset on placement)
inline constexpr std::size_t kUserGroundState = 0x0365;    // u8
inline constexpr std::size_t kUserOnGround = 0x0366;       // u8
inline constexpr std::size_t kUserPosition = 0x0560;       // PositionRecord, 36 bytes
inline constexpr std::size_t kUserLatitudeInt = 0x0564;    // i32, integer part of latitude
inline constexpr std::size_t kUserLongitudeInt = 0x056C;   // i32, integer part of longitude
inline constexpr std::size_t kUserAltitude = 0x0570;       // i64, 32.32 metres
inline constexpr std::size_t kUserAltitudeInt = 0x0574;    // i32, integer part of altitude
inline constexpr std::size_t kUserHeading = 0x0580;        // u32
inline constexpr std::size_t kUserHeading16 = 0x0582;      // u16, high word of the heading
inline constexpr std::size_t kViewpointPosition = 0x05B0;  // PositionRecord, 36 bytes
inline constexpr std::size_t kRelocating = 0x05DC;         // u16
inline constexpr std::size_t kRegionCode = 0x0832;         // u16 (written as a byte)
inline constexpr std::size_t kMaskIndexB = 0x0B60;         // u16
inline constexpr std::size_t kRate = 0x0C1A;               // u16
inline constexpr std::size_t kMaskIndexA = 0x1172;         // u16
inline constexpr std::size_t kLights = 0x1176;             // u16
inline constexpr std::size_t kComposedD = 0x1180;          // u16
inline constexpr std::size_t kComposedC = 0x1184;          // u16
inline constexpr std::size_t kComposedB = 0x1188;          // u16
inline constexpr std::size_t kComposedA = 0x118C;          // u16
inline constexpr std::size_t kMaskIndexD = 0x1190;         // u16
inline constexpr std::size_t kHostObject = 0x11E0;         // host object, kHostObjectSize bytes
inline constexpr std::size_t kHostObjectNamed = 0x11E0 + 8;  // u32, 0 = no name to report
inline constexpr std::size_t kHostObjectSize = 16;
inline constexpr std::size_t kUserPlaced = 0x11F0;  // u32

// Host variable ids reach any 24-bit offset, so the block's extent is the
// simulator's to know; modules take it as the whole 24-bit range, and the
// stand-in host allocates that much.
inline constexpr std::size_t kDataBlockSize = 0x01000000;

static_assert(kUserLatitudeInt == kUserPosition + kPositionLatitudeOffset + 4);
static_assert(kUserLongitudeInt == kUserPosition + kPositionLongitudeOffset + 4);
static_assert(kUserAltitude == kUserPosition + kPositionAltitudeOffset);
static_assert(kUserAltitudeInt == kUserAltitude + 4);
static_assert(kUserHeading == kUserPosition + kPositionHeadingOffset);
static_assert(kUserHeading16 == kUserHeading + 2);
static_assert(kHostObject + kHostObjectSize <= kUserPlaced);
static_assert(kUserPlaced + 4 <= kDataBlockSize);

}  // namespace aerolane::sim::data
