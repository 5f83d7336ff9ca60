// Calls into the host modules bound through the ImportTable. A service whose
// module was not bound, or whose slot is 0, does nothing and yields the
// neutral value given with it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/byte_order.h"
#include "common/position.h"
#include "nexus/host/import_table.h"
#include "siminterface/host_services.h"

namespace aerolane::nexus::host {

template <typename Fn>
Fn Service(std::uint32_t moduleId, std::size_t k) {
    return aerolane::sim::HostService<Fn>(BoundModule(moduleId), k);
}

// The data block of module 2; empty when unbound.
aerolane::MutableByteSpan DataBlock();

// Module 1. Window 0 when unbound.
void* MainWindow();
// 0 = success (the host's convention), -1 when unbound.
std::int32_t LoadSound(const char* name, aerolane::sim::SoundHandle& handle);
std::int32_t ReloadSound(const char* name, aerolane::sim::SoundHandle handle);
void FreeSound(aerolane::sim::SoundHandle handle);
void StartSound(aerolane::sim::SoundHandle handle, aerolane::sim::SoundEndHandler onEnd);
void SetSoundVolume(aerolane::sim::SoundHandle handle, std::uint32_t level);
void* ListAppend(aerolane::sim::RecordList& list);
void ListFree(aerolane::sim::RecordList& list);
void ListRemove(aerolane::sim::RecordList& list, void* element);
void ListClear(aerolane::sim::RecordList& list);
void* ListFind(aerolane::sim::RecordList& list, std::uint32_t keyOffset, const void* key,
               std::uint32_t keyLength, bool indirect);

// The module's Linkage address, or 0 when it cannot be loaded (or the host
// is unbound). `path` names a program module without ".DLL".
std::uintptr_t LoadModule(const char* path);
// Unloads the module in *slot; the host clears the slot.
void UnloadModule(std::uintptr_t& slot);

// Module 3. (0, 0) when unbound.
void DistanceAndBearing(const aerolane::PositionRecord& from, const aerolane::PositionRecord& to,
                        std::uint32_t& bearing, std::uint32_t& distance);

// Module 4.
void AddEventHandler(std::uint32_t event, aerolane::sim::EventHandler handler);
void RemoveEventHandler(std::uint32_t event, aerolane::sim::EventHandler handler);

// Module 14.
void DrawModel(const void* model, const aerolane::PositionRecord& position);

// Module 20. SinCos of an unbound host gives (0, 32768).
void SinCos(std::uint32_t angle16, std::int32_t& sine, std::int32_t& cosine);
std::int64_t EastToLongitude(std::int64_t east, const aerolane::PositionRecord& at);
// 0 when unbound.
std::uint32_t Random16();

// Module 22: the text on screen for `duration` frames (18 a second).
void ShowText(const char* text, std::uint32_t duration);

// Module 23. GetName of an unbound host leaves an empty text.
void SelectByName(const char* name);
void GetName(const void* object, char* buffer, std::uint32_t size);

// Module 39.
std::uint32_t GetSoundVolume();

}  // namespace aerolane::nexus::host
