// The simulator's module interface as every module and the host see it:
// the Linkage record a module exports, its ImportTable, the host modules and
// services it may call, and the data block of module 2.
//
// Every module entry (init, deinit), every host service and every service a
// module offers uses one calling convention, SIMCALL (__stdcall on i686).
// All arguments and results are 32 bits wide on the 32-bit build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/position.h"

#if defined(_WIN32) && defined(__i386__)
#define SIMCALL __stdcall
#else
#define SIMCALL
#endif

namespace aerolane::sim {

// ---------------------------------------------------------------------------
// Linkage record: u32 module id, init, deinit, three u32 zeros, then the
// service pointers; service k is the pointer at byte 24 + 4k (0 = none).

// Init and deinit take nothing; the host ignores what they return.
using ModuleEntry = std::int32_t(SIMCALL*)();
// Generic type of a slot in a service table; cast to the service's own type.
using ServiceProc = void(SIMCALL*)();

inline constexpr std::size_t kLinkageServicesOffset = 24;

struct ModuleLinkage {
    std::uint32_t moduleId;
    ModuleEntry init;
    ModuleEntry deinit;
    std::uint32_t reserved[3];  // always 0
};

template <std::size_t ServiceCount>
struct Linkage {
    ModuleLinkage header;
    ServiceProc services[ServiceCount];
};

// Address of the pointer of service k in a bound module's record.
inline constexpr std::size_t ServiceOffset(std::size_t k) {
    return kLinkageServicesOffset + k * sizeof(ServiceProc);
}

// Service k of a bound module record (its Linkage address), as type Fn;
// nullptr when the record is missing or the slot is 0.
template <typename Fn>
inline Fn HostService(const void* linkage, std::size_t k) {
    if (linkage == nullptr) {
        return nullptr;
    }
    ServiceProc proc = nullptr;
    std::memcpy(&proc, static_cast<const std::uint8_t*>(linkage) + ServiceOffset(k), sizeof(proc));
    return reinterpret_cast<Fn>(proc);
}

// ---------------------------------------------------------------------------
// ImportTable: {module id, pointer} pairs ended by {0, 0}. Before init the host
// stores the module's Linkage address in the pointer (for module 2: the data
// block).

struct ImportEntry {
    std::uint32_t moduleId;
    void* linkage;
};

// ---------------------------------------------------------------------------
// Module ids.

inline constexpr std::uint32_t kModuleCore = 1;  // windows, profile, modules, text, sounds, lists
inline constexpr std::uint32_t kModuleDataBlock = 2;  // pointer is the data block itself
inline constexpr std::uint32_t kModuleGeometry = 3;
inline constexpr std::uint32_t kModuleEvents = 4;
inline constexpr std::uint32_t kModuleScenery = 14;
inline constexpr std::uint32_t kModuleMath = 20;
inline constexpr std::uint32_t kModuleText = 22;
inline constexpr std::uint32_t kModuleObjects = 23;
inline constexpr std::uint32_t kModuleSound = 39;
inline constexpr std::uint32_t kModuleNexus = 0x1954;

// ---------------------------------------------------------------------------
// Module 1 services.

inline constexpr std::size_t kEndSimulator = 3;
inline constexpr std::size_t kGetMainWindow = 15;
inline constexpr std::size_t kReadProfileString = 54;
inline constexpr std::size_t kWriteProfileString = 55;
inline constexpr std::size_t kLoadModule = 149;
inline constexpr std::size_t kUnloadModule = 150;
inline constexpr std::size_t kGetModuleInstance = 160;
inline constexpr std::size_t kUseModuleInstance = 161;
inline constexpr std::size_t kTextCopy = 164;
inline constexpr std::size_t kTextCopyN = 165;
inline constexpr std::size_t kTextAppend = 166;
inline constexpr std::size_t kTextLength = 168;
inline constexpr std::size_t kTextCompare = 169;
inline constexpr std::size_t kTextCompareNoCase = 170;
inline constexpr std::size_t kLoadSound = 173;
inline constexpr std::size_t kReloadSound = 174;
inline constexpr std::size_t kFreeSound = 175;
inline constexpr std::size_t kStartSound = 176;
inline constexpr std::size_t kSetSoundVolume = 179;
inline constexpr std::size_t kListAppend = 184;
inline constexpr std::size_t kListFree = 185;
inline constexpr std::size_t kListRemove = 186;
inline constexpr std::size_t kListClear = 187;
inline constexpr std::size_t kListFind = 190;

// The record-list services ten places earlier, where some modules (the
// converter among them) expect them; their other numbers agree. A module 1
// record offers one layout or the other, since 174-176 are sounds above.
inline constexpr std::size_t kEarlyListAppend = 174;
inline constexpr std::size_t kEarlyListFree = 175;
inline constexpr std::size_t kEarlyListRemove = 176;
inline constexpr std::size_t kEarlyListClear = 177;
inline constexpr std::size_t kEarlyListFind = 180;
static_assert(kListAppend - kEarlyListAppend == 10 && kListFind - kEarlyListFind == 10);

// Module 3, 4, 14, 20, 22, 23, 39 services.
inline constexpr std::size_t kDistanceAndBearing = 22;  // module 3
inline constexpr std::size_t kAddEventHandler = 0;      // module 4
inline constexpr std::size_t kRemoveEventHandler = 1;   // module 4
inline constexpr std::size_t kDrawModel = 8;            // module 14
inline constexpr std::size_t kNextInstruction = 11;     // module 14
inline constexpr std::size_t kSinCos = 5;               // module 20
inline constexpr std::size_t kEastToLongitude = 11;     // module 20
inline constexpr std::size_t kRandom16 = 21;            // module 20
inline constexpr std::size_t kShowText = 0;             // module 22
inline constexpr std::size_t kSelectByName = 4;         // module 23
inline constexpr std::size_t kGetName = 6;              // module 23
inline constexpr std::size_t kGetSoundVolume = 6;       // module 39

// Profile file kinds (the extension the host appends to the path).
inline constexpr std::uint32_t kProfileKindLog = 28;  // ".LOG"
inline constexpr std::uint32_t kProfileKindCfg = 36;  // ".CFG"

// LoadModule kinds and failure value.
inline constexpr std::uint32_t kModuleKindAircraftModel = 20;
inline constexpr std::uint32_t kModuleKindProgram = 21;  // path + ".DLL"
inline constexpr std::uintptr_t kLoadModuleFailed = ~std::uintptr_t{0};

// Events.
inline constexpr std::uint32_t kEventFrame = 1;
inline constexpr std::uint32_t kEventTimer = 5;
inline constexpr std::uint32_t kEventPeriodic = 6;
inline constexpr std::uint32_t kEventSceneDraw = 16;

// Sounds: the mode argument of LoadSound/ReloadSound, the channel of
// GetSoundVolume.
inline constexpr std::uint32_t kSoundMode = 2;
inline constexpr std::uint32_t kSoundVolumeChannel = 4;

// ShowText: the style argument; duration counts 18 per second.
inline constexpr std::uint32_t kShowTextStyle = 4;
inline constexpr std::uint32_t kShowTextTicksPerSecond = 18;

// SinCos result scale: 32768 = 1.
inline constexpr std::int32_t kSinCosOne = 32768;

// ---------------------------------------------------------------------------
// Record lists (host-managed arrays of fixed-size records). The owner keeps
// the header, sets elementSize before first use and leaves the rest to the
// host: u32 count at byte 0; the element array (its address) at byte 24,
// elements contiguous, count of them, reallocated by the host as it grows.

struct RecordList {
    std::uint32_t count;        // 0
    std::uint32_t elementSize;  // 4: bytes per element, set by the owner
    std::uint32_t capacity;     // 8: host's bookkeeping
    std::uint32_t reserved[3];  // 12-23: host's bookkeeping
    std::uint8_t* elements;     // 24: element array, 0 when empty and unallocated
};

inline constexpr std::size_t kRecordListCountOffset = 0;
inline constexpr std::size_t kRecordListElementsOffset = 24;
static_assert(offsetof(RecordList, count) == kRecordListCountOffset);
static_assert(offsetof(RecordList, elementSize) == 4);
static_assert(offsetof(RecordList, elements) == kRecordListElementsOffset);

// ---------------------------------------------------------------------------
// Service signatures. Window, instance and sound handles are opaque 32-bit
// values to the interface.

using WindowHandle = void*;
using InstanceHandle = void*;
using SoundHandle = std::uint32_t;
using EventHandler = void(SIMCALL*)();
using SoundEndHandler = void(SIMCALL*)(SoundHandle handle);

// Module 1.
using EndSimulatorFn = void(SIMCALL*)();
using GetMainWindowFn = void(SIMCALL*)(WindowHandle* window, WindowHandle* other);
// Returns the number of characters stored (as GetPrivateProfileString).
using ReadProfileStringFn = std::uint32_t(SIMCALL*)(const char* section, const char* key,
                                                    char* buffer, std::uint32_t size,
                                                    const char* path, std::uint32_t kind);
// key 0 deletes the section. Returns 1/0.
using WriteProfileStringFn = std::int32_t(SIMCALL*)(const char* section, const char* key,
                                                    const char* value, const char* path,
                                                    std::uint32_t kind);
// *slot = the loaded module's Linkage, kLoadModuleFailed on failure.
using LoadModuleFn = void(SIMCALL*)(std::uintptr_t* slot, const char* path, std::uint32_t kind);
using UnloadModuleFn = void(SIMCALL*)(std::uintptr_t* slot);
using GetModuleInstanceFn = void(SIMCALL*)(const void* linkage, InstanceHandle* instance);
using UseModuleInstanceFn = void(SIMCALL*)(InstanceHandle instance);
using TextCopyFn = char*(SIMCALL*)(char* dest, const char* src);
// n is the room in dest with the terminator counted (as lstrcpynA): at most
// n - 1 characters are copied and dest is always terminated when n > 0.
using TextCopyNFn = char*(SIMCALL*)(char* dest, const char* src, std::uint32_t n);
using TextAppendFn = char*(SIMCALL*)(char* dest, const char* src);
using TextLengthFn = std::uint32_t(SIMCALL*)(const char* text);
using TextCompareFn = std::int32_t(SIMCALL*)(const char* a, const char* b);  // 0 = equal
using TextCompareNoCaseFn = std::int32_t(SIMCALL*)(const char* a, const char* b);
// LoadSound and ReloadSound return 0 on success.
using LoadSoundFn = std::int32_t(SIMCALL*)(const char* name, std::uint32_t mode,
                                           SoundHandle* handle);
using ReloadSoundFn = std::int32_t(SIMCALL*)(const char* name, std::uint32_t mode,
                                             SoundHandle handle, std::uint32_t replace);
using FreeSoundFn = void(SIMCALL*)(SoundHandle handle);
using StartSoundFn = void(SIMCALL*)(SoundHandle handle, std::uint32_t a, std::uint32_t b,
                                    std::uint32_t c, SoundEndHandler onEnd);
using SetSoundVolumeFn = void(SIMCALL*)(SoundHandle handle, std::uint32_t level);
// New zero-filled last element, or 0.
using ListAppendFn = void*(SIMCALL*)(RecordList* list);
using ListFreeFn = void(SIMCALL*)(RecordList* list);
// Later elements move forward.
using ListRemoveFn = void(SIMCALL*)(RecordList* list, void* element);
using ListClearFn = void(SIMCALL*)(RecordList* list);
// First element whose bytes at keyOffset equal the key; indirect = 1: the
// field there is a pointer to the bytes to compare.
using ListFindFn = void*(SIMCALL*)(RecordList* list, std::uint32_t keyOffset, const void* key,
                                   std::uint32_t keyLength, std::uint32_t indirect);

// Module 3. Bearing: low 16 bits, 65536 = full turn.
using DistanceAndBearingFn = void(SIMCALL*)(const PositionRecord* from, const PositionRecord* to,
                                            std::uint32_t* bearing, std::uint32_t* distance);

// Module 4. Return 1/0.
using AddEventHandlerFn = std::int32_t(SIMCALL*)(std::uint32_t event, EventHandler handler);
using RemoveEventHandlerFn = std::int32_t(SIMCALL*)(std::uint32_t event, EventHandler handler);

// Module 14.
using DrawModelFn = void(SIMCALL*)(const void* model, const PositionRecord* position);
using NextInstructionFn = const void*(SIMCALL*)(const void* instruction);

// Module 20.
using SinCosFn = void(SIMCALL*)(std::uint32_t angle16, std::int32_t* sine, std::int32_t* cosine);
using EastToLongitudeFn = void(SIMCALL*)(const std::int64_t* east, const PositionRecord* at,
                                         std::int64_t* longitudeOffset);
using Random16Fn = std::uint32_t(SIMCALL*)();

// Module 22.
using ShowTextFn = void(SIMCALL*)(const char* text, std::uint32_t style, std::uint32_t duration,
                                  std::uint32_t reserved);

// Module 23. GetName's second argument is 1.
using SelectByNameFn = std::int32_t(SIMCALL*)(const char* name);
using GetNameFn = std::int32_t(SIMCALL*)(const void* object, std::uint32_t what, char* buffer,
                                         std::uint32_t size);

// Module 39.
using GetSoundVolumeFn = std::uint32_t(SIMCALL*)(std::uint32_t channel);

// ---------------------------------------------------------------------------
// Aircraft model modules (LoadModule kind 20). Service 0 of a loaded model's
// record stores the address of its 32-byte descriptor in *descriptor; callers
// do not use the result.

struct ModelDescriptor {
    std::uint32_t reserved0;
    const std::uint8_t* code;  // 4: start of the model's scenery code
    std::uint32_t length;      // 8: length of that code in bytes
    std::uint32_t reserved[3];
    std::uint32_t count;      // 24
    std::array<char, 4> tag;  // 28: "AAF5" = the code lies in the module's data resource
};

inline constexpr std::size_t kModelDescriptorService = 0;
using GetModelDescriptorFn = std::int32_t(SIMCALL*)(ModelDescriptor** descriptor);

// ---------------------------------------------------------------------------
// Data block (module 2): byte offsets of the fields the modules use.

namespace data {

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

// Room for fields added later; the host allocates at least this much.
inline constexpr std::size_t kDataBlockSize = 0x2000;

static_assert(kUserLatitudeInt == kUserPosition + kPositionLatitudeOffset + 4);
static_assert(kUserLongitudeInt == kUserPosition + kPositionLongitudeOffset + 4);
static_assert(kUserAltitude == kUserPosition + kPositionAltitudeOffset);
static_assert(kUserAltitudeInt == kUserAltitude + 4);
static_assert(kUserHeading == kUserPosition + kPositionHeadingOffset);
static_assert(kUserHeading16 == kUserHeading + 2);
static_assert(kHostObject + kHostObjectSize <= kUserPlaced);
static_assert(kUserPlaced + 4 <= kDataBlockSize);

}  // namespace data

// ---------------------------------------------------------------------------
// Layout checks of the 32-bit build, where the records are what the host reads.

#if defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(ModuleLinkage) == kLinkageServicesOffset);
static_assert(offsetof(ModuleLinkage, init) == 4);
static_assert(offsetof(ModuleLinkage, deinit) == 8);
static_assert(offsetof(ModuleLinkage, reserved) == 12);
static_assert(sizeof(Linkage<34>) == 160);
static_assert(offsetof(Linkage<34>, services) == kLinkageServicesOffset);
static_assert(ServiceOffset(33) == 156);
static_assert(sizeof(ImportEntry) == 8);
static_assert(sizeof(RecordList) == 28);
static_assert(sizeof(ModelDescriptor) == 32);
static_assert(offsetof(ModelDescriptor, code) == 4);
static_assert(offsetof(ModelDescriptor, length) == 8);
static_assert(offsetof(ModelDescriptor, count) == 24);
static_assert(offsetof(ModelDescriptor, tag) == 28);
#endif

}  // namespace aerolane::sim
