// A module for the host's tests: imports host modules (and, as the second
// probe, the first probe), records what the host did to it, and offers
// services the tests call to attach handlers, hook the main window and play
// sounds. Built three times: PROBE_ID 0x7E57, 0x7E58 (which imports 0x7E57)
// and, with PROBE_CROOKED, 0x7E59, whose init takes an argument the host
// never pushes, whose Query service and sound-end handler are cdecl: the
// mistakes the host's stack checks must catch.
#include <windows.h>

#include <cstdint>

#include "simhost/tests/probe/probe_services.h"
#include "siminterface/host_services.h"

namespace sim = aerolane::sim;

namespace {

std::int32_t SIMCALL Init();
std::int32_t SIMCALL Deinit();

// What the host did to this module, kept in one object that handlers and services update and that
// tests read through Fired and Query.
struct State {
    std::uint32_t initCalls = 0;
    std::uint32_t deinitCalls = 0;
    std::uint32_t importsSetAtInit = 0;  // bit i: import entry i was set before init
    std::uint32_t fired[32] = {};
    // Stays 0 unless the partner's Query was reached; see Init.
    std::uint32_t partnerAnswer = 0;
    std::uint32_t soundEnds = 0;
    std::uint32_t lastSoundEnded = 0;
    std::uint32_t swallowed = 0;
    // Makes Deinit skip its cleanup, so that handlers and the window hook outlive it.
    bool leaveHandlers = false;
    // The window procedure that HookProc passes messages on to; null means that the window is not
    // hooked.
    WNDPROC previous = nullptr;
    HWND window = nullptr;
};
State gState;

// A handler gets no arguments and can't tell which event called it, so each event has its own
// instance with its own counter. Event must be below 32, the size of fired.
template <std::uint32_t Event>
void SIMCALL OnEvent() {
    ++gState.fired[Event];
}

// Gives the same pointer each time for the same event, which is how Detach names the handler that
// Attach added. Other events give null, which both pass on to the host.
sim::EventHandler HandlerFor(std::uint32_t event) {
    switch (event) {
        case sim::kEventFrame:
            return OnEvent<sim::kEventFrame>;
        case sim::kEventTimer:
            return OnEvent<sim::kEventTimer>;
        case sim::kEventPeriodic:
            return OnEvent<sim::kEventPeriodic>;
        case sim::kEventSceneDraw:
            return OnEvent<sim::kEventSceneDraw>;
        default:
            return nullptr;
    }
}

}  // namespace

extern "C" {
// The linkages start as null and are filled in from outside before Init. An entry's position is
// its bit in importsSetAtInit, and the entry with id 0 ends the table.
__declspec(dllexport) sim::ImportEntry ImportTable[] = {
    {sim::kModuleCore, nullptr},
    {sim::kModuleDataBlock, nullptr},
    {sim::kModuleGeometry, nullptr},
    {sim::kModuleEvents, nullptr},
    {sim::kModuleScenery, nullptr},
    {sim::kModuleMath, nullptr},
    {sim::kModuleText, nullptr},
    {sim::kModuleObjects, nullptr},
    {sim::kModuleSound, nullptr},
#if PROBE_ID == 0x7E58
    {0x7E57, nullptr},
#endif
    {0, nullptr},
};
}

namespace {

// Leaves out the closing entry: 9 imports, or 10 when PROBE_ID is 0x7E58.
constexpr std::size_t kImports = sizeof(ImportTable) / sizeof(ImportTable[0]) - 1;

// Null means either that the id is not in the table or that its entry is not bound.
const void* Import(std::uint32_t id) {
    for (std::size_t i = 0; i < kImports; ++i) {
        if (ImportTable[i].moduleId == id) {
            return ImportTable[i].linkage;
        }
    }
    return nullptr;
}

// Fn must match the service's real signature and calling convention; nothing checks the cast.
template <typename Fn>
Fn Core(std::size_t k) {
    return sim::HostService<Fn>(Import(sim::kModuleCore), k);
}

std::uint32_t SIMCALL Attach(std::uint32_t event) {
    auto add =
        sim::HostService<sim::AddEventHandlerFn>(Import(sim::kModuleEvents), sim::kAddEventHandler);
    return static_cast<std::uint32_t>(add(event, HandlerFor(event)));
}

std::uint32_t SIMCALL Detach(std::uint32_t event) {
    auto remove = sim::HostService<sim::RemoveEventHandlerFn>(Import(sim::kModuleEvents),
                                                              sim::kRemoveEventHandler);
    return static_cast<std::uint32_t>(remove(event, HandlerFor(event)));
}

// Events beyond the array give 0, the same as an event that never fired.
std::uint32_t SIMCALL Fired(std::uint32_t event) {
    return event < 32 ? gState.fired[event] : 0;
}

std::uint32_t SIMCALL Query(std::uint32_t what) {
    switch (what) {
        case aerolane::simhost::testing::kInitCalls:
            return gState.initCalls;
        case aerolane::simhost::testing::kDeinitCalls:
            return gState.deinitCalls;
        case aerolane::simhost::testing::kImportsSetAtInit:
            return gState.importsSetAtInit;
        case aerolane::simhost::testing::kImportCount:
            return kImports;
        case aerolane::simhost::testing::kPartnerAnswer:
            return gState.partnerAnswer;
        case aerolane::simhost::testing::kSoundEnds:
            return gState.soundEnds;
        case aerolane::simhost::testing::kLastSoundEnded:
            return gState.lastSoundEnded;
        case aerolane::simhost::testing::kSwallowed:
            return gState.swallowed;
        default:
            return 0;
    }
}

LRESULT CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The low word of wParam is the command's id. Returning here keeps the command from the
    // original procedure, so a test can see that the hook came first.
    if (message == WM_COMMAND && LOWORD(wParam) == aerolane::simhost::testing::kProbeCommand) {
        ++gState.swallowed;
        return 0;
    }
    // A procedure got from SetWindowLongPtrA may be a handle instead of a plain address, so it has
    // to be called this way.
    return CallWindowProcA(gState.previous, window, message, wParam, lParam);
}

std::uint32_t SIMCALL Hook(std::uint32_t on) {
    // A second Hook(1) changes nothing and returns 1. Without the check for null, previous would
    // become HookProc itself, which would then call itself without end.
    if (on != 0 && gState.previous == nullptr) {
        sim::WindowHandle window = nullptr;
        sim::WindowHandle other = nullptr;
        Core<sim::GetMainWindowFn>(sim::kGetMainWindow)(&window, &other);
        gState.window = static_cast<HWND>(window);
        gState.previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(gState.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HookProc)));
        // On failure previous stays null, so the window counts as not hooked and a later call
        // tries again.
        return gState.previous != nullptr ? 1 : 0;
    }
    if (on == 0 && gState.previous != nullptr) {
        SetWindowLongPtrA(gState.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gState.previous));
        gState.previous = nullptr;
    }
    return 1;
}

// Runs when a sound started by Play ends, and gives the sound back to the host. The handle stays
// in lastSoundEnded only as a number to compare.
void SIMCALL OnSoundEnd(sim::SoundHandle handle) {
    ++gState.soundEnds;
    gState.lastSoundEnded = handle;
    Core<sim::FreeSoundFn>(sim::kFreeSound)(handle);
}

// Loads and starts a sound; returns its handle or 0.
[[maybe_unused]] std::uint32_t SIMCALL Play(const char* name) {
    sim::SoundHandle handle = 0;
    // Here a result other than 0 means failure, the reverse of Play's own result, where 0 is the
    // failure.
    if (Core<sim::LoadSoundFn>(sim::kLoadSound)(name, sim::kSoundMode, &handle) != 0) {
        return 0;
    }
    Core<sim::StartSoundFn>(sim::kStartSound)(handle, 0, 0, 0, OnSoundEnd);
    return handle;
}

std::uint32_t SIMCALL LeaveHandlers(std::uint32_t leave) {
    gState.leaveHandlers = leave != 0;
    return 1;
}

// Calls service k of host module `module` (as a service without arguments).
std::uint32_t SIMCALL CallSlot(std::uint32_t module, std::uint32_t k) {
    using NoArgumentsFn = std::uint32_t(SIMCALL*)();
    auto fn = sim::HostService<NoArgumentsFn>(Import(module), k);
    // All bits set marks a service that isn't there, apart from one that ran and returned 0.
    return fn != nullptr ? fn() : 0xFFFFFFFF;
}

#if defined(PROBE_CROOKED)
// A cdecl function leaves its argument for the caller to pop, while a SIMCALL caller expects it
// gone: the stack is off by 4 bytes after each call.
void __cdecl OnSoundEndCdecl(sim::SoundHandle handle) {
    ++gState.soundEnds;
    gState.lastSoundEnded = handle;
}

std::uint32_t SIMCALL PlayCrooked(const char* name) {
    sim::SoundHandle handle = 0;
    if (Core<sim::LoadSoundFn>(sim::kLoadSound)(name, sim::kSoundMode, &handle) != 0) {
        return 0;
    }
    Core<sim::StartSoundFn>(sim::kStartSound)(
        handle, 0, 0, 0, reinterpret_cast<sim::SoundEndHandler>(OnSoundEndCdecl));
    return handle;
}

// The answer is the same as Query's; only the stack differs afterwards.
std::uint32_t __cdecl QueryCdecl(std::uint32_t what) {
    return Query(what);
}
#endif

std::int32_t SIMCALL Init() {
    ++gState.initCalls;
    for (std::size_t i = 0; i < kImports; ++i) {
        if (ImportTable[i].linkage != nullptr) {
            // With all 9 imports bound the mask is 0x1FF, with 10 it is 0x3FF; a missing bit names
            // the entry that was still null.
            gState.importsSetAtInit |= 1U << i;
        }
    }
#if PROBE_ID == 0x7E58
    // The partner's Query service, reached through the bound import.
    using QueryFn = std::uint32_t(SIMCALL*)(std::uint32_t);
    if (auto query =
            sim::HostService<QueryFn>(Import(0x7E57), aerolane::simhost::testing::kQuery)) {
        // The added 0x1000 tells an answer of 0 from no answer. A partner whose init ran once
        // before gives 0x1001; 0x1000 would mean that it had not run yet.
        gState.partnerAnswer = 0x1000 + query(aerolane::simhost::testing::kInitCalls);
    }
#endif
    return 1;
}

#if defined(PROBE_CROOKED)
// Declares an argument the host never pushes: returns popping 4 bytes too many.
std::int32_t SIMCALL CrookedInit(std::uint32_t) {
    return Init();
}
#endif

std::int32_t SIMCALL Deinit() {
    ++gState.deinitCalls;
    if (!gState.leaveHandlers) {
        for (const std::uint32_t event :
             {sim::kEventFrame, sim::kEventTimer, sim::kEventPeriodic, sim::kEventSceneDraw}) {
            // An event may have been attached several times, so this detaches until the host
            // reports nothing more to remove.
            while (Detach(event) != 0) {
            }
        }
        // Does nothing when the window isn't hooked. Otherwise the window would go on calling
        // HookProc after the module is unloaded.
        Hook(0);
    }
    return 1;
}

}  // namespace

extern "C" {
// Services are called by position, so their order must match the constants in probe_services.h.
// The crooked versions take the same places as the ones they replace.
__declspec(dllexport) sim::Linkage<aerolane::simhost::testing::kServiceCount> Linkage = {
#if defined(PROBE_CROOKED)
    {PROBE_ID,
     reinterpret_cast<sim::ModuleEntry>(reinterpret_cast<sim::ServiceProc>(CrookedInit)),
     Deinit,
     {0, 0, 0}},
#else
    {PROBE_ID, Init, Deinit, {0, 0, 0}},
#endif
    {
        reinterpret_cast<sim::ServiceProc>(Attach),
        reinterpret_cast<sim::ServiceProc>(Detach),
        reinterpret_cast<sim::ServiceProc>(Fired),
#if defined(PROBE_CROOKED)
        reinterpret_cast<sim::ServiceProc>(QueryCdecl),
#else
        reinterpret_cast<sim::ServiceProc>(Query),
#endif
        reinterpret_cast<sim::ServiceProc>(Hook),
#if defined(PROBE_CROOKED)
        reinterpret_cast<sim::ServiceProc>(PlayCrooked),
#else
        reinterpret_cast<sim::ServiceProc>(Play),
#endif
        reinterpret_cast<sim::ServiceProc>(LeaveHandlers),
        reinterpret_cast<sim::ServiceProc>(CallSlot),
    },
};
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // The module keeps nothing per thread, so it can do without the calls for threads starting
        // and ending. Its real setup waits for Init, when the imports are bound.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
