// The motion instruction set: i16 opcode, i16 length in bytes, then fields
// at fixed byte offsets from the instruction's start. Each opcode's smallest
// well-formed length is declared here once; the interpreter refuses shorter
// ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/position.h"

namespace aerolane::nexus::motion {

inline constexpr std::size_t kHeaderSize = 4;  // opcode, length

namespace op {
inline constexpr std::uint16_t kWait = 0x0100;
inline constexpr std::uint16_t kWaitUntil = 0x0101;
inline constexpr std::uint16_t kSuspend = 0x0102;
inline constexpr std::uint16_t kYield = 0x0103;
inline constexpr std::uint16_t kSegmentTo = 0x0200;
inline constexpr std::uint16_t kSegmentBy = 0x0201;
inline constexpr std::uint16_t kFollow = 0x0202;
inline constexpr std::uint16_t kAttach = 0x0203;
inline constexpr std::uint16_t kRamp = 0x0204;
inline constexpr std::uint16_t kSegmentFromBase = 0x0205;
inline constexpr std::uint16_t kSegmentToBlock = 0x0206;
inline constexpr std::uint16_t kSegmentByFlags = 0x0207;
inline constexpr std::uint16_t kSegmentByBlock = 0x0208;
inline constexpr std::uint16_t kFollowFlags = 0x0209;
inline constexpr std::uint16_t kFollowBlock = 0x020A;
inline constexpr std::uint16_t kAttachFlags = 0x020B;
inline constexpr std::uint16_t kAttachBlock = 0x020C;
inline constexpr std::uint16_t kEnd = 0x0340;
inline constexpr std::uint16_t kCallModuleService = 0x0406;
inline constexpr std::uint16_t kQueueMessage = 0x040C;
inline constexpr std::uint16_t kRunScript = 0x0800;
inline constexpr std::uint16_t kStartThread = 0x0801;
inline constexpr std::uint16_t kStopThread = 0x0802;
inline constexpr std::uint16_t kAddObject = 0x0803;
inline constexpr std::uint16_t kSetVar32 = 0x0804;
inline constexpr std::uint16_t kRemoveObject = 0x0805;
inline constexpr std::uint16_t kCopyPosition = 0x0806;
inline constexpr std::uint16_t kPlaceFromBase = 0x0807;
inline constexpr std::uint16_t kPlaceAt = 0x0808;
inline constexpr std::uint16_t kJump = 0x0809;
inline constexpr std::uint16_t kSetVariable = 0x080A;
inline constexpr std::uint16_t kJumpIfVariable = 0x080B;
inline constexpr std::uint16_t kWriteHostVariable = 0x080C;
inline constexpr std::uint16_t kJumpIfHostVariable = 0x080D;
inline constexpr std::uint16_t kRandom = 0x080E;
inline constexpr std::uint16_t kWakeOrResume = 0x080F;
inline constexpr std::uint16_t kSetVar16 = 0x0810;
inline constexpr std::uint16_t kHeightAboveGround = 0x0811;
inline constexpr std::uint16_t kSetObjectFlags = 0x0812;
inline constexpr std::uint16_t kClearObjectFlags = 0x0813;
inline constexpr std::uint16_t kSwitch = 0x0814;
inline constexpr std::uint16_t kSetModels = 0x0C00;
inline constexpr std::uint16_t kHide = 0x0C01;
inline constexpr std::uint16_t kShow = 0x0C02;
}  // namespace op

// Blocks an instruction refers to by offset: a position record (or nine
// increments laid out as one), then the speed and the segment flags.
inline constexpr std::size_t kBlockSpeed = 36;
inline constexpr std::size_t kBlockFlags = 40;
inline constexpr std::size_t kBlockSize = 44;
static_assert(kBlockSpeed == aerolane::kPositionRecordSize);

// Switch 0x0814: pairs {value, jump} from byte 20.
inline constexpr std::size_t kSwitchPairs = 20;
inline constexpr std::size_t kSwitchPairSize = 8;

// The smallest length of a known opcode (for the switch without its pairs);
// nothing for an opcode the interpreter does not know.
constexpr std::optional<std::size_t> FixedSize(std::uint16_t opcode) {
    switch (opcode) {
        case op::kSuspend:
        case op::kYield:
        case op::kEnd:
        case op::kHide:
        case op::kShow:
            return 4;
        case op::kWait:
        case op::kSegmentToBlock:
        case op::kSegmentByBlock:
        case op::kFollowBlock:
        case op::kAttachBlock:
        case op::kRunScript:
        case op::kStopThread:
        case op::kAddObject:
        case op::kRemoveObject:
        case op::kCopyPosition:
        case op::kPlaceAt:
        case op::kJump:
        case op::kHeightAboveGround:
            return 8;
        case op::kSetObjectFlags:
        case op::kClearObjectFlags:
            return 10;
        case op::kSetVariable:
        case op::kWriteHostVariable:
        case op::kRandom:
        case op::kWakeOrResume:
            return 12;
        case op::kWaitUntil:
        case op::kRamp:
        case op::kQueueMessage:
        case op::kStartThread:
        case op::kSetVar32:
        case op::kSetVar16:
            return 16;
        case op::kSetModels:
            return 18;
        case op::kCallModuleService:
        case op::kJumpIfVariable:
        case op::kJumpIfHostVariable:
        case op::kSwitch:
            return 20;
        case op::kAttach:
        case op::kPlaceFromBase:
            return 40;
        case op::kSegmentTo:
        case op::kSegmentBy:
        case op::kFollow:
        case op::kAttachFlags:
            return 44;
        case op::kSegmentFromBase:
        case op::kSegmentByFlags:
        case op::kFollowFlags:
            return 48;
        default:
            return std::nullopt;
    }
}

}  // namespace aerolane::nexus::motion
