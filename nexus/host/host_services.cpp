/*
 * Wraps the host modules' service tables in typed calls. A call looks its service up through
 * BoundModule when it is made and nothing is cached, so an address the host stores later takes
 * effect at once. On the 32-bit build LoadSound, for example, reads the pointer at byte 24 + 4 *
 * 173 = 716 of the module 1 record. When the lookup gives null the host is not called, and a
 * function with a result returns a value preset or chosen here.
 */
#include "nexus/host/host_services.h"

#include "siminterface/data_block.h"

namespace aerolane::nexus::host {
namespace sim = aerolane::sim;

aerolane::MutableByteSpan DataBlock() {
    // Module 2's pointer is the data itself, not a Linkage record, so it must not go through
    // Service, which would read data bytes as a function pointer.
    auto* block = static_cast<std::uint8_t*>(BoundModule(sim::kModuleDataBlock));
    if (block == nullptr) {
        return {};
    }
    return {block, sim::data::kDataBlockSize};
}

void* MainWindow() {
    auto fn = Service<sim::GetMainWindowFn>(sim::kModuleCore, sim::kGetMainWindow);
    if (fn == nullptr) {
        return nullptr;
    }
    // The service takes two out pointers; the second value is dropped. Presetting null covers a
    // service that stores nothing.
    sim::WindowHandle window = nullptr;
    sim::WindowHandle other = nullptr;
    fn(&window, &other);
    return window;
}

std::uintptr_t LoadModule(const char* path) {
    auto fn = Service<sim::LoadModuleFn>(sim::kModuleCore, sim::kLoadModule);
    if (fn == nullptr) {
        return 0;
    }
    std::uintptr_t slot = 0;
    fn(&slot, path, sim::kModuleKindProgram);
    // The host reports failure as all bits set (0xFFFFFFFF on 32 bits). Folding that into 0 leaves
    // callers one value to test, the same as for an unbound host.
    return slot == sim::kLoadModuleFailed ? 0 : slot;
}

void UnloadModule(std::uintptr_t& slot) {
    // Without the service the slot keeps its value, so a cleared slot is the sign that the host
    // took the call.
    if (auto fn = Service<sim::UnloadModuleFn>(sim::kModuleCore, sim::kUnloadModule)) {
        fn(&slot);
    }
}

std::int32_t LoadSound(const char* name, sim::SoundHandle& handle) {
    auto fn = Service<sim::LoadSoundFn>(sim::kModuleCore, sim::kLoadSound);
    // On -1 the handle is left untouched, so test the result before using it.
    return fn != nullptr ? fn(name, sim::kSoundMode, &handle) : -1;
}

std::int32_t ReloadSound(const char* name, sim::SoundHandle handle) {
    auto fn = Service<sim::ReloadSoundFn>(sim::kModuleCore, sim::kReloadSound);
    return fn != nullptr ? fn(name, sim::kSoundMode, handle, 1) : -1;
}

void FreeSound(sim::SoundHandle handle) {
    if (auto fn = Service<sim::FreeSoundFn>(sim::kModuleCore, sim::kFreeSound)) {
        fn(handle);
    }
}

void StartSound(sim::SoundHandle handle, sim::SoundEndHandler onEnd) {
    if (auto fn = Service<sim::StartSoundFn>(sim::kModuleCore, sim::kStartSound)) {
        // onEnd goes to the host only here; when the service is unbound it is not called, so
        // nothing may wait for it.
        fn(handle, 0, 0, 0, onEnd);
    }
}

void SetSoundVolume(sim::SoundHandle handle, std::uint32_t level) {
    if (auto fn = Service<sim::SetSoundVolumeFn>(sim::kModuleCore, sim::kSetSoundVolume)) {
        fn(handle, level);
    }
}

void* ListAppend(sim::RecordList& list) {
    // Slot 184 belongs to the layout that has the sounds at 173 to 176; the early list layout's
    // 174 would be ReloadSound here.
    auto fn = Service<sim::ListAppendFn>(sim::kModuleCore, sim::kListAppend);
    return fn != nullptr ? fn(&list) : nullptr;
}

void ListFree(sim::RecordList& list) {
    if (auto fn = Service<sim::ListFreeFn>(sim::kModuleCore, sim::kListFree)) {
        fn(&list);
    }
}

void ListRemove(sim::RecordList& list, void* element) {
    if (auto fn = Service<sim::ListRemoveFn>(sim::kModuleCore, sim::kListRemove)) {
        fn(&list, element);
    }
}

void ListClear(sim::RecordList& list) {
    if (auto fn = Service<sim::ListClearFn>(sim::kModuleCore, sim::kListClear)) {
        fn(&list);
    }
}

void* ListFind(sim::RecordList& list, std::uint32_t keyOffset, const void* key,
               std::uint32_t keyLength, bool indirect) {
    auto fn = Service<sim::ListFindFn>(sim::kModuleCore, sim::kListFind);
    // With indirect set, the field at keyOffset is a pointer to the bytes compared, not the bytes
    // themselves.
    return fn != nullptr ? fn(&list, keyOffset, key, keyLength, indirect ? 1 : 0) : nullptr;
}

void DistanceAndBearing(const aerolane::PositionRecord& from, const aerolane::PositionRecord& to,
                        std::uint32_t& bearing, std::uint32_t& distance) {
    // Cleared first, so the caller's variables are defined even when no service fills them.
    bearing = 0;
    distance = 0;
    if (auto fn =
            Service<sim::DistanceAndBearingFn>(sim::kModuleGeometry, sim::kDistanceAndBearing)) {
        fn(&from, &to, &bearing, &distance);
    }
}

void AddEventHandler(std::uint32_t event, sim::EventHandler handler) {
    if (auto fn = Service<sim::AddEventHandlerFn>(sim::kModuleEvents, sim::kAddEventHandler)) {
        // The host's 1/0 result is dropped, so a caller does not learn of a refusal.
        fn(event, handler);
    }
}

void RemoveEventHandler(std::uint32_t event, sim::EventHandler handler) {
    if (auto fn =
            Service<sim::RemoveEventHandlerFn>(sim::kModuleEvents, sim::kRemoveEventHandler)) {
        fn(event, handler);
    }
}

void DrawModel(const void* model, const aerolane::PositionRecord& position) {
    if (auto fn = Service<sim::DrawModelFn>(sim::kModuleScenery, sim::kDrawModel)) {
        fn(model, &position);
    }
}

void SinCos(std::uint32_t angle16, std::int32_t& sine, std::int32_t& cosine) {
    // Preset to the pair for angle 0, where 32768 stands for 1: a rotation built on it leaves a
    // point unturned instead of shrinking it to zero.
    sine = 0;
    cosine = sim::kSinCosOne;
    if (auto fn = Service<sim::SinCosFn>(sim::kModuleMath, sim::kSinCos)) {
        fn(angle16, &sine, &cosine);
    }
}

std::int64_t EastToLongitude(std::int64_t east, const aerolane::PositionRecord& at) {
    std::int64_t offset = 0;
    if (auto fn = Service<sim::EastToLongitudeFn>(sim::kModuleMath, sim::kEastToLongitude)) {
        // Both 64-bit values travel by address, because service arguments are 32 bits wide.
        fn(&east, &at, &offset);
    }
    return offset;
}

std::uint32_t Random16() {
    auto fn = Service<sim::Random16Fn>(sim::kModuleMath, sim::kRandom16);
    return fn != nullptr ? fn() : 0;
}

void ShowText(const char* text, std::uint32_t duration) {
    if (auto fn = Service<sim::ShowTextFn>(sim::kModuleText, sim::kShowText)) {
        // At 18 a second, a duration of 90 keeps the text up for 5 seconds.
        fn(text, sim::kShowTextStyle, duration, 0);
    }
}

void SelectByName(const char* name) {
    if (auto fn = Service<sim::SelectByNameFn>(sim::kModuleObjects, sim::kSelectByName)) {
        fn(name);
    }
}

void GetName(const void* object, char* buffer, std::uint32_t size) {
    // Ends the text before the lookup, so the buffer is readable even without the service. With
    // size 0 nothing is written here, though the service is still called.
    if (size > 0) {
        buffer[0] = '\0';
    }
    if (auto fn = Service<sim::GetNameFn>(sim::kModuleObjects, sim::kGetName)) {
        fn(object, 1, buffer, size);
    }
}

std::uint32_t GetSoundVolume() {
    auto fn = Service<sim::GetSoundVolumeFn>(sim::kModuleSound, sim::kGetSoundVolume);
    return fn != nullptr ? fn(sim::kSoundVolumeChannel) : 0;
}

}  // namespace aerolane::nexus::host
