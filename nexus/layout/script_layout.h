// The records the script threads keep in host record lists, and the script
// instruction set: i16 opcode, i16 length in bytes, then fields at fixed
// byte offsets from the instruction's start. Each opcode's smallest
// well-formed length is declared here once; the interpreter refuses shorter
// ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "nexus/layout/scene_layout.h"

namespace aerolane::nexus {

// One thread, 20 bytes, in the thread list.
struct ThreadRecord {
    Address id;  // the start script
    Address ip;
    Address relocationScript;  // run once when the user aircraft is moved; 0 = none
    Address takeoffScript;     // run once at take-off; 0 = none
    std::int32_t countdown;    // wait before the next run
};
inline constexpr std::size_t kThreadRecordSize = 20;
static_assert(sizeof(ThreadRecord) == kThreadRecordSize);
static_assert(offsetof(ThreadRecord, ip) == 4);
static_assert(offsetof(ThreadRecord, relocationScript) == 8);
static_assert(offsetof(ThreadRecord, takeoffScript) == 12);
static_assert(offsetof(ThreadRecord, countdown) == 16);

// One change to the thread list, 20 bytes, applied at the next tick.
struct PendingChange {
    Address id;
    Address start;
    Address relocationScript;
    Address takeoffScript;
    std::uint32_t add;  // 1 = add, 0 = remove
};
inline constexpr std::size_t kPendingChangeSize = 20;
static_assert(sizeof(PendingChange) == kPendingChangeSize);
static_assert(offsetof(PendingChange, start) == 4);
static_assert(offsetof(PendingChange, add) == 16);

namespace script {

inline constexpr std::size_t kHeaderSize = 4;

// Ticks of the timer per count of 0x0100.
inline constexpr std::int32_t kTicksPerWaitCount = 6;
// Consecutive ground ticks 0x0006 waits for.
inline constexpr std::uint32_t kGroundTicks = 12;
// A move of the user position by more than this is a relocation.
inline constexpr std::uint32_t kRelocationDistance = 100;
// HeadingMatches: at least this is any heading; within this of the user's.
inline constexpr std::uint32_t kAnyHeading = 0x10000;
inline constexpr std::uint32_t kHeadingTolerance = 0x1C72;

// Opcodes up to this are waits: a synchronous run skips them.
inline constexpr std::uint16_t kLastWaitOpcode = 0x02FF;

namespace op {
inline constexpr std::uint16_t kWaitArea = 0x0002;
inline constexpr std::uint16_t kWaitAreaBlock = 0x0003;
inline constexpr std::uint16_t kWaitNear = 0x0004;
inline constexpr std::uint16_t kWaitGround = 0x0006;
inline constexpr std::uint16_t kWait = 0x0100;
inline constexpr std::uint16_t kWaitUntil = 0x0101;
inline constexpr std::uint16_t kYield = 0x0103;
inline constexpr std::uint16_t kEnd = 0x0340;
inline constexpr std::uint16_t kSelectHostObject = 0x0401;
inline constexpr std::uint16_t kLoadPicture = 0x0402;
inline constexpr std::uint16_t kReleasePicture = 0x0403;
inline constexpr std::uint16_t kLoadModule = 0x0404;
inline constexpr std::uint16_t kUnloadModule = 0x0405;
inline constexpr std::uint16_t kCallModuleService = 0x0406;
inline constexpr std::uint16_t kAddMenuItem = 0x0407;
inline constexpr std::uint16_t kChangeMenuItem = 0x0408;
inline constexpr std::uint16_t kRestoreMenuItem = 0x0409;
inline constexpr std::uint16_t kRemoveMenuItem = 0x040A;
inline constexpr std::uint16_t kScanDescriptors = 0x040B;
inline constexpr std::uint16_t kQueueMessage = 0x040C;
inline constexpr std::uint16_t kShowMessage = 0x040D;
inline constexpr std::uint16_t kRegionTable = 0x0415;
inline constexpr std::uint16_t kJumpIfInArea = 0x0416;
inline constexpr std::uint16_t kOpenDocument = 0x0417;
inline constexpr std::uint16_t kRunScript = 0x0800;
inline constexpr std::uint16_t kStartThread = 0x0801;
inline constexpr std::uint16_t kStopThread = 0x0802;
inline constexpr std::uint16_t kAddObject = 0x0803;
inline constexpr std::uint16_t kSetVar32 = 0x0804;
inline constexpr std::uint16_t kRemoveObject = 0x0805;
inline constexpr std::uint16_t kCopyUserPosition = 0x0806;
inline constexpr std::uint16_t kPlaceUser = 0x0807;
inline constexpr std::uint16_t kPlaceUserAt = 0x0808;
inline constexpr std::uint16_t kJump = 0x0809;
inline constexpr std::uint16_t kSetVariable = 0x080A;
inline constexpr std::uint16_t kJumpIfVariable = 0x080B;
inline constexpr std::uint16_t kWriteHostVariable = 0x080C;
inline constexpr std::uint16_t kJumpIfHostVariable = 0x080D;
inline constexpr std::uint16_t kRandom = 0x080E;
inline constexpr std::uint16_t kWakeOrResume = 0x080F;
inline constexpr std::uint16_t kSetVar16 = 0x0810;
inline constexpr std::uint16_t kHeightAboveGround = 0x0811;
inline constexpr std::uint16_t kNoOperation = 0x0815;
inline constexpr std::uint16_t kSwitch = 0x0816;
}  // namespace op

// Area record: the fields of 0x0002 from byte 4, of a 0x0003 block from 0.
namespace area {
inline constexpr std::size_t kLatitudeLow = 0;
inline constexpr std::size_t kLatitudeHigh = 4;
inline constexpr std::size_t kLongitudeLow = 8;
inline constexpr std::size_t kLongitudeHigh = 12;
inline constexpr std::size_t kAltitude = 16;
inline constexpr std::size_t kAltitudeTolerance = 20;
inline constexpr std::size_t kSpeedLow = 24;
inline constexpr std::size_t kSpeedHigh = 28;
inline constexpr std::size_t kHeading = 32;
inline constexpr std::size_t kJump = 36;
inline constexpr std::size_t kSize = 40;
}  // namespace area

// Region table entry of 0x0415, from byte 8: code, then the four ranges.
inline constexpr std::size_t kRegionEntries = 8;
inline constexpr std::size_t kRegionEntrySize = 20;
// Switch 0x0816: pairs {value, jump} from byte 16.
inline constexpr std::size_t kSwitchPairs = 16;
inline constexpr std::size_t kSwitchPairSize = 8;
// Menu save area of 0x0408 and 0x0409: text, handler, flags.
inline constexpr std::size_t kMenuSaveSize = 12;

// The smallest length of a known opcode (0x0415 and 0x0816 without their
// entries); nothing for an opcode the interpreter skips.
constexpr std::optional<std::size_t> FixedSize(std::uint16_t opcode) {
    switch (opcode) {
        case op::kYield:
        case op::kEnd:
            return 4;
        case op::kWaitAreaBlock:
        case op::kWait:
        case op::kReleasePicture:
        case op::kUnloadModule:
        case op::kScanDescriptors:
        case op::kRegionTable:
        case op::kRunScript:
        case op::kStopThread:
        case op::kAddObject:
        case op::kRemoveObject:
        case op::kCopyUserPosition:
        case op::kPlaceUserAt:
        case op::kJump:
        case op::kHeightAboveGround:
        case op::kNoOperation:
            return 8;
        case op::kLoadPicture:
        case op::kLoadModule:
        case op::kRemoveMenuItem:
        case op::kOpenDocument:
        case op::kSetVariable:
        case op::kWriteHostVariable:
        case op::kRandom:
        case op::kWakeOrResume:
            return 12;
        case op::kWaitUntil:
        case op::kRestoreMenuItem:
        case op::kQueueMessage:
        case op::kStartThread:
        case op::kSetVar32:
        case op::kSetVar16:
        case op::kSwitch:
            return 16;
        case op::kSelectHostObject:
        case op::kCallModuleService:
        case op::kJumpIfVariable:
        case op::kJumpIfHostVariable:
            return 20;
        case op::kAddMenuItem:
        case op::kShowMessage:
            return 24;
        case op::kWaitGround:
        case op::kChangeMenuItem:
            return 28;
        case op::kWaitNear:
            return 32;
        case op::kPlaceUser:
            return 40;
        case op::kWaitArea:
        case op::kJumpIfInArea:
            return 4 + area::kSize;
        default:
            return std::nullopt;
    }
}

}  // namespace script
}  // namespace aerolane::nexus
