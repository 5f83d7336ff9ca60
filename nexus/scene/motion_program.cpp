/*
 * Executes a mover's program straight from client memory, one instruction at a time.
 * RunMotionProgram keeps calling Execute, which maps and checks the instruction at the mover's ip
 * and hands it to Dispatch; the handler stores the address to go on from and says whether to
 * continue, yield or end. Movement is only set up here: a handler fills in the mover's target,
 * duration and flags and yields, and StepMover does the moving later. The mover's start changes
 * meaning on the way: between segments it is overdue time, zero or negative, and while a segment
 * or ramp runs it is a clock value.
 */
#include "nexus/scene/motion_program.h"

#include <cstddef>
#include <optional>

#include "nexus/layout/motion_instructions.h"
#include "nexus/scene/host_variables.h"
#include "nexus/scene/motion_arithmetic.h"
#include "nexus/scene/mover_advance.h"
#include "nexus/scene/mover_control.h"
#include "nexus/scene/object_block_access.h"
#include "siminterface/data_block.h"

namespace aerolane::nexus {
namespace {

using aerolane::PositionRecord;
using motion::Add32;
using motion::Add64;

namespace data = aerolane::sim::data;

// What the run loop does after an instruction: go on with the next one in the same run, leave the
// program to be resumed in a later run, or finish it. RunMotionProgram turns the last two into 1
// and 0.
enum class Next { kContinue, kYield, kEnd };

// Cleared together when a segment starts, so an angle change left from an earlier movement cannot
// turn the object during the new one.
constexpr std::uint32_t kAngleFlags =
    mover_flags::kPitchChange | mover_flags::kBankChange | mover_flags::kHeadingChange;

// The heading is unsigned, so plain addition wraps round the circle by itself; the signed fields
// go through Add32 and Add64 instead.
PositionRecord AddIncrements(const PositionRecord& from, const PositionRecord& by) {
    return {Add64(from.latitude, by.latitude), Add64(from.longitude, by.longitude),
            Add64(from.altitude, by.altitude), Add32(from.pitch, by.pitch),
            Add32(from.bank, by.bank),         from.heading + by.heading};
}

// The fields of one instruction, mapped whole; reads stay below its fixed
// size, which the caller has checked against the mapped length.
class Fields {
public:
    Fields(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes, size) {}
    // A load that yields nothing reads as 0, which OptionalAt and ObjectAt then take as "no
    // reference" and "own object".
    std::uint32_t U32(std::size_t offset) const {
        return aerolane::LoadLE<std::uint32_t>(bytes_, offset).value_or(0);
    }
    std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    std::uint16_t U16(std::size_t offset) const {
        return aerolane::LoadLE<std::uint16_t>(bytes_, offset).value_or(0);
    }
    PositionRecord Position(std::size_t offset) const {
        return aerolane::LoadPositionRecord(bytes_, offset).value_or(PositionRecord{});
    }

private:
    aerolane::ByteSpan bytes_;
};

// One run of one mover's program. ip_, length_ and fields_ describe the current instruction and
// are replaced by each Execute, so the handlers and the address helpers work only after Execute
// has filled them. object_ is a copy taken at the start, because mover_ may have to be looked up
// by it when the mover has changed place.
class ProgramRun {
public:
    ProgramRun(Mover& mover, SceneAccess& scene, SceneHost& host, ClientMemory& memory,
               MotionEffects& effects)
        : mover_(&mover),
          object_(mover.object),
          scene_(scene),
          host_(host),
          memory_(memory),
          effects_(effects) {}

    Next Execute();

private:
    // A referenced block of `size` bytes at the instruction + offset.
    std::optional<Fields> Block(std::size_t field, std::size_t size) const {
        // The block is mapped at its full size in one go, so one that is only partly mapped counts
        // as missing and the callers end the program.
        const std::uint8_t* p = memory_.Bytes(At(field), size);
        if (p == nullptr) {
            return std::nullopt;
        }
        return Fields(p, size);
    }
    // References count from the start of the instruction, not from the field that holds them: with
    // the instruction at 0x1000, a field holding 0x20 refers to 0x1020.
    Address At(std::size_t field) const { return ip_ + fields_->U32(field); }
    // Offset 0 names no reference at all (an optional script, text or model).
    Address OptionalAt(std::size_t field) const { return fields_->U32(field) == 0 ? 0 : At(field); }
    // Offset 0 names the mover's own object.
    Address ObjectAt(std::size_t field) const {
        return fields_->U32(field) == 0 ? object_ : At(field);
    }
    Next ContinueAt(Address next) {
        // The next Execute reads its address from the mover again, so this store is what passes
        // control on.
        mover_->ip = next;
        return Next::kContinue;
    }
    Next YieldAt(Address next) {
        // The address has to be stored before yielding, since this ProgramRun is gone by the next
        // run and only the mover remembers the place.
        mover_->ip = next;
        return Next::kYield;
    }
    Next Jump(std::size_t field) { return ContinueAt(At(field)); }
    // Steps by the length the instruction states, so anything after its fixed fields is skipped
    // too.
    Next Following() { return ContinueAt(ip_ + length_); }
    // Scene calls and other modules may add objects, and the host's mover
    // list moves when it grows: the mover is looked up again after them.
    Next Refind() {
        // The lookup goes by the object's address because the old pointer may no longer be valid.
        // If the object has no mover any more, there is no program left to continue.
        mover_ = scene_.FindMover(object_);
        return mover_ == nullptr ? Next::kEnd : Next::kContinue;
    }

    Next Dispatch(std::uint16_t opcode);
    Next Wait(std::int32_t n);
    Next WaitUntil();
    Next StartSegment(const PositionRecord& target, std::int32_t speed, std::uint32_t flags,
                      std::size_t size);
    Next Follow(const PositionRecord& offsets, std::int32_t speed, std::uint32_t flags,
                std::size_t size);
    Next Attach(const PositionRecord& offsets, std::uint32_t flags, std::size_t size);
    Next Ramp();
    Next Place(const PositionRecord& position);
    Next JumpIfWithin(std::int32_t value, std::size_t lowField);
    Next ChangeObjectFlags(bool set);
    Next Switch();
    Next SetModels();

    Mover* mover_;
    Address object_;
    SceneAccess& scene_;
    SceneHost& host_;
    ClientMemory& memory_;
    MotionEffects& effects_;
    Address ip_ = 0;
    std::size_t length_ = 0;
    std::optional<Fields> fields_;
};

// Maps the instruction in two stages: first the header, which gives the opcode and length, then
// the whole stated length. The second mapping can be trusted for field reads only because the
// length was first compared with the opcode's fixed size.
Next ProgramRun::Execute() {
    ip_ = mover_->ip;
    const std::uint8_t* header = memory_.Bytes(ip_, motion::kHeaderSize);
    if (header == nullptr) {
        return Next::kEnd;
    }
    const auto opcode = aerolane::LoadLEUnchecked<std::uint16_t>(header);
    const auto length = aerolane::LoadLEUnchecked<std::int16_t>(header + 2);
    const std::optional<std::size_t> fixed = motion::FixedSize(opcode);
    // The sign is tested before the conversion to size_t; a length of -1 would otherwise become a
    // huge number and pass the size comparison.
    if (!fixed || length < 0 || static_cast<std::size_t>(length) < *fixed) {
        return Next::kEnd;
    }
    length_ = static_cast<std::size_t>(length);
    const std::uint8_t* bytes = memory_.Bytes(ip_, length_);
    if (bytes == nullptr) {
        return Next::kEnd;
    }
    // Replaces the previous instruction's fields; this must come before Dispatch, whose handlers
    // read through fields_.
    fields_.emplace(bytes, length_);
    return Dispatch(opcode);
}

// Instructions whose table gives no continuation go on by their length;
// the others continue after their fixed fields.
Next ProgramRun::Dispatch(std::uint16_t opcode) {
    namespace op = motion::op;
    const Fields& f = *fields_;
    switch (opcode) {
        case op::kWait:
            return Wait(f.I32(4));
        case op::kWaitUntil:
            return WaitUntil();
        case op::kSuspend:
            // The stored address already lies past this instruction, so a resumed program goes on
            // with the next one and does not suspend itself again.
            mover_->moverFlags |= mover_flags::kSuspended;
            return YieldAt(ip_ + 4);
        case op::kYield:
            return YieldAt(ip_ + 4);

        case op::kSegmentTo:
            // No flags are passed, so the object turns to face its path and the value at 40 is
            // taken as a speed.
            return StartSegment(f.Position(4), f.I32(40), 0, 44);
        case op::kSegmentBy: {
            PositionRecord by = f.Position(4);
            by.heading = 0;  // no heading increment: bytes 36-39 are unused
            return StartSegment(AddIncrements(mover_->current, by), f.I32(40), 0, 44);
        }
        case op::kSegmentFromBase:
            // The target is measured from base, so repeating this with the same base aims at the
            // same point, whereas kSegmentBy moves further on each time.
            return StartSegment(AddIncrements(mover_->base, f.Position(4)), f.I32(40), f.U32(44),
                                48);
        case op::kSegmentByFlags:
            return StartSegment(AddIncrements(mover_->current, f.Position(4)), f.I32(40), f.U32(44),
                                48);
        case op::kSegmentToBlock:
        case op::kSegmentByBlock: {
            // Position, speed and flags lie in a separate block, which leaves the instruction
            // itself 8 bytes long. The block is read when the instruction runs, so a client can
            // change it between runs.
            const std::optional<Fields> block = Block(4, motion::kBlockSize);
            if (!block) {
                return Next::kEnd;
            }
            const PositionRecord position = block->Position(0);
            return StartSegment(
                opcode == op::kSegmentToBlock ? position : AddIncrements(mover_->current, position),
                block->I32(motion::kBlockSpeed), block->U32(motion::kBlockFlags), 8);
        }

        case op::kFollow:
            return Follow(f.Position(4), f.I32(40), 0, 44);
        case op::kFollowFlags:
            return Follow(f.Position(4), f.I32(40), f.U32(44), 48);
        case op::kFollowBlock: {
            const std::optional<Fields> block = Block(4, motion::kBlockSize);
            if (!block) {
                return Next::kEnd;
            }
            return Follow(block->Position(0), block->I32(motion::kBlockSpeed),
                          block->U32(motion::kBlockFlags), 8);
        }
        case op::kAttach:
            return Attach(f.Position(4), 0, 40);
        case op::kAttachFlags:
            return Attach(f.Position(4), f.U32(40), 44);
        case op::kAttachBlock: {
            // The whole block must be mapped, although attaching uses no speed and reads just the
            // position and flags from it.
            const std::optional<Fields> block = Block(4, motion::kBlockSize);
            if (!block) {
                return Next::kEnd;
            }
            return Attach(block->Position(0), block->U32(motion::kBlockFlags), 8);
        }
        case op::kRamp:
            return Ramp();
        case op::kEnd:
            return Next::kEnd;

        case op::kCallModuleService:
            effects_.CallModuleService(ip_);
            // Refind has to come first, because Following writes through mover_ and the call may
            // have moved the mover.
            return Refind() == Next::kEnd ? Next::kEnd : Following();
        case op::kQueueMessage:
            effects_.QueueMessage(f.U32(4), OptionalAt(8), OptionalAt(12));
            return Following();
        case op::kRunScript:
            effects_.RunScript(At(4));
            return Refind() == Next::kEnd ? Next::kEnd : Following();
        case op::kStartThread:
            effects_.StartThread(At(4), OptionalAt(8), OptionalAt(12));
            return Following();
        case op::kStopThread:
            effects_.StopThread(At(4));
            return Following();

        case op::kAddObject:
            scene_.AddSceneObject(At(4));
            return Refind() == Next::kEnd ? Next::kEnd : Following();
        case op::kSetVar32:
            scene_.SetObjectVar32(ObjectAt(4), f.U32(8), f.U32(12));
            return Following();
        case op::kRemoveObject:
            scene_.RemoveSceneObject(At(4));
            return Following();
        case op::kCopyPosition: {
            // The position comes from the object's block in client memory, not from the mover's
            // current, which holds the start point of a segment. Both ends must be mapped before
            // anything is written.
            const std::optional<PositionRecord> own = LoadObjectPosition(memory_, object_);
            std::uint8_t* out = memory_.Bytes(At(4), aerolane::kPositionRecordSize);
            if (!own || out == nullptr) {
                return Next::kEnd;
            }
            aerolane::StorePositionRecord({out, aerolane::kPositionRecordSize}, 0, *own);
            return Following();
        }
        case op::kPlaceFromBase:
            return Place(AddIncrements(mover_->base, f.Position(4)));
        case op::kPlaceAt: {
            // Placing needs neither speed nor flags, so a bare position record is enough here and
            // the longer segment block is not required.
            const std::optional<Fields> block = Block(4, aerolane::kPositionRecordSize);
            if (!block) {
                return Next::kEnd;
            }
            return Place(block->Position(0));
        }

        case op::kJump:
            return Jump(4);
        case op::kSetVariable:
            if (!StoreClientValue(memory_, At(4), f.I32(8))) {
                return Next::kEnd;
            }
            return Following();
        case op::kJumpIfVariable: {
            // The variable's reference is at 8 because JumpIfWithin expects the jump offset at 4;
            // its limits follow at 12 and 16.
            const std::optional<std::int32_t> value = LoadClientValue<std::int32_t>(memory_, At(8));
            if (!value) {
                return Next::kEnd;
            }
            return JumpIfWithin(*value, 12);
        }
        case op::kWriteHostVariable:
            WriteHostVariable(host_.DataBlock(), f.U32(4), f.U32(8));
            return Following();
        case op::kJumpIfHostVariable:
            // The cast makes the comparison signed, like the limits, so a host value with its top
            // bit set counts as negative.
            return JumpIfWithin(
                static_cast<std::int32_t>(ReadHostVariable(host_.DataBlock(), f.U32(8))), 12);
        case op::kRandom: {
            // Scales 16 random bits to a range that leaves out the limit itself. With a limit of
            // 10, r = 0 gives 0 and r = 65535 gives 655350 / 65536 = 9; a limit of -10 gives 0
            // down to -9. The product is formed in 64 bits because it can exceed 32.
            const std::int64_t r = host_.Random16() & 0xFFFFU;
            const auto value = static_cast<std::int32_t>(r * f.I32(8) / 65536);
            if (!StoreClientValue(memory_, At(4), value)) {
                return Next::kEnd;
            }
            return Following();
        }
        case op::kWakeOrResume: {
            const std::uint32_t flags = f.U32(8);
            // Bit 0 chooses what the reference at 4 stands for: a thread to wake when set, a mover
            // to resume when clear. The complete flag word is passed on in both cases.
            if ((flags & 0x01U) != 0) {
                effects_.WakeThread(At(4), flags);
            } else {
                ResumeMover(scene_, At(4), flags);
            }
            return Following();
        }
        case op::kSetVar16:
            scene_.SetObjectVar16(ObjectAt(4), f.U32(8), f.U32(12));
            return Following();
        case op::kHeightAboveGround: {
            const aerolane::ByteSpan block = host_.DataBlock();
            // A field that cannot be loaded counts as 0. With an altitude of 100 and a raw ground
            // value of -300, the shift gives -2 and the result is 102. The unsigned subtraction
            // wraps, so an altitude below the ground is stored as the bit pattern of a negative
            // number.
            const std::uint32_t altitude =
                aerolane::LoadLE<std::uint32_t>(block, data::kUserAltitudeInt).value_or(0);
            // The ground is in 1/256 m; the shift rounds down.
            const std::int32_t ground =
                aerolane::LoadLE<std::int32_t>(block, data::kGroundElevation).value_or(0) >> 8;
            if (!StoreClientValue(memory_, At(4), altitude - static_cast<std::uint32_t>(ground))) {
                return Next::kEnd;
            }
            return Following();
        }
        case op::kSetObjectFlags:
            return ChangeObjectFlags(true);
        case op::kClearObjectFlags:
            return ChangeObjectFlags(false);
        case op::kSwitch:
            return Switch();

        case op::kSetModels:
            return SetModels();
        case op::kHide:
        case op::kShow:
            scene_.SetHidden(object_, opcode == op::kHide);
            return Following();
        default:
            return Next::kEnd;
    }
}

// The wait counts from the time already overdue (start <= 0). One that is
// over before it began, n = 0 among them, ends at once and keeps the rest
// of the overdue time.
Next ProgramRun::Wait(std::int32_t n) {
    // If the product is 500 and start is -30, 470 units remain and the program yields. If the
    // product is only 20, the result is -10, which becomes the new start, so the next timed
    // instruction still makes up those 10 units.
    const std::int32_t remaining = Add32(motion::Mul32(n, kClockUnitsPerCount), mover_->start);
    if (remaining <= 0) {
        mover_->start = remaining;
        return ContinueAt(ip_ + 8);
    }
    mover_->duration = remaining;
    mover_->moverFlags |= mover_flags::kWaiting;
    return YieldAt(ip_ + 8);
}

Next ProgramRun::WaitUntil() {
    // The variable is read afresh on each run, so the program can go on as soon as a client
    // changes it. Both limits are included, and a low limit above the high one is never met.
    const std::optional<std::int32_t> value = LoadClientValue<std::int32_t>(memory_, At(4));
    if (!value) {
        return Next::kEnd;
    }
    if (fields_->I32(8) <= *value && *value <= fields_->I32(12)) {
        return Following();
    }
    return Next::kYield;  // the same instruction again next frame
}

Next ProgramRun::StartSegment(const PositionRecord& target, std::int32_t speed, std::uint32_t flags,
                              std::size_t size) {
    // Checked before the mover is touched, so a missing object block ends the program without
    // leaving a half-prepared segment.
    std::optional<PositionRecord> object = LoadObjectPosition(memory_, object_);
    if (!object) {
        return Next::kEnd;
    }
    Mover& m = *mover_;
    m.target = target;
    m.speed = speed;
    m.segmentFlags = flags;
    // The flags are set again below just for the angles that differ; AngleStep leaves the others
    // alone.
    m.moverFlags &= ~kAngleFlags;

    const DistanceBearing path = host_.DistanceAndBearing(m.current, m.target);
    // With kKeepHeading the heading turns gradually to the target's heading. Otherwise the object
    // faces along the path at once, and no heading change is flagged.
    if ((flags & segment_flags::kKeepHeading) != 0) {
        if (m.current.heading != m.target.heading) {
            m.moverFlags |= mover_flags::kHeadingChange;
        }
    } else {
        // The bearing fills the upper 16 bits and the lower ones become 0: 0x4000 gives
        // 0x40000000.
        object->heading = path.bearing << 16;
        m.current.heading = object->heading;
    }
    // With kSpeedIsDuration the number is used in clock units as it stands, without the
    // kClockUnitsPerCount factor that Wait and Ramp apply.
    const std::int32_t duration = (flags & segment_flags::kSpeedIsDuration) != 0
                                      ? speed
                                      : motion::TravelTime(path.distance, speed);
    if (m.current.pitch != m.target.pitch) {
        m.moverFlags |= mover_flags::kPitchChange;
    }
    if (m.current.bank != m.target.bank) {
        m.moverFlags |= mover_flags::kBankChange;
    }

    if (duration <= 0) {
        // A segment of no length (speed 0, or a duration of 0 or less) is
        // over at once: the object is at its end and the program goes on,
        // with the overdue time in `start` unchanged.
        const std::uint32_t heading =
            (flags & segment_flags::kKeepHeading) != 0 ? m.target.heading : object->heading;
        // The heading was picked beforehand because copying the target into current and object
        // overwrites it. Without kKeepHeading the target's own heading is not used.
        m.current = m.target;
        m.current.heading = heading;
        *object = m.target;
        object->heading = heading;
        m.moverFlags &= ~kAngleFlags;
        m.duration = 0;
        StoreObjectPosition(memory_, object_, *object);
        return ContinueAt(ip_ + size);
    }
    m.duration = duration;
    // Turns overdue time into a starting clock value. With start -30 and the clock at 1000 the
    // segment starts at 970, so it is already 30 units along and no time is lost between segments.
    m.start = Add32(m.start, scene_.MotionClock());
    m.moverFlags |= mover_flags::kMoving;
    // Written now so that a heading turned to the path shows in the object's block before the
    // first step.
    StoreObjectPosition(memory_, object_, *object);
    return YieldAt(ip_ + size);
}

Next ProgramRun::Follow(const PositionRecord& offsets, std::int32_t speed, std::uint32_t flags,
                        std::size_t size) {
    Mover& m = *mover_;
    // For a following mover the target holds offsets, not a place. FollowStep works out the point
    // and the remaining time from them at each step, which is why no duration is set here.
    m.target = offsets;
    m.speed = speed;
    m.segmentFlags = flags;
    m.moverFlags |= mover_flags::kMoving | mover_flags::kFollow;
    m.start = scene_.MotionClock();
    return YieldAt(ip_ + size);
}

Next ProgramRun::Attach(const PositionRecord& offsets, std::uint32_t flags, std::size_t size) {
    Mover& m = *mover_;
    m.target = offsets;
    m.segmentFlags = flags;
    // kSuspended holds the program while kAttached makes StepMover put the object at its offsets
    // from the user on each step. StepMover does not clear either flag for an attachment, so it
    // lasts until something else does.
    m.moverFlags |= mover_flags::kSuspended | mover_flags::kAttached;
    return YieldAt(ip_ + size);
}

Next ProgramRun::Ramp() {
    Mover& m = *mover_;
    const std::int32_t first = fields_->I32(4);
    const std::int32_t last = fields_->I32(8);
    const std::int32_t duration = motion::Mul32(fields_->I32(12), kClockUnitsPerCount);
    if (duration <= 0) {
        // A ramp of no length takes its end value now and holds nothing up.
        WriteRampValue(memory_, object_, static_cast<std::uint32_t>(last));
        return ContinueAt(ip_ + 16);
    }
    // A ramp borrows the segment fields: speed holds the first value and segmentFlags the signed
    // change. From 10 to 4 the change is -6, kept as 0xFFFFFFFA, and RampStep casts it back.
    m.speed = first;
    m.segmentFlags = static_cast<std::uint32_t>(motion::Sub32(last, first));
    m.duration = duration;
    m.start = scene_.MotionClock();
    // The program stays suspended while the ramp runs; RampStep clears both flags when it is over.
    m.moverFlags |= mover_flags::kSuspended | mover_flags::kRampRunning;
    return YieldAt(ip_ + 16);
}

Next ProgramRun::Place(const PositionRecord& position) {
    // The block is written first, and current follows only if that worked. Current has to follow,
    // because the next segment measures its path and its increments from there.
    if (!StoreObjectPosition(memory_, object_, position)) {
        return Next::kEnd;
    }
    mover_->current = position;
    return Following();
}

// Fields: jump at 4, low at lowField, high after it.
Next ProgramRun::JumpIfWithin(std::int32_t value, std::size_t lowField) {
    // Both limits are included, so equal limits test for one exact value, and a low limit above
    // the high one never jumps.
    if (fields_->I32(lowField) <= value && value <= fields_->I32(lowField + 4)) {
        return Jump(4);
    }
    return Following();
}

Next ProgramRun::ChangeObjectFlags(bool set) {
    const Address flagsField = ObjectAt(4) + offsetof(ObjectBlock, objectFlags);
    const std::optional<std::uint16_t> flags = LoadClientValue<std::uint16_t>(memory_, flagsField);
    if (!flags) {
        return Next::kEnd;
    }
    const std::uint16_t bits = fields_->U16(8);
    // Only the named bits change. With flags 0x0005 and bits 0x0004, clearing gives 0x0001 and
    // setting leaves 0x0005. The casts bring the result back to 16 bits after the operators have
    // widened it to int.
    StoreClientValue<std::uint16_t>(memory_, flagsField,
                                    set ? static_cast<std::uint16_t>(*flags | bits)
                                        : static_cast<std::uint16_t>(*flags & ~bits));
    return Following();
}

Next ProgramRun::Switch() {
    const std::uint32_t count = fields_->U32(12);
    // The pairs must lie inside the instruction's own length.
    if (count > (length_ - motion::kSwitchPairs) / motion::kSwitchPairSize) {
        return Next::kEnd;
    }
    const std::uint32_t value = scene_.GetObjectVar16(ObjectAt(4), fields_->U32(8));
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t pair = motion::kSwitchPairs + motion::kSwitchPairSize * i;
        // The first matching pair wins if a value appears twice. Its jump offset still counts from
        // the start of the instruction, not from the pair.
        if (fields_->U32(pair) == value) {
            return Jump(pair + 4);
        }
    }
    // The jump at 16 is the default, taken when no pair matches or the count is 0.
    return Jump(16);
}

Next ProgramRun::SetModels() {
    constexpr std::size_t kRangesEnd = offsetof(ObjectBlock, objectFlags);
    // The mapping stops where objectFlags begins, so those flags are outside what can be written
    // here.
    std::uint8_t* block = memory_.Bytes(object_, kRangesEnd);
    if (block == nullptr) {
        return Next::kEnd;
    }
    // The block's reference fields hold addresses while the object is in
    // the scene; an offset of 0 leaves the object without that model.
    const aerolane::MutableByteSpan out(block, kRangesEnd);
    // WriteRampValue reads both model fields back and skips those that are 0, so a later ramp acts
    // on the models set here.
    aerolane::StoreLE<Address>(out, offsetof(ObjectBlock, farModel), OptionalAt(4));
    aerolane::StoreLE<Address>(out, offsetof(ObjectBlock, nearModel), OptionalAt(8));
    aerolane::StoreLE<std::uint32_t>(out, offsetof(ObjectBlock, visibleRange), fields_->U32(12));
    aerolane::StoreLE<std::uint16_t>(out, offsetof(ObjectBlock, nearRange), fields_->U16(16));
    return Following();
}

}  // namespace

std::int32_t MotionInterpreter::RunMotionProgram(Mover& mover) {
    ProgramRun run(mover, scene_, host_, memory_, effects_);
    // The count starts afresh on each call, so a program may loop for ever as long as it yields
    // before using it up.
    for (int executed = 0; executed < kInstructionsPerRun; ++executed) {
        switch (run.Execute()) {
            case Next::kContinue:
                break;
            case Next::kYield:
                return 1;
            case Next::kEnd:
                return 0;
        }
    }
    // Using up the count gives the same result as an ended program.
    return 0;
}

void MotionInterpreter::AdvanceMover(Mover& mover, std::int32_t subStep) {
    // The clock is read here, once per step. The sub-step matters to following movers, while
    // segments and ramps go by the time since their start.
    StepMover(mover, subStep, scene_.MotionClock(), host_, memory_);
}

}  // namespace aerolane::nexus
