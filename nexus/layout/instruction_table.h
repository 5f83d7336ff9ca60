// The script and motion instruction sets as tables: each instruction's
// mnemonic and its fields by name, offset, width and what an offset field
// refers to. The hub's FixedSize answers are checked against these tables at
// compile time, and the authoring tools read and write instructions through
// them, so an instruction's layout exists once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "nexus/layout/motion_instructions.h"
#include "nexus/layout/script_layout.h"

namespace aerolane::nexus::instructions {

// Describes binary instructions as constant data and proves during compilation that the rows match
// the interpreters' own size functions. A row of kScriptSet or kMotionSet points to a Field array;
// Width and FieldsEnd turn that array into a length, and FixedLength extends it to where a tail of
// region or case entries begins. Find gives the row for a set and an opcode, and TailStart and
// TailFields tell how to walk the entries behind it. All of it is constant, so no state is shared.
// A new instruction needs its row and its FixedSize answer together, or the last static_assert
// stops the build.
enum class FieldType : std::uint8_t {
    kU16,
    kU32,        // a count, flags or an identifier
    kI32,        // a signed value
    kFixed,      // i64, 32.32 fixed point
    kLatitude,   // i32 integer part of a latitude, in latitude units
    kLongitude,  // i32 integer part of a longitude, 2^32 per turn
    kOffset,     // u32 offset from the instruction's (or block's) start
};

// What an offset field names; the checker and the reference page use it.
enum class Target : std::uint8_t {
    kNone,       // not an offset
    kJump,       // an instruction of the same program
    kScript,     // a script's first instruction
    kThreadId,   // the start script naming a thread (not run)
    kMotion,     // a motion program's first instruction
    kText,       // a NUL-terminated text
    kVariable,   // an i32 variable
    kByte,       // a one-byte variable
    kObject,     // an object block
    kBlock,      // a block of kBlockSize bytes the instruction reads
    kArea,       // an area record of script::area::kSize bytes
    kPosition,   // a 36-byte position record
    kSaveArea,   // the 12-byte menu save area
    kParameter,  // a module service's parameter block
    kModel,      // model data (the simulator's)
};

// One value inside an instruction, entry or block. The offset is a single byte, so fields can
// start no further than byte 255; a larger constant in a row is a narrowing error and does not
// compile. Rows for plain values stop after the type and take the defaults.
struct Field {
    std::string_view name;
    std::uint8_t offset;
    FieldType type;
    Target target = Target::kNone;
    bool optional = false;  // an offset of 0 names nothing
};

// Bytes the value takes as stored. The default covers the 32-bit types: kU32, kI32, kLatitude,
// kLongitude and kOffset. A new type of another width needs its own case, since it would otherwise
// count as 4 and falsify the lengths derived from it.
constexpr std::size_t Width(FieldType type) {
    switch (type) {
        case FieldType::kU16:
            return 2;
        case FieldType::kFixed:
            return 8;
        default:
            return 4;
    }
}

// Entries after the fixed fields, as many as the length holds.
enum class Tail : std::uint8_t { kNone, kRegions, kCases };

// Rows read in table order; the padding of a few dozen constants is nothing.
struct Instruction {  // NOLINT(clang-analyzer-optin.performance.Padding)
    // Unique within one set, not across both, so a lookup needs the set as well as the opcode.
    std::uint16_t opcode;
    std::string_view mnemonic;
    // A view, not a copy: the array must outlive the row, as the constant arrays in detail do.
    std::span<const Field> fields;
    std::string_view summary;
    // Rows are filled by position, so a row that sets ends must write its tail first, as end and
    // jump do with Tail::kNone.
    Tail tail = Tail::kNone;
    // Control never falls through to the next instruction.
    bool ends = false;
};

// Gives the first byte past the furthest field. It takes the maximum over the array instead of
// trusting the last entry, so the order of the fields does not matter. For kGround the jump at 24
// is 4 bytes wide, which gives 28.
constexpr std::size_t FieldsEnd(std::span<const Field> fields) {
    // Instruction fields start at offset 4, so an instruction without fields still has a length of
    // 4. The entry and block arrays begin with a 4-byte field at 0 and reach this floor anyway, so
    // it does not distort their sizes.
    std::size_t end = 4;
    for (const Field& f : fields) {
        end = f.offset + Width(f.type) > end ? f.offset + Width(f.type) : end;
    }
    return end;
}

// Region entry of script 0x0415 and switch case of 0x0816 / 0x0814.
inline constexpr Field kRegionEntry[] = {
    {"code", 0, FieldType::kU32},
    {"lat_low", 4, FieldType::kLatitude},
    {"lat_high", 8, FieldType::kLatitude},
    {"lon_low", 12, FieldType::kLongitude},
    {"lon_high", 16, FieldType::kLongitude},
};
// The last longitude ends at 16 + 4 = 20. The layout header's entry size must be the same, or a
// reader stepping by it would drift off the entry boundaries.
static_assert(FieldsEnd(kRegionEntry) == script::kRegionEntrySize);
inline constexpr Field kCaseEntry[] = {
    {"value", 0, FieldType::kI32},
    {"jump", 4, FieldType::kOffset, Target::kJump},
};
// Both sets share one case layout of 4 + 4 = 8 bytes, so it is held to both headers' pair sizes.
// If one set's pairs changed, that set would need an array of its own and TailFields would have to
// be told the set.
static_assert(FieldsEnd(kCaseEntry) == script::kSwitchPairSize);
static_assert(FieldsEnd(kCaseEntry) == motion::kSwitchPairSize);

// The object block a scene object is, offsets from the block's start.
inline constexpr Field kObjectBlockFields[] = {
    {"far", 0, FieldType::kOffset, Target::kModel},
    {"near", 4, FieldType::kOffset, Target::kModel},
    {"visible_range", 8, FieldType::kU32},
    {"near_range", 12, FieldType::kU16},
    {"flags", 14, FieldType::kU16},
    {"motion", 16, FieldType::kOffset, Target::kMotion, true},
    {"lat", 20, FieldType::kFixed},
    {"lon", 28, FieldType::kFixed},
    {"alt", 36, FieldType::kFixed},
    {"pitch", 44, FieldType::kI32},
    {"bank", 48, FieldType::kI32},
    {"heading", 52, FieldType::kU32},
};
// The heading ends at 52 + 4 = 56. The fields are packed by offset, not by natural alignment: lat
// is 8 bytes wide but starts at 20, which is no multiple of 8, so its bytes should be copied out
// rather than read through a 64-bit pointer.
static_assert(FieldsEnd(kObjectBlockFields) == kObjectBlockSize);

namespace detail {
using FT = FieldType;
using T = Target;

// Serves both wait_area and jump_if_in_area; whether the program waits depends on the opcode
// alone. The jump at 40 makes the instruction 44 bytes long.
inline constexpr Field kArea[] = {
    {"lat_low", 4, FT::kLatitude},   {"lat_high", 8, FT::kLatitude},
    {"lon_low", 12, FT::kLongitude}, {"lon_high", 16, FT::kLongitude},
    {"altitude", 20, FT::kI32},      {"tolerance", 24, FT::kI32},
    {"speed_low", 28, FT::kI32},     {"speed_high", 32, FT::kI32},
    {"heading", 36, FT::kU32},       {"jump", 40, FT::kOffset, T::kJump},
};
// The instruction holds just the offset of the area, 8 bytes in all. The jump inside that record
// counts from the block's start - 4; from that base the block's first byte lies at +4, where the
// fields of kArea also begin.
inline constexpr Field kAreaBlock[] = {{"area", 4, FT::kOffset, T::kArea}};
inline constexpr Field kNear[] = {
    {"lat", 4, FT::kLatitude},           {"lon", 8, FT::kLongitude},  {"radius", 12, FT::kI32},
    {"altitude", 16, FT::kI32},          {"tolerance", 20, FT::kI32}, {"heading", 24, FT::kU32},
    {"jump", 28, FT::kOffset, T::kJump},
};
// Matches kArea up to offset 19, then leaves out altitude, tolerance and the speeds, so heading is
// at 20 instead of 36 and jump at 24 instead of 40. The two arrays cannot stand in for one
// another.
inline constexpr Field kGround[] = {
    {"lat_low", 4, FT::kLatitude},   {"lat_high", 8, FT::kLatitude},
    {"lon_low", 12, FT::kLongitude}, {"lon_high", 16, FT::kLongitude},
    {"heading", 20, FT::kU32},       {"jump", 24, FT::kOffset, T::kJump},
};
// The unit of n depends on the set that uses it: with n = 10 a script waits 60 timer ticks, while
// a motion program waits 1280 motion clock units.
inline constexpr Field kCount[] = {{"n", 4, FT::kI32}};
inline constexpr Field kWaitUntil[] = {
    {"variable", 4, FT::kOffset, T::kVariable}, {"low", 8, FT::kI32}, {"high", 12, FT::kI32}};
// The buffer is an offset without a target kind. Code that sorts fields by target sees kNone here
// and has to look at the type to know that the value is an offset.
inline constexpr Field kSelect[] = {{"name", 4, FT::kOffset, T::kText},
                                    {"buffer", 8, FT::kOffset},
                                    {"size", 12, FT::kU32},
                                    {"jump", 16, FT::kOffset, T::kJump}};
inline constexpr Field kLoadPicture[] = {{"file", 4, FT::kOffset, T::kText},
                                         {"variable", 8, FT::kOffset, T::kVariable}};
inline constexpr Field kVariable[] = {{"variable", 4, FT::kOffset, T::kVariable}};
inline constexpr Field kLoadModule[] = {{"name", 4, FT::kOffset, T::kText},
                                        {"slot", 8, FT::kOffset, T::kVariable}};
inline constexpr Field kSlot[] = {{"slot", 4, FT::kOffset, T::kVariable}};
// Shared by both sets. The service is looked up in the module held by the slot, so load_module
// must have filled that slot before the call runs.
inline constexpr Field kCall[] = {{"slot", 4, FT::kOffset, T::kVariable},
                                  {"service", 8, FT::kU32},
                                  {"parameter", 12, FT::kOffset, T::kParameter},
                                  {"result", 16, FT::kOffset, T::kVariable}};
inline constexpr Field kAddMenu[] = {{"parent", 4, FT::kOffset, T::kVariable},
                                     {"text", 8, FT::kOffset, T::kText},
                                     {"handler", 12, FT::kOffset, T::kScript, true},
                                     {"flags", 16, FT::kU32},
                                     {"result", 20, FT::kOffset, T::kVariable}};
// The save area receives what the item was, and restore_menu_item reads it back through
// kRestoreMenu. Both instructions must therefore name the same area, and nothing may overwrite it
// in between.
inline constexpr Field kChangeMenu[] = {{"parent", 4, FT::kOffset, T::kVariable},
                                        {"text", 8, FT::kOffset, T::kText},
                                        {"new_text", 12, FT::kOffset, T::kText, true},
                                        {"handler", 16, FT::kOffset, T::kScript, true},
                                        {"flags", 20, FT::kU32},
                                        {"save", 24, FT::kOffset, T::kSaveArea}};
inline constexpr Field kRestoreMenu[] = {{"parent", 4, FT::kOffset, T::kVariable},
                                         {"text", 8, FT::kOffset, T::kText},
                                         {"save", 12, FT::kOffset, T::kSaveArea}};
inline constexpr Field kRemoveMenu[] = {{"parent", 4, FT::kOffset, T::kVariable},
                                        {"text", 8, FT::kOffset, T::kText}};
inline constexpr Field kFolder[] = {{"folder", 4, FT::kOffset, T::kText}};
inline constexpr Field kMessage[] = {{"seconds", 4, FT::kU32},
                                     {"text", 8, FT::kOffset, T::kText, true},
                                     {"sound", 12, FT::kOffset, T::kText, true}};
inline constexpr Field kShowMessage[] = {{"title", 4, FT::kOffset, T::kText, true},
                                         {"text", 8, FT::kOffset, T::kText, true},
                                         {"box_flags", 12, FT::kU32},
                                         {"picture", 16, FT::kOffset, T::kVariable, true},
                                         {"result", 20, FT::kOffset, T::kVariable}};
// The count belongs to the fixed 8 bytes; the entries follow as the tail. With a count of 0 the
// instruction is complete without entries.
inline constexpr Field kRegions[] = {{"count", 4, FT::kU32}};
inline constexpr Field kOpenDocument[] = {{"document", 4, FT::kOffset, T::kText},
                                          {"result", 8, FT::kOffset, T::kByte}};
inline constexpr Field kScript[] = {{"script", 4, FT::kOffset, T::kScript}};
// Laid out like kScript, but the offset merely identifies a thread by the script it was started
// with. Code that follows control flow must not treat it as a call.
inline constexpr Field kThreadId[] = {{"script", 4, FT::kOffset, T::kThreadId}};
inline constexpr Field kThread[] = {{"start", 4, FT::kOffset, T::kScript},
                                    {"relocation", 8, FT::kOffset, T::kScript, true},
                                    {"takeoff", 12, FT::kOffset, T::kScript, true}};
inline constexpr Field kObject[] = {{"object", 4, FT::kOffset, T::kObject}};
inline constexpr Field kObjectVar[] = {
    {"object", 4, FT::kOffset, T::kObject}, {"index", 8, FT::kU32}, {"value", 12, FT::kU32}};
// Differs from kObjectVar just in letting the object be 0. A motion program has an object of its
// own for 0 to stand for; the script rows use kObjectVar, where the object has to be named.
inline constexpr Field kOwnObjectVar[] = {
    {"object", 4, FT::kOffset, T::kObject, true}, {"index", 8, FT::kU32}, {"value", 12, FT::kU32}};
inline constexpr Field kPositionAt[] = {{"position", 4, FT::kOffset, T::kPosition}};
// Bytes 4 to 39 hold three 8-byte and three 4-byte values, 24 + 12 = 36, the size of the position
// record that kPositionAt refers to. The meaning varies with the instruction: a position for
// place_user, offsets from the user for attach, increments on the base for place_from_base.
inline constexpr Field kPosition[] = {{"lat", 4, FT::kFixed},  {"lon", 12, FT::kFixed},
                                      {"alt", 20, FT::kFixed}, {"pitch", 28, FT::kI32},
                                      {"bank", 32, FT::kI32},  {"heading", 36, FT::kU32}};
inline constexpr Field kJump[] = {{"jump", 4, FT::kOffset, T::kJump}};
inline constexpr Field kSet[] = {{"variable", 4, FT::kOffset, T::kVariable},
                                 {"value", 8, FT::kI32}};
// The jump comes first and the variable second, unlike kSet and kWaitUntil, which have the
// variable at 4. Both bounds are inclusive, so low = high = 3 tests for exactly 3.
inline constexpr Field kJumpIf[] = {{"jump", 4, FT::kOffset, T::kJump},
                                    {"variable", 8, FT::kOffset, T::kVariable},
                                    {"low", 12, FT::kI32},
                                    {"high", 16, FT::kI32}};
inline constexpr Field kWriteHost[] = {{"id", 4, FT::kU32}, {"value", 8, FT::kU32}};
inline constexpr Field kJumpIfHost[] = {{"jump", 4, FT::kOffset, T::kJump},
                                        {"id", 8, FT::kU32},
                                        {"low", 12, FT::kI32},
                                        {"high", 16, FT::kI32}};
inline constexpr Field kRandom[] = {{"variable", 4, FT::kOffset, T::kVariable}, {"n", 8, FT::kI32}};
// The reference has no target kind because what it names depends on flags: a thread when bit 0 is
// set, a mover otherwise. One fixed kind would be wrong for one of the two.
inline constexpr Field kWake[] = {{"reference", 4, FT::kOffset}, {"flags", 8, FT::kU32}};
// A nop still carries this value, so its smallest length is 8 and not the 4 of an instruction
// without fields.
inline constexpr Field kValue[] = {{"value", 4, FT::kU32}};
inline constexpr Field kScriptSwitch[] = {{"variable", 4, FT::kOffset, T::kVariable},
                                          {"count", 8, FT::kU32},
                                          {"default", 12, FT::kOffset, T::kJump}};

// Motion only.
inline constexpr Field kSegment[] = {{"lat", 4, FT::kFixed},  {"lon", 12, FT::kFixed},
                                     {"alt", 20, FT::kFixed}, {"pitch", 28, FT::kI32},
                                     {"bank", 32, FT::kI32},  {"heading", 36, FT::kU32},
                                     {"speed", 40, FT::kI32}};
inline constexpr Field kSegmentFlags[] = {{"lat", 4, FT::kFixed},  {"lon", 12, FT::kFixed},
                                          {"alt", 20, FT::kFixed}, {"pitch", 28, FT::kI32},
                                          {"bank", 32, FT::kI32},  {"heading", 36, FT::kU32},
                                          {"speed", 40, FT::kI32}, {"segment_flags", 44, FT::kU32}};
// There is no speed here, so segment_flags lies at 40, where kSegmentFlags has its speed. Using
// one array for the other would read a speed as flags.
inline constexpr Field kAttachFlags[] = {{"lat", 4, FT::kFixed},         {"lon", 12, FT::kFixed},
                                         {"alt", 20, FT::kFixed},        {"pitch", 28, FT::kI32},
                                         {"bank", 32, FT::kI32},         {"heading", 36, FT::kU32},
                                         {"segment_flags", 40, FT::kU32}};
inline constexpr Field kRamp[] = {{"from", 4, FT::kI32}, {"to", 8, FT::kI32}, {"n", 12, FT::kI32}};
inline constexpr Field kBlock[] = {{"block", 4, FT::kOffset, T::kBlock}};
// The 2-byte bits at 8 end the instruction at 10. Lengths are not rounded up to a multiple of 4,
// and the interpreter's FixedSize has to give the same 10.
inline constexpr Field kObjectFlags[] = {{"object", 4, FT::kOffset, T::kObject, true},
                                         {"bits", 8, FT::kU16}};
// The value to compare comes from an object's variable, named by object and index, where the
// script switch reads one i32 variable. The extra field moves count and default on by 4 bytes,
// which is why TailStart asks for the set.
inline constexpr Field kMotionSwitch[] = {{"object", 4, FT::kOffset, T::kObject, true},
                                          {"index", 8, FT::kU32},
                                          {"count", 12, FT::kU32},
                                          {"default", 16, FT::kOffset, T::kJump}};
// The same four values that open an object block, each 4 bytes further on to leave room for the
// instruction's start: near_range is at 12 there and at 16 here. Being 2 bytes wide, it ends the
// instruction at 18.
inline constexpr Field kModels[] = {{"far", 4, FT::kOffset, T::kModel},
                                    {"near", 8, FT::kOffset, T::kModel},
                                    {"visible_range", 12, FT::kU32},
                                    {"near_range", 16, FT::kU16}};
}  // namespace detail

namespace sop = script::op;
namespace mop = motion::op;

// For instructions that consist of their first 4 bytes alone, such as yield, hide and show;
// FieldsEnd answers 4 for it.
inline constexpr std::span<const Field> kNone{};

// Row order has no effect, since Find searches by opcode. The rows marked as ending are end, jump
// and switch; switch belongs there because an unmatched value goes to its default. Conditional
// jumps stay unmarked, as control passes to the next instruction when the test fails.
inline constexpr Instruction kScriptSet[] = {
    {sop::kWaitArea, "wait_area", detail::kArea,
     "wait until the user is in the area; then jump if the heading matches"},
    {sop::kWaitAreaBlock, "wait_area_block", detail::kAreaBlock,
     "as wait_area, with the area in a block; the jump counts from the block's start - 4"},
    {sop::kWaitNear, "wait_near", detail::kNear,
     "wait until the user is within radius of the point and tolerance of the altitude; then jump "
     "if the heading matches"},
    {sop::kWaitGround, "wait_ground", detail::kGround,
     "wait until the user is in the area and 12 ticks on the ground; then jump if the heading "
     "matches"},
    {sop::kWait, "wait", detail::kCount, "wait 6 x n timer ticks"},
    {sop::kWaitUntil, "wait_until", detail::kWaitUntil, "wait until low <= variable <= high"},
    {sop::kYield, "yield", kNone, "yield until the next tick"},
    {sop::kEnd, "end", kNone, "end of the script", Tail::kNone, true},
    {sop::kSelectHostObject, "select_host_object", detail::kSelect,
     "select a host object by name; not found: jump"},
    {sop::kLoadPicture, "load_picture", detail::kLoadPicture, "variable = the loaded picture"},
    {sop::kReleasePicture, "release_picture", detail::kVariable,
     "release the picture in the variable"},
    {sop::kLoadModule, "load_module", detail::kLoadModule,
     "load a simulator module into the slot (a .DLL extension is dropped)"},
    {sop::kUnloadModule, "unload_module", detail::kSlot,
     "unload the slot's module; clear the message queue"},
    {sop::kCallModuleService, "call_service", detail::kCall,
     "result = service of the slot's module with the parameter's address"},
    {sop::kAddMenuItem, "add_menu_item", detail::kAddMenu,
     "add a menu item whose handler is a script"},
    {sop::kChangeMenuItem, "change_menu_item", detail::kChangeMenu,
     "change a menu item, saving what it was"},
    {sop::kRestoreMenuItem, "restore_menu_item", detail::kRestoreMenu,
     "change a menu item back to what was saved"},
    {sop::kRemoveMenuItem, "remove_menu_item", detail::kRemoveMenu, "remove a menu item"},
    {sop::kScanDescriptors, "scan_descriptors", detail::kFolder,
     "scan a folder for client descriptors"},
    {sop::kQueueMessage, "queue_message", detail::kMessage, "queue an on-screen message"},
    {sop::kShowMessage, "show_message", detail::kShowMessage, "show a message box"},
    {sop::kRegionTable, "region_table", detail::kRegions,
     "count != 0: the entries become the region table; 0: no table", Tail::kRegions},
    {sop::kJumpIfInArea, "jump_if_in_area", detail::kArea,
     "jump if in the area and the heading matches (no wait)"},
    {sop::kOpenDocument, "open_document", detail::kOpenDocument, "byte result = open the document"},
    {sop::kRunScript, "run_script", detail::kScript, "run a script to its end"},
    {sop::kStartThread, "start_thread", detail::kThread, "start a thread"},
    {sop::kStopThread, "stop_thread", detail::kThreadId, "stop the thread started at script"},
    {sop::kAddObject, "add_object", detail::kObject, "add a scene object"},
    {sop::kSetVar32, "set_object_var32", detail::kObjectVar, "set a 32-bit object variable"},
    {sop::kRemoveObject, "remove_object", detail::kObject, "remove a scene object"},
    {sop::kCopyUserPosition, "copy_user_position", detail::kPositionAt,
     "copy the user position there"},
    {sop::kPlaceUser, "place_user", detail::kPosition, "place the user aircraft at the position"},
    {sop::kPlaceUserAt, "place_user_at", detail::kPositionAt,
     "place the user aircraft at the position there"},
    {sop::kJump, "jump", detail::kJump, "jump", Tail::kNone, true},
    {sop::kSetVariable, "set", detail::kSet, "variable = value"},
    {sop::kJumpIfVariable, "jump_if", detail::kJumpIf, "jump if low <= variable <= high"},
    {sop::kWriteHostVariable, "write_host_variable", detail::kWriteHost, "write a host variable"},
    {sop::kJumpIfHostVariable, "jump_if_host", detail::kJumpIfHost,
     "jump if low <= host variable <= high"},
    {sop::kRandom, "random", detail::kRandom, "variable = random below n"},
    {sop::kWakeOrResume, "wake_or_resume", detail::kWake,
     "flags bit 0: wake a thread; otherwise resume a mover"},
    {sop::kSetVar16, "set_object_var16", detail::kObjectVar, "set a 16-bit object variable"},
    {sop::kHeightAboveGround, "height_above_ground", detail::kVariable,
     "variable = the user's height above the ground"},
    {sop::kNoOperation, "nop", detail::kValue, "nothing"},
    {sop::kSwitch, "switch", detail::kScriptSwitch,
     "jump by the first case whose value equals the variable, else by default", Tail::kCases, true},
};

// Many rows use the same field arrays as the script set, so changing such an array changes both
// sets and must suit both FixedSize functions. Suspend is not marked as ending, because the
// program can be resumed after it.
inline constexpr Instruction kMotionSet[] = {
    {mop::kWait, "wait", detail::kCount, "wait n x 128 motion clock units"},
    {mop::kWaitUntil, "wait_until", detail::kWaitUntil, "wait until low <= variable <= high"},
    {mop::kSuspend, "suspend", kNone, "suspend until resumed"},
    {mop::kYield, "yield", kNone, "yield until the next frame"},
    {mop::kSegmentTo, "segment_to", detail::kSegment, "segment to the position"},
    {mop::kSegmentBy, "segment_by", detail::kSegment, "segment by increments (heading unchanged)"},
    {mop::kFollow, "follow", detail::kSegment, "follow the user at offsets"},
    {mop::kAttach, "attach", detail::kPosition, "attach to the user at offsets"},
    {mop::kRamp, "ramp", detail::kRamp, "ramp the model value over n x 128 units"},
    {mop::kSegmentFromBase, "segment_from_base", detail::kSegmentFlags,
     "segment to base + increments"},
    {mop::kSegmentToBlock, "segment_to_block", detail::kBlock, "segment to the block's position"},
    {mop::kSegmentByFlags, "segment_by_flags", detail::kSegmentFlags,
     "segment by increments from where the object is"},
    {mop::kSegmentByBlock, "segment_by_block", detail::kBlock, "segment by the block's increments"},
    {mop::kFollowFlags, "follow_flags", detail::kSegmentFlags,
     "follow the user at offsets, with segment flags"},
    {mop::kFollowBlock, "follow_block", detail::kBlock, "follow the user at the block's offsets"},
    {mop::kAttachFlags, "attach_flags", detail::kAttachFlags,
     "attach to the user at offsets, with segment flags"},
    {mop::kAttachBlock, "attach_block", detail::kBlock,
     "attach to the user at the block's offsets"},
    {mop::kEnd, "end", kNone, "end of the program: the object is removed", Tail::kNone, true},
    {mop::kCallModuleService, "call_service", detail::kCall, "as in scripts"},
    {mop::kQueueMessage, "queue_message", detail::kMessage, "queue an on-screen message"},
    {mop::kRunScript, "run_script", detail::kScript, "run a script to its end"},
    {mop::kStartThread, "start_thread", detail::kThread, "start a thread"},
    {mop::kStopThread, "stop_thread", detail::kThreadId, "stop the thread started at script"},
    {mop::kAddObject, "add_object", detail::kObject, "add a scene object"},
    {mop::kSetVar32, "set_object_var32", detail::kOwnObjectVar,
     "set a 32-bit object variable (object 0: the own)"},
    {mop::kRemoveObject, "remove_object", detail::kObject, "remove a scene object"},
    {mop::kCopyPosition, "copy_position", detail::kPositionAt,
     "copy the own object's position there"},
    {mop::kPlaceFromBase, "place_from_base", detail::kPosition,
     "own position and current = base + increments"},
    {mop::kPlaceAt, "place_at", detail::kPositionAt,
     "own position and current = the position there"},
    {mop::kJump, "jump", detail::kJump, "jump", Tail::kNone, true},
    {mop::kSetVariable, "set", detail::kSet, "variable = value"},
    {mop::kJumpIfVariable, "jump_if", detail::kJumpIf, "jump if low <= variable <= high"},
    {mop::kWriteHostVariable, "write_host_variable", detail::kWriteHost, "write a host variable"},
    {mop::kJumpIfHostVariable, "jump_if_host", detail::kJumpIfHost,
     "jump if low <= host variable <= high"},
    {mop::kRandom, "random", detail::kRandom, "variable = random below n"},
    {mop::kWakeOrResume, "wake_or_resume", detail::kWake,
     "flags bit 0: wake a thread; otherwise resume a mover"},
    {mop::kSetVar16, "set_object_var16", detail::kOwnObjectVar,
     "set a 16-bit object variable (object 0: the own)"},
    {mop::kHeightAboveGround, "height_above_ground", detail::kVariable,
     "variable = the user's height above the ground"},
    {mop::kSetObjectFlags, "set_object_flags", detail::kObjectFlags, "object flags OR bits"},
    {mop::kClearObjectFlags, "clear_object_flags", detail::kObjectFlags,
     "object flags AND NOT bits"},
    {mop::kSwitch, "switch", detail::kMotionSwitch,
     "jump by the first case whose value equals the object variable, else by default", Tail::kCases,
     true},
    {mop::kSetModels, "set_models", detail::kModels, "set the own object's models and ranges"},
    {mop::kHide, "hide", kNone, "hide the own object"},
    {mop::kShow, "show", kNone, "show it again"},
};

enum class Set : std::uint8_t { kScript, kMotion };

// Arrays of different lengths are different types, so both branches are turned into spans to give
// the conditional one type. The view refers to constant tables and stays valid for the whole run.
constexpr std::span<const Instruction> Instructions(Set set) {
    return set == Set::kScript ? std::span<const Instruction>(kScriptSet)
                               : std::span<const Instruction>(kMotionSet);
}

// Searches the set's table from the front. The loop must bind by reference: the returned pointer
// leads into the table itself, whereas the address of a copy would dangle. Opcodes are unique
// within a set, so the first match is the sole one.
constexpr const Instruction* Find(Set set, std::uint16_t opcode) {
    for (const Instruction& i : Instructions(set)) {
        if (i.opcode == opcode) {
            return &i;
        }
    }
    // An opcode the set does not have; callers must test for null before using the row.
    return nullptr;
}

// Where a tail's entries start and how long each is.
constexpr std::size_t TailStart(Set set, Tail tail) {
    // Just the script table has a row with regions, so the set is not consulted here.
    if (tail == Tail::kRegions) {
        return script::kRegionEntries;
    }
    // Tail::kNone also ends up here and gets the switch offset, so callers have to test for a tail
    // first, as FixedLength does.
    return set == Set::kScript ? script::kSwitchPairs : motion::kSwitchPairs;
}
// Gives the fields of one entry, with offsets counted from that entry's start. FieldsEnd of the
// result is the step from entry to entry: 20 bytes for a region, 8 for a case. Tail::kNone yields
// the case fields too, so the tail must be tested beforehand.
constexpr std::span<const Field> TailFields(Tail tail) {
    return tail == Tail::kRegions ? std::span<const Field>(kRegionEntry)
                                  : std::span<const Field>(kCaseEntry);
}

// The smallest length the hub accepts, from the table.
constexpr std::size_t FixedLength(Set set, const Instruction& i) {
    const std::size_t end = FieldsEnd(i.fields);
    // Without a tail the length is where the fields end, as in 18 for set_models. With one it is
    // the larger of that end and the tail's start, so neither a fixed field nor a gap before the
    // entries is cut off. The entries themselves are not counted, and a tail may be empty.
    return i.tail == Tail::kNone ? end
                                 : (TailStart(set, i.tail) > end ? TailStart(set, i.tail) : end);
}

// Every opcode either set knows lies below this.
inline constexpr std::uint32_t kOpcodeLimit = 0x1000;

// Checks that a table and an interpreter's size function describe the same set of opcodes. It
// compares opcodes, mnemonics and smallest lengths; field names, types and inner offsets are not
// compared, so swapping two fields of equal width would still pass and needs care by hand.
constexpr bool TableAgrees(Set set, std::optional<std::size_t> (*fixedSize)(std::uint16_t)) {
    const std::span<const Instruction> table = Instructions(set);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::optional<std::size_t> fixed = fixedSize(table[i].opcode);
        // An opcode at or above the limit has to fail here, because the count further down does
        // not reach it. The test for an empty answer must stand before the dereference, which is
        // undefined on an empty optional.
        if (table[i].opcode >= kOpcodeLimit || !fixed || *fixed != FixedLength(set, table[i])) {
            return false;
        }
        // Starting at i + 1 compares a pair of rows once and never a row with itself. Mnemonics
        // must be unique as well as opcodes, so that a name read from text leads to one
        // instruction.
        for (std::size_t j = i + 1; j < table.size(); ++j) {
            if (table[j].opcode == table[i].opcode || table[j].mnemonic == table[i].mnemonic) {
                return false;
            }
        }
    }
    // Unique entries the interpreter knows, as many as it knows: the same set.
    std::size_t known = 0;
    // Runs from 0 to 0x0FFF, which fits in 16 bits, so the cast loses nothing.
    for (std::uint32_t op = 0; op < kOpcodeLimit; ++op) {
        // Counts whether there is an answer, not its value: the optional is tested for content.
        known += fixedSize(static_cast<std::uint16_t>(op)) ? 1 : 0;
    }
    // By now the rows are known to be distinct, below the limit and recognised by the interpreter,
    // so equal counts leave no opcode without a row. If FixedSize learns one more opcode and the
    // table does not, known is table.size() + 1 and the result is false.
    return known == table.size();
}

// The hub's interpreters refuse lengths below FixedSize: the tables must
// say the same for every opcode, and know every opcode the hub knows.
constexpr bool AgreesWithInterpreters() {
    // Each table goes with its own interpreter's function; an opcode may have another meaning and
    // length in the other set.
    return TableAgrees(Set::kScript, script::FixedSize) &&
           TableAgrees(Set::kMotion, motion::FixedSize);
}

// Being evaluated by the compiler, the check costs nothing at run time and covers any source that
// includes this header. It requires both FixedSize functions to be constexpr and defined in the
// headers included above.
static_assert(AgreesWithInterpreters());

}  // namespace aerolane::nexus::instructions
