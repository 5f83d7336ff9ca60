// The host modules a module may call and their services: module ids,
// service positions, the values they take and their function types.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/position.h"
#include "siminterface/linkage.h"
#include "siminterface/record_list.h"

namespace aerolane::sim {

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

}  // namespace aerolane::sim
