// Module 1: the simulator's core services.
#include <cstdio>
#include <cstring>

#include "simhost/host_state.h"

namespace aerolane::simhost {
namespace {

void SIMCALL EndSimulatorService() {
    if (HostState* host = CurrentHost()) {
        host->EndSimulator("EndSimulator");
    }
}

void SIMCALL GetMainWindowService(sim::WindowHandle* window, sim::WindowHandle* other) {
    HostState* host = CurrentHost();
    if (window != nullptr) {
        *window = host != nullptr ? host->window.Window() : nullptr;
    }
    if (other != nullptr) {
        *other = host != nullptr ? host->window.View() : nullptr;
    }
}

std::uint32_t SIMCALL ReadProfileStringService(const char* section, const char* key, char* buffer,
                                               std::uint32_t size, const char* path,
                                               std::uint32_t kind) {
    HostState* host = CurrentHost();
    if (host == nullptr) {
        if (buffer != nullptr && size > 0) {
            buffer[0] = '\0';
        }
        return 0;
    }
    return host->ReadProfile(section, key, buffer, size, path, kind);
}

std::int32_t SIMCALL WriteProfileStringService(const char* section, const char* key,
                                               const char* value, const char* path,
                                               std::uint32_t kind) {
    HostState* host = CurrentHost();
    return host != nullptr ? host->WriteProfile(section, key, value, path, kind) : 0;
}

void SIMCALL LoadModuleService(std::uintptr_t* slot, const char* path, std::uint32_t kind) {
    HostState* host = CurrentHost();
    if (host == nullptr) {
        if (slot != nullptr) {
            *slot = sim::kLoadModuleFailed;
        }
        return;
    }
    host->ServiceLoadModule(slot, path, kind);
}

void SIMCALL UnloadModuleService(std::uintptr_t* slot) {
    if (HostState* host = CurrentHost()) {
        host->ServiceUnloadModule(slot);
    }
}

void SIMCALL GetModuleInstanceService(const void* linkage, sim::InstanceHandle* instance) {
    HostState* host = CurrentHost();
    if (host == nullptr) {
        if (instance != nullptr) {
            *instance = nullptr;
        }
        return;
    }
    host->ServiceGetModuleInstance(linkage, instance);
}

void SIMCALL UseModuleInstanceService(sim::InstanceHandle instance) {
    if (HostState* host = CurrentHost()) {
        char text[64];
        std::snprintf(text, sizeof text, "module instance %p in use", instance);
        host->Record(text);
    }
}

// --- Text ---------------------------------------------------------------------

char* SIMCALL TextCopyService(char* dest, const char* src) {
    if (dest == nullptr) {
        return nullptr;
    }
    const char* from = src != nullptr ? src : "";
    std::memmove(dest, from, std::strlen(from) + 1);
    return dest;
}

// Like lstrcpynA: n is the room in dest, terminator included.
char* SIMCALL TextCopyNService(char* dest, const char* src, std::uint32_t n) {
    if (dest == nullptr || n == 0) {
        return dest;
    }
    const char* from = src != nullptr ? src : "";
    const std::size_t length = strnlen(from, n - 1);
    std::memmove(dest, from, length);
    dest[length] = '\0';
    return dest;
}

char* SIMCALL TextAppendService(char* dest, const char* src) {
    if (dest == nullptr) {
        return nullptr;
    }
    const char* from = src != nullptr ? src : "";
    std::memmove(dest + std::strlen(dest), from, std::strlen(from) + 1);
    return dest;
}

std::uint32_t SIMCALL TextLengthService(const char* text) {
    return text != nullptr ? static_cast<std::uint32_t>(std::strlen(text)) : 0;
}

int Fold(unsigned char c, bool ignoreCase) {
    return ignoreCase && c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

// Byte order; ASCII letters folded to upper case when ignoring case.
std::int32_t Compare(const char* a, const char* b, bool ignoreCase) {
    const auto* p = reinterpret_cast<const unsigned char*>(a != nullptr ? a : "");
    const auto* q = reinterpret_cast<const unsigned char*>(b != nullptr ? b : "");
    for (;; ++p, ++q) {
        const int x = Fold(*p, ignoreCase);
        const int y = Fold(*q, ignoreCase);
        if (x != y) {
            return x < y ? -1 : 1;
        }
        if (x == 0) {
            return 0;
        }
    }
}

std::int32_t SIMCALL TextCompareService(const char* a, const char* b) {
    return Compare(a, b, false);
}

std::int32_t SIMCALL TextCompareNoCaseService(const char* a, const char* b) {
    return Compare(a, b, true);
}

// --- Sounds -------------------------------------------------------------------

std::int32_t SIMCALL LoadSoundService(const char* name, std::uint32_t mode,
                                      sim::SoundHandle* handle) {
    HostState* host = CurrentHost();
    return host != nullptr ? host->LoadSound(name, mode, handle) : 1;
}

std::int32_t SIMCALL ReloadSoundService(const char* name, std::uint32_t mode,
                                        sim::SoundHandle handle, std::uint32_t replace) {
    HostState* host = CurrentHost();
    return host != nullptr ? host->ReloadSound(name, mode, handle, replace) : 1;
}

void SIMCALL FreeSoundService(sim::SoundHandle handle) {
    if (HostState* host = CurrentHost()) {
        host->FreeSound(handle);
    }
}

void SIMCALL StartSoundService(sim::SoundHandle handle, std::uint32_t, std::uint32_t, std::uint32_t,
                               sim::SoundEndHandler onEnd) {
    if (HostState* host = CurrentHost()) {
        host->StartSound(handle, onEnd);
    }
}

void SIMCALL SetSoundVolumeService(sim::SoundHandle handle, std::uint32_t level) {
    if (HostState* host = CurrentHost()) {
        host->SetSoundVolume(handle, level);
    }
}

// --- Record lists -------------------------------------------------------------

void* SIMCALL ListAppendService(sim::RecordList* list) {
    HostState* host = CurrentHost();
    return host != nullptr ? host->lists.Append(list) : nullptr;
}

void SIMCALL ListFreeService(sim::RecordList* list) {
    if (HostState* host = CurrentHost()) {
        host->lists.Free(list);
    }
}

void SIMCALL ListRemoveService(sim::RecordList* list, void* element) {
    if (HostState* host = CurrentHost()) {
        host->lists.Remove(list, element);
    }
}

void SIMCALL ListClearService(sim::RecordList* list) {
    if (HostState* host = CurrentHost()) {
        host->lists.Clear(list);
    }
}

void* SIMCALL ListFindService(sim::RecordList* list, std::uint32_t keyOffset, const void* key,
                              std::uint32_t keyLength, std::uint32_t indirect) {
    HostState* host = CurrentHost();
    return host != nullptr ? host->lists.Find(list, keyOffset, key, keyLength, indirect) : nullptr;
}

// Stores fn in slot k after checking it has the interface's type.
template <typename Fn>
void Put(HostRecord& record, std::size_t k, Fn fn) {
    record.services[k] = reinterpret_cast<sim::ServiceProc>(fn);
}

struct ListPlaces {
    std::size_t append, free, remove, clear, find;
};
constexpr ListPlaces kStandardLists{sim::kListAppend, sim::kListFree, sim::kListRemove,
                                    sim::kListClear, sim::kListFind};
constexpr ListPlaces kEarlyLists{sim::kEarlyListAppend, sim::kEarlyListFree, sim::kEarlyListRemove,
                                 sim::kEarlyListClear, sim::kEarlyListFind};

void InstallLists(HostRecord& record, const ListPlaces& at) {
    Put<sim::ListAppendFn>(record, at.append, ListAppendService);
    Put<sim::ListFreeFn>(record, at.free, ListFreeService);
    Put<sim::ListRemoveFn>(record, at.remove, ListRemoveService);
    Put<sim::ListClearFn>(record, at.clear, ListClearService);
    Put<sim::ListFindFn>(record, at.find, ListFindService);
}

}  // namespace

void InstallCoreServices(HostRecord& core, HostRecord& earlyCore) {
    Put<sim::EndSimulatorFn>(core, sim::kEndSimulator, EndSimulatorService);
    Put<sim::GetMainWindowFn>(core, sim::kGetMainWindow, GetMainWindowService);
    Put<sim::ReadProfileStringFn>(core, sim::kReadProfileString, ReadProfileStringService);
    Put<sim::WriteProfileStringFn>(core, sim::kWriteProfileString, WriteProfileStringService);
    Put<sim::LoadModuleFn>(core, sim::kLoadModule, LoadModuleService);
    Put<sim::UnloadModuleFn>(core, sim::kUnloadModule, UnloadModuleService);
    Put<sim::GetModuleInstanceFn>(core, sim::kGetModuleInstance, GetModuleInstanceService);
    Put<sim::UseModuleInstanceFn>(core, sim::kUseModuleInstance, UseModuleInstanceService);
    Put<sim::TextCopyFn>(core, sim::kTextCopy, TextCopyService);
    Put<sim::TextCopyNFn>(core, sim::kTextCopyN, TextCopyNService);
    Put<sim::TextAppendFn>(core, sim::kTextAppend, TextAppendService);
    Put<sim::TextLengthFn>(core, sim::kTextLength, TextLengthService);
    Put<sim::TextCompareFn>(core, sim::kTextCompare, TextCompareService);
    Put<sim::TextCompareNoCaseFn>(core, sim::kTextCompareNoCase, TextCompareNoCaseService);
    Put<sim::LoadSoundFn>(core, sim::kLoadSound, LoadSoundService);
    Put<sim::ReloadSoundFn>(core, sim::kReloadSound, ReloadSoundService);
    Put<sim::FreeSoundFn>(core, sim::kFreeSound, FreeSoundService);
    Put<sim::StartSoundFn>(core, sim::kStartSound, StartSoundService);
    Put<sim::SetSoundVolumeFn>(core, sim::kSetSoundVolume, SetSoundVolumeService);
    InstallLists(core, kStandardLists);

    // The early layout: the same record with the list services ten places
    // earlier, where it has sounds.
    earlyCore = core;
    for (std::size_t k = sim::kReloadSound; k <= sim::kSetSoundVolume; ++k) {
        earlyCore.services[k] = nullptr;
    }
    InstallLists(earlyCore, kEarlyLists);
}

}  // namespace aerolane::simhost
