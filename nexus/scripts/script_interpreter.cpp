/*
 * Runs one script thread over client memory until it waits, ends, is cancelled or uses up its
 * budget. InterpretThread builds a ScriptRun for the call; its loop has Step map and check an
 * instruction and Dispatch carry it out, and the Next value that comes back decides whether to go
 * on. Where operands are checked, this happens before the service or the scene is called, so a
 * rejected instruction leaves no half-done work. What must last beyond the call is kept in the
 * thread record, the context or client memory.
 */
#include "nexus/scripts/script_interpreter.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "common/byte_order.h"
#include "common/position.h"
#include "nexus/scene/host_variables.h"
#include "nexus/scene/mover_control.h"
#include "nexus/scene/object_block_access.h"
#include "nexus/scripts/bounded_memory.h"
#include "siminterface/data_block.h"

namespace aerolane::nexus {
namespace {

namespace data = aerolane::sim::data;
namespace op = script::op;
namespace area = script::area;

// What an instruction asks of Run. kContinue carries on at ip_, which the instruction has already
// moved; kWait saves ip_ in the thread, so an unmoved ip_ means the same instruction is tried
// again; kEnd gives up without saving.
enum class Next { kContinue, kWait, kEnd };

// Added to the item flags when a script adds or changes a menu item; RestoreMenuItem passes saved
// flags on without adding it.
constexpr std::uint32_t kMenuItemScript = 0x10000;
constexpr std::uint32_t kWakeRequested = 0x01;
// Widths in bytes: SetObjectVariable sizes its bounds check with them and picks the 16 or 32 bit
// setter by them.
constexpr std::size_t kObjectVar16 = 2;
constexpr std::size_t kObjectVar32 = 4;

// Little-endian fields of a mapped range; reads stay below the size the
// caller checked.
class Fields {
public:
    Fields(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes, size) {}
    std::uint32_t U32(std::size_t offset) const {
        return aerolane::LoadLE<std::uint32_t>(bytes_, offset).value_or(0);
    }
    std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }

private:
    aerolane::ByteSpan bytes_;
};

template <typename T>
T Read(aerolane::ByteSpan block, std::size_t offset) {
    // A field outside the block reads as 0, so the tests built on this go on with 0 rather than
    // fail.
    return aerolane::LoadLE<T>(block, offset).value_or(0);
}

bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) {
    return low <= value && value <= high;
}

bool InLatLon(aerolane::ByteSpan block, const Fields& f, std::size_t at) {
    return InRange(Read<std::int32_t>(block, data::kUserLatitudeInt), f.I32(at), f.I32(at + 4)) &&
           InRange(Read<std::int32_t>(block, data::kUserLongitudeInt), f.I32(at + 8),
                   f.I32(at + 12));
}

// The difference is taken in 64 bits because it may not fit in 32: 100 - (-2147483648) is
// 2147483748. A negative tolerance never matches.
bool WithinAltitude(aerolane::ByteSpan block, std::int32_t altitude, std::int32_t tolerance) {
    const std::int64_t d =
        std::int64_t{Read<std::int32_t>(block, data::kUserAltitudeInt)} - altitude;
    return std::llabs(d) <= tolerance;
}

// `at` is where the area record starts: 4 when it follows an instruction header, 0 when it stands
// alone. The heading is left to the callers, which test it only once the user is inside.
bool InArea(aerolane::ByteSpan block, const Fields& f, std::size_t at) {
    return InLatLon(block, f, at + area::kLatitudeLow) &&
           WithinAltitude(block, f.I32(at + area::kAltitude),
                          f.I32(at + area::kAltitudeTolerance)) &&
           InRange(Read<std::int32_t>(block, data::kUserSpeed), f.I32(at + area::kSpeedLow),
                   f.I32(at + area::kSpeedHigh));
}

// The state of one call. ip_, length_ and fields_ describe the current instruction, so a handler
// must resolve its offsets before it moves ip_; the thread's own ip changes only when Run returns
// for a wait.
class ScriptRun {
public:
    ScriptRun(ThreadRecord& thread, bool synchronous, const ScriptParts& parts,
              ScriptContext& context, RunControl& control)
        : thread_(thread),
          synchronous_(synchronous),
          parts_(parts),
          context_(context),
          control_(control),
          memory_(parts.memory, control.bounds) {}

    std::int32_t Run();

private:
    Next Step();
    Next Dispatch(std::uint16_t opcode);

    aerolane::MutableByteSpan Block() { return parts_.host.DataBlock(); }
    // Offsets count from the first byte of the instruction, not from the field: at 0x1000 a field
    // holding 0x20 names 0x1020.
    Address At(std::size_t field) const { return ip_ + fields_->U32(field); }
    // Offset 0 names nothing (an optional script, text or picture).
    Address OptionalAt(std::size_t field) const { return fields_->U32(field) == 0 ? 0 : At(field); }
    std::optional<Fields> Referenced(Address address, std::size_t size) {
        const std::uint8_t* p = memory_.Bytes(address, size);
        if (p == nullptr) {
            return std::nullopt;
        }
        return Fields(p, size);
    }
    std::optional<std::int32_t> Variable(std::size_t field) {
        return LoadClientValue<std::int32_t>(memory_, At(field));
    }
    Next Store(std::size_t field, std::int32_t value) {
        return StoreClientValue(memory_, At(field), value) ? Following() : Next::kEnd;
    }
    // An optional text: nothing for offset 0, or `ok` false when it does not
    // end inside the bounds.
    char* OptionalText(std::size_t field, bool& ok) {
        if (fields_->U32(field) == 0) {
            return nullptr;
        }
        char* text = memory_.Text(At(field));
        // `ok` is only ever lowered, so several texts can be checked in a row and tested once.
        ok = ok && text != nullptr;
        return text;
    }
    // An object block, with room for `variableEnd` bytes of variables.
    bool ObjectInside(Address object, std::size_t variableEnd = 0) {
        return memory_.Bytes(object, kObjectBlockSize + variableEnd) != nullptr;
    }

    Next Following() {
        ip_ += length_;
        return Next::kContinue;
    }
    // The target is not checked here: Step maps the header at the new ip_ and ends the script if
    // that fails.
    Next JumpTo(Address target) {
        ip_ = target;
        return Next::kContinue;
    }
    Next Jump(std::size_t field) { return JumpTo(At(field)); }
    Next YieldAt(Address next) {
        ip_ = next;
        return Next::kWait;
    }
    Next JumpIfHeading(std::uint32_t heading, Address target) {
        return HeadingMatches(Block(), heading) ? JumpTo(target) : Following();
    }

    Next WaitArea(const Fields& f, std::size_t at, Address jumpBase);
    Next WaitNear();
    Next WaitGround();
    Next AddMenuItem();
    Next ChangeMenuItem();
    Next RestoreMenuItem();
    Next LoadModule();
    Next CallModuleService();
    Next ShowMessage();
    Next RegionTable();
    Next PlaceUser(const std::optional<aerolane::PositionRecord>& position);
    Next SetObjectVariable(std::size_t width);
    Next Switch();

    ThreadRecord& thread_;
    bool synchronous_;
    const ScriptParts& parts_;
    ScriptContext& context_;
    RunControl& control_;
    BoundedMemory memory_;
    Address ip_ = 0;
    std::size_t length_ = 0;
    std::optional<Fields> fields_;
};

std::int32_t ScriptRun::Run() {
    ip_ = thread_.ip;
    for (;;) {
        // A script that uses up its budget ends with 0 and its position is not saved. This is what
        // stops a loop with no wait in it, such as a jump to itself.
        if (control_.cancelled || control_.budget <= 0) {
            return 0;
        }
        --control_.budget;
        const Next next = Step();
        if (control_.cancelled) {
            return 0;  // the body went away during the instruction
        }
        if (next == Next::kEnd) {
            return 0;
        }
        if (next == Next::kWait) {
            thread_.ip = ip_;
            return 1;
        }
    }
}

Next ScriptRun::Step() {
    const std::uint8_t* header = memory_.Bytes(ip_, script::kHeaderSize);
    if (header == nullptr) {
        return Next::kEnd;
    }
    const auto opcode = aerolane::LoadLEUnchecked<std::uint16_t>(header);
    const auto length = aerolane::LoadLEUnchecked<std::int16_t>(header + 2);
    // The length includes the header. Zero would keep Following on the same instruction until the
    // budget ran out, and a negative value would turn into a huge size_t.
    if (length < static_cast<std::int16_t>(script::kHeaderSize)) {
        return Next::kEnd;
    }
    length_ = static_cast<std::size_t>(length);
    const std::uint8_t* bytes = memory_.Bytes(ip_, length_);
    if (bytes == nullptr) {
        return Next::kEnd;
    }
    // A synchronous run steps over the opcodes up to kLastWaitOpcode before their fixed size or
    // fields are looked at.
    if (synchronous_ && opcode <= script::kLastWaitOpcode) {
        return Following();
    }
    // An opcode without a known size is skipped by its own length, so the script goes on after it.
    const std::optional<std::size_t> fixed = script::FixedSize(opcode);
    if (!fixed) {
        return Following();
    }
    // A longer instruction is allowed, as a switch or region table brings its entries after the
    // fixed part; a shorter one would make the handlers read 0 for missing fields.
    if (length_ < *fixed) {
        return Next::kEnd;
    }
    fields_.emplace(bytes, length_);
    return Dispatch(opcode);
}

Next ScriptRun::Dispatch(std::uint16_t opcode) {
    const Fields& f = *fields_;
    switch (opcode) {
        case op::kWaitArea:
            return WaitArea(f, 4, ip_);
        case op::kWaitAreaBlock: {
            const Address block = At(4);
            const std::optional<Fields> record = Referenced(block, area::kSize);
            if (!record) {
                return Next::kEnd;
            }
            // The jump offset is counted from 4 bytes before the record, as if a header stood
            // there, which matches the inline form. A record at 0x2000 with jump 0x20 leads to
            // 0x1FFC + 0x20 = 0x201C.
            return WaitArea(*record, 0, block - 4);
        }
        case op::kWaitNear:
            return WaitNear();
        case op::kWaitGround:
            return WaitGround();
        case op::kWait: {
            // A count too large for the countdown waits as long as it can.
            const std::int64_t ticks = std::int64_t{script::kTicksPerWaitCount} * f.I32(4);
            thread_.countdown = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(ticks, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max()));
            // Resumes past the header and the count; the countdown set above is kept in the thread
            // record.
            return YieldAt(ip_ + 8);
        }
        case op::kWaitUntil: {
            const std::optional<std::int32_t> value = Variable(4);
            if (!value) {
                return Next::kEnd;
            }
            // kWait leaves ip_ alone, so the variable is read afresh on the next run.
            return InRange(*value, f.I32(8), f.I32(12)) ? Following() : Next::kWait;
        }
        case op::kYield:
            return YieldAt(ip_ + 4);
        case op::kEnd:
            return Next::kEnd;

        case op::kSelectHostObject: {
            char* name = memory_.Text(At(4));
            const std::uint32_t size = f.U32(12);
            char* buffer = nullptr;
            // Size 0 means the script does not want the previous name, and the offset at 8 is then
            // ignored.
            if (size != 0) {
                buffer = reinterpret_cast<char*>(memory_.Bytes(At(8), size));  // NOLINT
            }
            if (name == nullptr || (size != 0 && buffer == nullptr)) {
                return Next::kEnd;
            }
            const std::int32_t found =
                SelectHostObjectByName(Block(), parts_.hostObjects, name, buffer, size);
            return found == 1 ? Following() : Jump(16);
        }
        case op::kLoadPicture: {
            char* name = memory_.Text(At(4));
            // The four bytes for the handle are checked before loading, or a loaded picture could
            // have nowhere to leave its handle.
            if (name == nullptr || memory_.Bytes(At(8), 4) == nullptr) {
                return Next::kEnd;
            }
            return Store(8, static_cast<std::int32_t>(parts_.services.LoadPicture(name)));
        }
        case op::kReleasePicture: {
            const std::optional<std::int32_t> picture = Variable(4);
            if (!picture) {
                return Next::kEnd;
            }
            parts_.services.ReleasePicture(static_cast<std::uint32_t>(*picture));
            return Following();
        }
        case op::kLoadModule:
            return LoadModule();
        case op::kUnloadModule: {
            const std::optional<std::int32_t> slot = Variable(4);
            if (!slot) {
                return Next::kEnd;
            }
            const std::uint32_t after =
                parts_.services.UnloadModule(static_cast<std::uint32_t>(*slot));
            parts_.timer.ClearMessageQueue();
            return Store(4, static_cast<std::int32_t>(after));
        }
        case op::kCallModuleService:
            return CallModuleService();
        case op::kAddMenuItem:
            return AddMenuItem();
        case op::kChangeMenuItem:
            return ChangeMenuItem();
        case op::kRestoreMenuItem:
            return RestoreMenuItem();
        case op::kRemoveMenuItem: {
            const std::optional<std::int32_t> parent = Variable(4);
            if (!parent || memory_.Text(At(8)) == nullptr) {
                return Next::kEnd;
            }
            // The service gets the text's client address; Text was called above just to check that
            // it ends inside the bounds.
            parts_.services.RemoveMenuItem(static_cast<std::uint32_t>(*parent), At(8));
            return Following();
        }
        case op::kScanDescriptors: {
            const char* folder = memory_.Text(At(4));
            if (folder == nullptr) {
                return Next::kEnd;
            }
            parts_.clients.ScanDescriptors(folder);
            return Following();
        }
        case op::kQueueMessage: {
            bool ok = true;
            const char* text = OptionalText(8, ok);
            const char* sound = OptionalText(12, ok);
            if (!ok) {
                return Next::kEnd;
            }
            parts_.timer.QueueMessage(text, sound, f.U32(4));
            return Following();
        }
        case op::kShowMessage:
            return ShowMessage();
        case op::kRegionTable:
            return RegionTable();
        case op::kJumpIfInArea:
            // Tests once and goes on either way, unlike the area opcodes that wait.
            if (InArea(Block(), f, 4) && HeadingMatches(Block(), f.U32(4 + area::kHeading))) {
                return Jump(4 + area::kJump);
            }
            return Following();
        case op::kOpenDocument: {
            const char* document = memory_.Text(At(4));
            std::uint8_t* result = memory_.Bytes(At(8), 1);
            if (document == nullptr || result == nullptr) {
                return Next::kEnd;
            }
            *result = static_cast<std::uint8_t>(parts_.services.OpenDocument(document));
            return Following();
        }

        case op::kRunScript:
            // The nested script is given this run's control, so a cancel made there is seen by Run
            // once this instruction returns.
            context_.RunNested(At(4), control_);
            return Following();
        case op::kStartThread: {
            const Address start = At(4);
            const Address relocation = OptionalAt(8);
            const Address takeoff = OptionalAt(12);
            const ScriptBounds b = control_.bounds;
            // The new thread takes over this run's bounds, so its start and both optional scripts
            // must lie inside them.
            if (!Contains(b, start) || (relocation != 0 && !Contains(b, relocation)) ||
                (takeoff != 0 && !Contains(b, takeoff))) {
                return Next::kEnd;
            }
            context_.StartThread(start, relocation, takeoff, b);
            return Following();
        }
        case op::kStopThread:
            context_.StopThread(At(4));
            return Following();

        case op::kAddObject:
            if (!ObjectInside(At(4))) {
                return Next::kEnd;
            }
            parts_.scene.AddSceneObject(At(4));
            return Following();
        case op::kRemoveObject:
            // The scene writes the block back as it leaves.
            if (!ObjectInside(At(4))) {
                return Next::kEnd;
            }
            parts_.scene.RemoveSceneObject(At(4));
            return Following();
        case op::kSetVar32:
            return SetObjectVariable(kObjectVar32);
        case op::kSetVar16:
            return SetObjectVariable(kObjectVar16);
        case op::kCopyUserPosition: {
            std::uint8_t* out = memory_.Bytes(At(4), aerolane::kPositionRecordSize);
            const std::optional<aerolane::PositionRecord> user =
                aerolane::LoadPositionRecord(Block(), data::kUserPosition);
            if (out == nullptr) {
                return Next::kEnd;
            }
            // With no user position in the block, a zeroed record is stored.
            aerolane::StorePositionRecord({out, aerolane::kPositionRecordSize}, 0,
                                          user.value_or(aerolane::PositionRecord{}));
            return Following();
        }
        case op::kPlaceUser:
            // The record is part of the instruction, from offset 4. Step has already mapped this
            // same range; a range too short for a record gives none, and PlaceUser then ends the
            // script.
            return PlaceUser(
                aerolane::LoadPositionRecord({memory_.Bytes(ip_, length_), length_}, 4));
        case op::kPlaceUserAt: {
            const std::uint8_t* p = memory_.Bytes(At(4), aerolane::kPositionRecordSize);
            if (p == nullptr) {
                return Next::kEnd;
            }
            return PlaceUser(aerolane::LoadPositionRecord({p, aerolane::kPositionRecordSize}, 0));
        }

        case op::kJump:
            return Jump(4);
        case op::kSetVariable:
            return Store(4, f.I32(8));
        case op::kJumpIfVariable: {
            const std::optional<std::int32_t> value = Variable(8);
            if (!value) {
                return Next::kEnd;
            }
            return InRange(*value, f.I32(12), f.I32(16)) ? Jump(4) : Following();
        }
        case op::kWriteHostVariable:
            WriteHostVariable(Block(), f.U32(4), f.U32(8));
            return Following();
        case op::kJumpIfHostVariable: {
            // Compared as signed: a host value of 0xFFFFFFFF counts as -1.
            const auto value = static_cast<std::int32_t>(ReadHostVariable(Block(), f.U32(8)));
            return InRange(value, f.I32(12), f.I32(16)) ? Jump(4) : Following();
        }
        case op::kRandom: {
            // Scales 0..65535 to 0..n-1 for a positive n. With n = 10, r = 32768 gives 327680 /
            // 65536 = 5 and the largest r, 65535, gives 9. The 64-bit product cannot overflow.
            const std::int64_t r = parts_.host.Random16() & 0xFFFFU;
            return Store(4, static_cast<std::int32_t>(r * f.I32(8) / 65536));
        }
        case op::kWakeOrResume: {
            // Bit 0 decides what the address at 4 is: a thread to wake, or else a mover to resume.
            const std::uint32_t flags = f.U32(8);
            if ((flags & kWakeRequested) != 0) {
                context_.WakeThread(At(4), flags);
            } else {
                ResumeMover(parts_.scene, At(4), flags);
            }
            return Following();
        }
        case op::kHeightAboveGround: {
            const auto altitude = Read<std::uint32_t>(Block(), data::kUserAltitudeInt);
            // The ground is in 1/256 m; the shift rounds down.
            const std::int32_t ground = Read<std::int32_t>(Block(), data::kGroundElevation) >> 8;
            // Subtracted as unsigned so that it wraps without overflow. Altitude 350 over ground
            // 25728 (100.5 m) gives 350 - 100 = 250; altitude 90 over the same ground comes out as
            // -10.
            return Store(4,
                         static_cast<std::int32_t>(altitude - static_cast<std::uint32_t>(ground)));
        }
        case op::kNoOperation:
            return Following();
        case op::kSwitch:
            return Switch();
        default:
            return Following();
    }
}

// Areas 0x0002 and 0x0003: wait until inside, then jump when the heading
// matches. `jumpBase` + the record's jump offset is the target.
Next ScriptRun::WaitArea(const Fields& f, std::size_t at, Address jumpBase) {
    if (!InArea(Block(), f, at)) {
        return Next::kWait;
    }
    return JumpIfHeading(f.U32(at + area::kHeading), jumpBase + f.U32(at + area::kJump));
}

Next ScriptRun::WaitNear() {
    const Fields& f = *fields_;
    aerolane::PositionRecord point{};
    // The script gives the high 32 bits of each coordinate; the low half is 0. The shift is done
    // unsigned so that negative coordinates keep their bits.
    point.latitude = static_cast<std::int64_t>(static_cast<std::uint64_t>(f.U32(4)) << 32);
    point.longitude = static_cast<std::int64_t>(static_cast<std::uint64_t>(f.U32(8)) << 32);
    const aerolane::PositionRecord user =
        aerolane::LoadPositionRecord(Block(), data::kUserPosition).value_or(point);
    const DistanceBearing to = parts_.host.DistanceAndBearing(user, point);
    if (std::int64_t{to.distance} >= f.I32(12) || !WithinAltitude(Block(), f.I32(16), f.I32(20))) {
        return Next::kWait;
    }
    return JumpIfHeading(f.U32(24), At(28));
}

// The ground counter is the hub's, shared by every thread that waits here.
Next ScriptRun::WaitGround() {
    const Fields& f = *fields_;
    // Outside the area the counter is left as it stands; being airborne inside it sets it back to
    // 0.
    if (!InLatLon(Block(), f, 4)) {
        return Next::kWait;
    }
    std::uint32_t& counter = context_.GroundCounter();
    if (Read<std::uint16_t>(Block(), data::kUserOnGround) == 0) {
        counter = 0;
        return Next::kWait;
    }
    // Each thread that reaches this line adds one, so two threads waiting on the ground bring the
    // count up twice as fast. The wait is over when the count gets to kGroundTicks.
    if (++counter < script::kGroundTicks) {
        return Next::kWait;
    }
    counter = 0;
    return JumpIfHeading(f.U32(20), At(24));
}

Next ScriptRun::AddMenuItem() {
    const std::optional<std::int32_t> parent = Variable(4);
    const Address handler = OptionalAt(12);
    // The place for the slot at 20 is checked along with the rest, so no item is added whose slot
    // could not be stored.
    if (!parent || memory_.Text(At(8)) == nullptr ||
        (handler != 0 && !Contains(control_.bounds, handler)) ||
        memory_.Bytes(At(20), 4) == nullptr) {
        return Next::kEnd;
    }
    const std::uint32_t slot = parts_.services.AddMenuItem(
        static_cast<std::uint32_t>(*parent), At(8), handler, fields_->U32(16) | kMenuItemScript);
    return Store(20, static_cast<std::int32_t>(slot));
}

Next ScriptRun::ChangeMenuItem() {
    const std::optional<std::int32_t> parent = Variable(4);
    bool ok = parent.has_value() && memory_.Text(At(8)) != nullptr;
    OptionalText(12, ok);
    const Address handler = OptionalAt(16);
    // Mapped before the change, so the old item is not replaced without a place to save it.
    std::uint8_t* save = memory_.Bytes(At(24), script::kMenuSaveSize);
    if (!ok || (handler != 0 && !Contains(control_.bounds, handler)) || save == nullptr) {
        return Next::kEnd;
    }
    SavedMenuItem before;
    parts_.services.ChangeMenuItem(static_cast<std::uint32_t>(*parent), At(8), OptionalAt(12),
                                   handler, fields_->U32(20) | kMenuItemScript, &before);
    // Text, handler and flags at 0, 4 and 8 is the order in which RestoreMenuItem reads them back.
    aerolane::StoreLEUnchecked(save, before.text);
    aerolane::StoreLEUnchecked(save + 4, before.handler);
    aerolane::StoreLEUnchecked(save + 8, before.itemFlags);
    return Following();
}

// The save area is the client's to write: what it names is checked again.
Next ScriptRun::RestoreMenuItem() {
    const std::optional<std::int32_t> parent = Variable(4);
    const std::optional<Fields> save = Referenced(At(12), script::kMenuSaveSize);
    if (!parent || !save || memory_.Text(At(8)) == nullptr) {
        return Next::kEnd;
    }
    // Copied out once, so the values checked below are the ones handed to the service.
    const SavedMenuItem saved{save->U32(0), save->U32(4), save->U32(8)};
    if ((saved.text != 0 && memory_.Text(saved.text) == nullptr) ||
        (saved.handler != 0 && !Contains(control_.bounds, saved.handler))) {
        return Next::kEnd;
    }
    parts_.services.ChangeMenuItem(static_cast<std::uint32_t>(*parent), At(8), saved.text,
                                   saved.handler, saved.itemFlags, nullptr);
    return Following();
}

Next ScriptRun::LoadModule() {
    char* name = memory_.Text(At(4));
    if (name == nullptr || memory_.Bytes(At(8), 4) == nullptr) {
        return Next::kEnd;
    }
    // "X.DLL" loses its extension in place: the host adds it for the kind.
    const std::size_t length = std::strlen(name);
    constexpr char kExtension[] = ".DLL";
    // Shorter names have no room for the extension, and length - 4 would wrap below zero.
    if (length >= 4) {
        bool dll = true;
        for (std::size_t i = 0; i < 4; ++i) {
            const char c = name[length - 4 + i];
            dll = dll && (c == kExtension[i] || c == kExtension[i] + ('a' - 'A'));
        }
        if (dll) {
            // This shortens the script's own text: GAUGE.DLL, 9 characters, gets its NUL at index
            // 5 and stays GAUGE.
            name[length - 4] = '\0';
        }
    }
    return Store(8, static_cast<std::int32_t>(parts_.services.LoadModule(name)));
}

Next ScriptRun::CallModuleService() {
    const std::optional<std::int32_t> slot = Variable(4);
    const Address parameter = At(12);
    if (!slot || memory_.Bytes(parameter, 4) == nullptr || memory_.Bytes(At(16), 4) == nullptr) {
        return Next::kEnd;
    }
    std::int32_t result = 0;
    // Slot 0 makes no call, and 0 is stored as the result.
    if (*slot != 0) {
        result = parts_.services.CallModuleService(static_cast<std::uint32_t>(*slot),
                                                   fields_->U32(8), parameter);
    }
    return Store(16, result);
}

Next ScriptRun::ShowMessage() {
    bool ok = true;
    const char* title = OptionalText(4, ok);
    const char* text = OptionalText(8, ok);
    std::uint32_t picture = 0;
    if (fields_->U32(16) != 0) {
        const std::optional<std::int32_t> variable = Variable(16);
        ok = ok && variable.has_value();
        picture = static_cast<std::uint32_t>(variable.value_or(0));
    }
    if (!ok || memory_.Bytes(At(20), 4) == nullptr) {
        return Next::kEnd;
    }
    return Store(
        20, parts_.services.ShowMessage(title != nullptr ? title : "", text != nullptr ? text : "",
                                        fields_->U32(12), picture));
}

// The table stays where it is: the tick reads it through the same bounds.
Next ScriptRun::RegionTable() {
    const std::uint32_t count = fields_->U32(4);
    // Dividing the room left avoids an overflow that count times entry size could have. The
    // subtraction needs length_ to be at least kRegionEntries.
    if (count > (length_ - script::kRegionEntries) / script::kRegionEntrySize) {
        return Next::kEnd;
    }
    context_.SetRegionTable(ip_ + script::kRegionEntries, count, control_.bounds);
    return Following();
}

Next ScriptRun::PlaceUser(const std::optional<aerolane::PositionRecord>& position) {
    if (!position) {
        return Next::kEnd;
    }
    const aerolane::MutableByteSpan block = Block();
    // Brings the user to a standstill on the ground at the new position; the block is complete
    // before the context is told.
    aerolane::StorePositionRecord(block, data::kUserPosition, *position);
    aerolane::StoreLE<std::uint16_t>(block, data::kUserSpeed, 0);
    aerolane::StoreLE<std::uint8_t>(block, data::kUserOnGround, 1);
    aerolane::StoreLE<std::uint8_t>(block, data::kUserGroundState, 0x0F);
    aerolane::StoreLE<std::uint32_t>(block, data::kUserPlaced, 1);
    context_.UserPlaced();
    return Following();
}

// The scene writes the variable inside the object block: the block and the
// variable must be inside the bounds.
Next ScriptRun::SetObjectVariable(std::size_t width) {
    const Address object = At(4);
    const std::uint32_t index = fields_->U32(8);
    // The index limit keeps index + 1 from wrapping: 0xFFFFFFFF would become 0 and ask for no room
    // at all. For index 3 of width 4, (3 + 1) * 4 = 16 bytes must follow the object block.
    if (!control_.bounds.Unbounded() &&
        (index > 0xFFFFU || !ObjectInside(object, (index + 1) * width))) {
        return Next::kEnd;
    }
    if (width == kObjectVar32) {
        parts_.scene.SetObjectVar32(object, index, fields_->U32(12));
    } else {
        parts_.scene.SetObjectVar16(object, index, fields_->U32(12));
    }
    return Following();
}

Next ScriptRun::Switch() {
    const std::optional<std::int32_t> value = Variable(4);
    const std::uint32_t count = fields_->U32(8);
    if (!value || count > (length_ - script::kSwitchPairs) / script::kSwitchPairSize) {
        return Next::kEnd;
    }
    // With equal values the first pair wins; the jump at 12 is taken when none matches.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t pair = script::kSwitchPairs + i * script::kSwitchPairSize;
        if (fields_->I32(pair) == *value) {
            return Jump(pair + 4);
        }
    }
    return Jump(12);
}

}  // namespace

bool HeadingMatches(aerolane::ByteSpan dataBlock, std::uint32_t heading) {
    // Values from kAnyHeading up stand for no heading test.
    if (heading >= script::kAnyHeading) {
        return true;
    }
    const std::uint32_t user = Read<std::uint16_t>(dataBlock, data::kUserHeading16);
    std::uint32_t d = user > heading ? user - heading : heading - user;
    // Takes the short way round the circle: user 0xFF00 and heading 0x0100 differ by 0xFE00, which
    // becomes 0x10000 - 0xFE00 = 0x200.
    if (d > 0x8000U) {
        d = 0x10000U - d;
    }
    return d <= script::kHeadingTolerance;
}

// Returns 1 when the thread waits, with thread.ip set to where it resumes, and 0 when it ended,
// was cancelled or ran out of budget, with thread.ip left unwritten.
std::int32_t InterpretThread(ThreadRecord& thread, bool synchronous, const ScriptParts& parts,
                             ScriptContext& context, RunControl& control) {
    return ScriptRun(thread, synchronous, parts, context, control).Run();
}

}  // namespace aerolane::nexus
