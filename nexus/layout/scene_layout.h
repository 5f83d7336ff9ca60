// The records the hub shares with clients and the host for scene objects:
// the client's object block, the object entry and the mover (both in host
// record lists). Client memory is addressed by 32-bit values, as the
// module's own target holds them; ClientMemory maps them to bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/position.h"

namespace aerolane::nexus {

// A 32-bit address in the client's (and the simulator's) memory; 0 = none.
using Address = std::uint32_t;

// ---------------------------------------------------------------------------
// Object block, in client memory; the hub keeps its address and writes into it.

#pragma pack(push, 4)
struct ObjectBlock {
    Address farModel;            // offset from the block's start, or an address (0x0002)
    Address nearModel;           // same form
    std::uint32_t visibleRange;  // drawn only below this viewpoint distance
    std::uint16_t nearRange;     // distances up to this draw nearModel
    std::uint16_t objectFlags;
    Address motion;  // motion program, same form; 0 = does not move
    aerolane::PositionRecord position;
    // Variables follow: 16-bit i at byte 56 + 2i, 32-bit i at byte 56 + 4i.
};
#pragma pack(pop)

inline constexpr std::size_t kObjectBlockSize = 56;
inline constexpr std::size_t kObjectVariablesOffset = 56;
static_assert(sizeof(ObjectBlock) == kObjectBlockSize);
static_assert(offsetof(ObjectBlock, farModel) == 0);
static_assert(offsetof(ObjectBlock, nearModel) == 4);
static_assert(offsetof(ObjectBlock, visibleRange) == 8);
static_assert(offsetof(ObjectBlock, nearRange) == 12);
static_assert(offsetof(ObjectBlock, objectFlags) == 14);
static_assert(offsetof(ObjectBlock, motion) == 16);
static_assert(offsetof(ObjectBlock, position) == 20);
static_assert(offsetof(ObjectBlock, position) + aerolane::kPositionHeadingOffset == 52);

namespace object_flags {
inline constexpr std::uint16_t kMotionGlobalMemory = 0x0001;  // hub frees `motion` at release
inline constexpr std::uint16_t kHoldsAddresses = 0x0002;      // reference fields are addresses
inline constexpr std::uint16_t kCollisionClass1 = 0x0008;
inline constexpr std::uint16_t kCollisionClass2 = 0x0010;
inline constexpr std::uint16_t kDrawnFar = 0x0020;
inline constexpr std::uint16_t kDrawnNear = 0x0040;
inline constexpr std::uint16_t kStoreLight = 0x0080;       // light value into 16-bit variable 42
inline constexpr std::uint16_t kScaledVariables = 0x0100;  // 36, 44 stored / 4; 37 / 2
inline constexpr std::uint16_t kMarkedForRemoval = 0x8000;
}  // namespace object_flags

inline constexpr std::uint32_t kLightVariable = 42;

// ---------------------------------------------------------------------------
// Object entry, 12 bytes, in the hub's object list (a host record list).

struct ObjectEntry {
    Address object;
    Address modelDrawnLast;
    std::uint32_t entryFlags;
};
inline constexpr std::size_t kObjectEntrySize = 12;
static_assert(sizeof(ObjectEntry) == kObjectEntrySize);
static_assert(offsetof(ObjectEntry, entryFlags) == 8);

inline constexpr std::uint32_t kEntryHidden = 0x0400;

// ---------------------------------------------------------------------------
// Mover, 136 bytes, one per moving object, in the hub's mover list.

#pragma pack(push, 4)
struct Mover {
    Address object;  // the object block
    Address ip;      // next motion instruction
    std::uint32_t moverFlags;
    std::int32_t start;     // clock at the segment's start; between segments the overdue time
    std::int32_t duration;  // of the current segment, ramp or remaining wait
    aerolane::PositionRecord current;  // at the segment's start
    aerolane::PositionRecord target;   // the segment's end (follow, attach: offsets)
    aerolane::PositionRecord base;     // reference for 0x0205 and 0x0807
    std::int32_t speed;                // a segment's speed; a ramp's start value
    std::uint32_t segmentFlags;        // a ramp's end - start
};
#pragma pack(pop)

inline constexpr std::size_t kMoverSize = 136;
static_assert(sizeof(Mover) == kMoverSize);
static_assert(offsetof(Mover, ip) == 4);
static_assert(offsetof(Mover, moverFlags) == 8);
static_assert(offsetof(Mover, start) == 12);
static_assert(offsetof(Mover, duration) == 16);
static_assert(offsetof(Mover, current) == 20);
static_assert(offsetof(Mover, target) == 56);
static_assert(offsetof(Mover, base) == 92);
static_assert(offsetof(Mover, speed) == 128);
static_assert(offsetof(Mover, segmentFlags) == 132);

namespace mover_flags {
inline constexpr std::uint32_t kSuspended = 0x0002;
inline constexpr std::uint32_t kMoving = 0x0004;
inline constexpr std::uint32_t kFollow = 0x0008;
inline constexpr std::uint32_t kAttached = 0x0010;
inline constexpr std::uint32_t kPitchChange = 0x0020;
inline constexpr std::uint32_t kBankChange = 0x0040;
inline constexpr std::uint32_t kHeadingChange = 0x0080;
inline constexpr std::uint32_t kRampRunning = 0x0100;
inline constexpr std::uint32_t kWaiting = 0x0200;
}  // namespace mover_flags

namespace segment_flags {
inline constexpr std::uint32_t kTurnWithUser = 0x02;
inline constexpr std::uint32_t kAltitudeAboveGround = 0x04;
inline constexpr std::uint32_t kAltitudeAbsolute = 0x08;
inline constexpr std::uint32_t kPitchAbsolute = 0x10;
inline constexpr std::uint32_t kBankAbsolute = 0x20;
inline constexpr std::uint32_t kKeepHeading = 0x40;
inline constexpr std::uint32_t kSpeedIsDuration = 0x80;
}  // namespace segment_flags

// Motion clock units per wait or ramp count, and the longest sub-step.
inline constexpr std::int32_t kClockUnitsPerCount = 128;
inline constexpr std::int32_t kLongestSubStep = 24576;

}  // namespace aerolane::nexus
