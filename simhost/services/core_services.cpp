// Module 1: the simulator's core services.
#include <cstdio>
#include <cstring>

#include "simhost/host_state.h"

namespace aerolane::simhost {
namespace {

// Answers the calls that simulator modules make to module 1 and fills the record through which
// they reach them. A service looks up the live host with CurrentHost on each call and passes its
// arguments to HostState, or gives a fixed fallback when there is none; the text services work on
// the caller's memory alone and need no host. InstallCoreServices puts the functions into numbered
// slots, then derives a second record, earlyCore, whose list services sit at other numbers.
void SIMCALL EndSimulatorService() {
    if (HostState* host = CurrentHost()) {
        host->EndSimulator("EndSimulator");
    }
}

// Either pointer may be null when the caller wants just one of the two windows. An output that is
// given is written even without a host, as nullptr, so the caller never reads an unset handle.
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
        // Leaves an empty string behind, so a caller that ignores the returned 0 still finds a
        // terminated buffer. The size test matters because a buffer of size 0 has no room even for
        // the terminator.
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
        // The service returns nothing, so the slot is the one place where the caller can see that
        // loading failed.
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

// Leaves a log entry and does nothing else with the instance. The address goes into the readable
// text and again as a field of its own, so a reader of the log need not parse the sentence.
void SIMCALL UseModuleInstanceService(sim::InstanceHandle instance) {
    if (HostState* host = CurrentHost()) {
        char text[64];
        std::snprintf(text, sizeof text, "module instance %p in use", instance);
        host->Record(Event("module_instance_used", text).SetAddress("instance", instance));
    }
}

// --- Text ---------------------------------------------------------------------

char* SIMCALL TextCopyService(char* dest, const char* src) {
    if (dest == nullptr) {
        return nullptr;
    }
    // A null source counts as the empty string, so dest becomes "" and does not keep its old text.
    const char* from = src != nullptr ? src : "";
    // The + 1 carries the terminator along. memmove keeps the result right when src points into
    // dest, as when a caller drops leading characters by copying dest + 2 to dest. There is no
    // size argument: dest must have room for the whole source.
    std::memmove(dest, from, std::strlen(from) + 1);
    return dest;
}

// Like lstrcpynA: n is the room in dest, terminator included.
char* SIMCALL TextCopyNService(char* dest, const char* src, std::uint32_t n) {
    // Zero room leaves dest untouched, since not even a terminator fits. It also keeps n - 1 below
    // from wrapping round to the largest 32-bit value.
    if (dest == nullptr || n == 0) {
        return dest;
    }
    const char* from = src != nullptr ? src : "";
    // Reads at most n - 1 bytes, so the source needs no terminator within that range. With n = 4
    // and "ABCDEF" the length is 3: "ABC" is copied and dest[3] gets the terminator. With "AB" it
    // is 2, and the bytes after the terminator stay as they were.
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
    // The copy starts on dest's old terminator, so dest must already hold a terminated string with
    // room for both texts and one terminator. Source and target overlap when a string is appended
    // to itself: "AB" onto "AB" moves three bytes to dest + 2 and gives "ABAB", which memmove
    // handles because it copies as if through a temporary.
    std::memmove(dest + std::strlen(dest), from, std::strlen(from) + 1);
    return dest;
}

std::uint32_t SIMCALL TextLengthService(const char* text) {
    return text != nullptr ? static_cast<std::uint32_t>(std::strlen(text)) : 0;
}

// Takes an unsigned char so that bytes from 128 up stay positive and pass through unchanged. No
// locale is consulted: 'a' (97) becomes 'A' (65), while accented letters keep their case.
int Fold(unsigned char c, bool ignoreCase) {
    return ignoreCase && c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

// Byte order; ASCII letters folded to upper case when ignoring case.
std::int32_t Compare(const char* a, const char* b, bool ignoreCase) {
    // Null compares as the empty string. Reading the bytes as unsigned puts 0xE9 (233) after 'z'
    // (122); where char is signed it would be negative and sort first.
    const auto* p = reinterpret_cast<const unsigned char*>(a != nullptr ? a : "");
    const auto* q = reinterpret_cast<const unsigned char*>(b != nullptr ? b : "");
    for (;; ++p, ++q) {
        // Folding upwards also decides how the characters between the two alphabets sort. '_' (95)
        // comes before 'a' (97) in an exact comparison, but after it when case is ignored, because
        // 'a' then counts as 65.
        const int x = Fold(*p, ignoreCase);
        const int y = Fold(*q, ignoreCase);
        if (x != y) {
            return x < y ? -1 : 1;
        }
        // Reached with x equal to y, so a zero here ends both strings at once. When one is
        // shorter, its terminator differs from the other's byte and the test above returns: "AB"
        // against "ABC" gives -1 at the third byte.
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
    // Sound calls report success as 0, so 1 tells the caller that nothing was loaded. The handle
    // is not written in that case, and the result has to be checked before the handle is used.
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

// The three unnamed arguments are accepted and ignored. They must stay in the signature, because
// the caller still pushes them and they count towards the 5 words stated at installation.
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

// Stores fn in slot k behind a stack check of `words` arguments. The count
// is the simulator's, stated here on its own: a service whose declared type
// disagrees with it pops the wrong bytes and fails the run.
template <typename Fn>
void Put(HostState& state, HostRecord& record, std::size_t k, Fn fn, std::uint32_t words) {
    // Serve takes an untyped pointer, so this is where the signature is lost. Callers name Fn
    // explicitly for that reason: the service must convert to the interface's type for its slot,
    // and a mismatch stops the build.
    state.Serve(record, k, reinterpret_cast<const void*>(fn), words);
}

// Slot numbers of the five list services in one layout. The constants below are filled by
// position, so reordering these members would silently put services into each other's slots.
struct ListPlaces {
    std::size_t append, free, remove, clear, find;
};
constexpr ListPlaces kStandardLists{sim::kListAppend, sim::kListFree, sim::kListRemove,
                                    sim::kListClear, sim::kListFind};
constexpr ListPlaces kEarlyLists{sim::kEarlyListAppend, sim::kEarlyListFree, sim::kEarlyListRemove,
                                 sim::kEarlyListClear, sim::kEarlyListFind};

// Both layouts get the same functions and word counts; the slot numbers alone differ. A new list
// service needs a member in ListPlaces, a number in both constants and a line here.
void InstallLists(HostState& state, HostRecord& record, const ListPlaces& at) {
    Put<sim::ListAppendFn>(state, record, at.append, ListAppendService, 1);
    Put<sim::ListFreeFn>(state, record, at.free, ListFreeService, 1);
    Put<sim::ListRemoveFn>(state, record, at.remove, ListRemoveService, 2);
    Put<sim::ListClearFn>(state, record, at.clear, ListClearService, 1);
    Put<sim::ListFindFn>(state, record, at.find, ListFindService, 5);
}

}  // namespace

// Expects records[kModuleCore] to be reset already and its module id set, because the whole
// record, header included, is copied to earlyCore further down.
void InstallCoreServices(HostState& state) {
    HostRecord& core = state.records[sim::kModuleCore];
    Put<sim::EndSimulatorFn>(state, core, sim::kEndSimulator, EndSimulatorService, 0);
    Put<sim::GetMainWindowFn>(state, core, sim::kGetMainWindow, GetMainWindowService, 2);
    Put<sim::ReadProfileStringFn>(state, core, sim::kReadProfileString, ReadProfileStringService,
                                  6);
    Put<sim::WriteProfileStringFn>(state, core, sim::kWriteProfileString, WriteProfileStringService,
                                   5);
    Put<sim::LoadModuleFn>(state, core, sim::kLoadModule, LoadModuleService, 3);
    Put<sim::UnloadModuleFn>(state, core, sim::kUnloadModule, UnloadModuleService, 1);
    Put<sim::GetModuleInstanceFn>(state, core, sim::kGetModuleInstance, GetModuleInstanceService,
                                  2);
    Put<sim::UseModuleInstanceFn>(state, core, sim::kUseModuleInstance, UseModuleInstanceService,
                                  1);
    Put<sim::TextCopyFn>(state, core, sim::kTextCopy, TextCopyService, 2);
    Put<sim::TextCopyNFn>(state, core, sim::kTextCopyN, TextCopyNService, 3);
    Put<sim::TextAppendFn>(state, core, sim::kTextAppend, TextAppendService, 2);
    Put<sim::TextLengthFn>(state, core, sim::kTextLength, TextLengthService, 1);
    Put<sim::TextCompareFn>(state, core, sim::kTextCompare, TextCompareService, 2);
    Put<sim::TextCompareNoCaseFn>(state, core, sim::kTextCompareNoCase, TextCompareNoCaseService,
                                  2);
    Put<sim::LoadSoundFn>(state, core, sim::kLoadSound, LoadSoundService, 3);
    Put<sim::ReloadSoundFn>(state, core, sim::kReloadSound, ReloadSoundService, 4);
    Put<sim::FreeSoundFn>(state, core, sim::kFreeSound, FreeSoundService, 1);
    Put<sim::StartSoundFn>(state, core, sim::kStartSound, StartSoundService, 5);
    Put<sim::SetSoundVolumeFn>(state, core, sim::kSetSoundVolume, SetSoundVolumeService, 2);
    InstallLists(state, core, kStandardLists);

    // The early layout: the same record with the list services ten places
    // earlier, where it has sounds.
    HostRecord& earlyCore = state.earlyCore;
    // Copied once the standard record is complete, so a service added above reaches both layouts.
    // One added below this line would be missing from the early record.
    earlyCore = core;
    // Both ends are included. Clearing must come before the early lists are installed, since they
    // take places in the sound range and would be wiped again. Without it, a slot there that no
    // list service takes would still lead to a sound.
    for (std::size_t k = sim::kReloadSound; k <= sim::kSetSoundVolume; ++k) {
        earlyCore.services[k] = nullptr;
    }
    InstallLists(state, earlyCore, kEarlyLists);
}

}  // namespace aerolane::simhost
