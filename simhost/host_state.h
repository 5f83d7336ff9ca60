// The host's inner state, shared by the Host facade and the service entry
// points of the host module records (which reach it through CurrentHost()).
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "simhost/core/event_registry.h"
#include "simhost/core/flight_script.h"
#include "simhost/core/geometry.h"
#include "simhost/core/model_file.h"
#include "simhost/core/record_lists.h"
#include "simhost/core/record_watch.h"
#include "simhost/sim_host.h"
#include "simhost/win/call_guard_win32.h"
#include "simhost/win/dialog_answerer_win32.h"
#include "simhost/win/foreign_subclass_win32.h"
#include "simhost/win/main_window_win32.h"
#include "simhost/win/model_carrier_win32.h"
#include "siminterface/host_services.h"
#include "siminterface/model_descriptor.h"

namespace aerolane::simhost {

// Service slots of every host module record (module 1 goes up to 190).
inline constexpr std::size_t kRecordServices = 256;
// Host module records exist for ids 1 to kLastHostModule; those the host does
// not serve have no services (all 0).
inline constexpr std::uint32_t kLastHostModule = 39;
using HostRecord = sim::Linkage<kRecordServices>;

// Data-format aircraft models loaded at once (one descriptor entry each).
inline constexpr std::size_t kModelSlots = 16;

struct ModelSlot {
    sim::Linkage<1> linkage{};
    sim::ModelDescriptor descriptor{};
    std::vector<std::uint8_t> code;
    ModelCarrier carrier;  // the module holding its resource, if it has one
};

struct LoadedModule {
    std::string path;  // as loaded, with extension
    std::string name;  // file stem
    HMODULE handle = nullptr;
    const sim::ModuleLinkage* linkage = nullptr;
    sim::ImportEntry* imports = nullptr;
    std::uintptr_t imageBegin = 0;
    std::uintptr_t imageEnd = 0;
    ListServices lists = ListServices::kStandard;
    int references = 0;
    bool bound = false;
    bool initialised = false;
    bool unloaded = false;
    std::unique_ptr<ModelSlot> model;  // data-format aircraft model
    int modelIndex = -1;
    // The Linkage others reach it by when its services are declared: the
    // same record with each declared service behind a stack check.
    std::unique_ptr<HostRecord> guarded;
};

struct PendingSoundEnd {
    std::uint32_t handle;
    sim::SoundEndHandler handler;
    std::uint64_t frame;
};

class HostState : public MainWindowSink {
public:
    HostState(const std::filesystem::path& simFolder, const HostOptions& options);
    ~HostState() override;
    HostState(const HostState&) = delete;
    HostState& operator=(const HostState&) = delete;

    // Logs what happened now (at this frame).
    void Record(Event&& event);
    void Record(Event& event) { Record(std::move(event)); }
    // Logs records that appeared in or left the record lists since the last
    // look (options.watchRecordLists).
    void WatchRecords();
    // Whether this frame's per-frame events (models drawn) are logged.
    bool Traced() const;

    // MainWindowSink
    void OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(UINT id) override;
    void OnClose() override;

    // Modules (host_modules.cpp).
    LoadedModule* LoadProgram(const std::string& path, bool initNow);
    bool Bind(LoadedModule& module);
    void InitModule(LoadedModule& module);
    // Calls deinit once; logs a main-window hook the module put back.
    void DeinitModule(LoadedModule& module);
    bool InitAll();
    void DeinitAll();
    void Release(LoadedModule& module);
    LoadedModule* FindByLinkage(const void* linkage);
    const void* RecordFor(std::uint32_t id, ListServices lists) const;
    void ServiceLoadModule(std::uintptr_t* slot, const char* path, std::uint32_t kind);
    void ServiceUnloadModule(std::uintptr_t* slot);
    void ServiceGetModuleInstance(const void* linkage, sim::InstanceHandle* instance);
    ListServices ListServicesFor(const std::string& name) const;

    // Frames (host_frames.cpp).
    void StepFrame();
    void FireEvent(std::uint32_t event);
    void ApplyFlightChanges(std::uint64_t frame);
    void Apply(const FlightChange& change);
    // Flight-script calls of a module's service and of the caller's part of a progress box.
    void CallService(const FlightChange& change);
    void Pause(std::uint32_t milliseconds);
    void DriveProgressBox(const FlightChange& change);
    // The writes of a command that sets what a client's conditions read.
    void ApplyConditionWrites(const FlightChange& change);
    void PumpMessages();
    void RepaintFrame();
    // Top-level titles of the main window's menu bar.
    std::vector<std::string> MenuBarTitles() const;
    // Logs each popup of the bar whose items differ from those last logged
    // under its title (a module's popup when it appears or changes).
    void LogMenuPopups();
    void EndSimulator(const char* why);

    // Profiles (host_profile.cpp).
    std::uint32_t ReadProfile(const char* section, const char* key, char* buffer,
                              std::uint32_t size, const char* path, std::uint32_t kind);
    std::int32_t WriteProfile(const char* section, const char* key, const char* value,
                              const char* path, std::uint32_t kind);

    // Sounds (host_sounds.cpp).
    std::int32_t LoadSound(const char* name, std::uint32_t mode, sim::SoundHandle* handle);
    std::int32_t ReloadSound(const char* name, std::uint32_t mode, sim::SoundHandle handle,
                             std::uint32_t replace);
    void FreeSound(sim::SoundHandle handle);
    void StartSound(sim::SoundHandle handle, sim::SoundEndHandler onEnd);
    void SetSoundVolume(sim::SoundHandle handle, std::uint32_t level);
    void DeliverSoundEnds();
    void RecordSound(SoundCall::Op op, std::string name, std::uint32_t handle, std::uint32_t value);

    // Boxes (host_boxes.cpp): logs and keeps a dialog the answerer saw or a
    // modeless one that opened or closed.
    void OnDialogSeen(DialogRecord record);
    // Notes modeless dialogs owned by the main window that opened or closed.
    void WatchModelessDialogs();

    // Host objects (host.cpp).
    std::int32_t SelectByName(const char* name);
    std::int32_t GetName(const void* object, std::uint32_t what, char* buffer, std::uint32_t size);
    void WriteHostObject();
    void ShowMenuBar(bool other);
    bool SetForeignSubclass(bool add);
    bool InitModuleAgain(const std::string& name);
    // Every byte of the data block from pattern, then the host's own fields.
    void FillDataBlock(std::uint32_t pattern);

    // Event handlers, window hooks and sound ends inside an unloaded image.
    void DropCodeIn(const LoadedModule& module);

    // Checks (host_modules.cpp).
    void Fail(HostFailure::Kind kind, std::uint32_t module, std::uint32_t number, std::string text);
    // A leftover at deinit: a failure when strict, else a log line.
    void Leftover(HostFailure::Kind kind, std::uint32_t module, std::string text);
    void OnGuardFault(const GuardedCallFault& fault);
    // Calls module code (an entry, a handler, a callback) with the stack
    // pointer checked; `what` names the call in a failure.
    std::uint32_t CallModule(const void* fn, std::span<const std::uint32_t> args,
                             std::uint32_t number, const char* what);
    // The id of the loaded module whose image holds this address (0: none).
    std::uint32_t ModuleIdAt(const void* address) const;
    // Service k of a host record as a stack-checked entry point taking `words`
    // arguments.
    void Serve(HostRecord& record, std::size_t k, const void* fn, std::uint32_t words);
    // Slots of host records nobody serves get traps.
    void TrapUnserved();
    // Puts the services declared for this module behind stack checks.
    void GuardServices(LoadedModule& module);

    HostOptions options;
    std::filesystem::path simFolder;
    std::string previousDirectory;

    std::unique_ptr<std::uint8_t[]> dataBlock;
    std::array<HostRecord, kLastHostModule + 1> records{};
    HostRecord earlyCore{};

    EventRegistry events;
    RecordLists lists;
    RecordWatch recordWatch;
    Random16 random;
    MainWindow window;
    ForeignSubclass foreign;
    DialogAnswerer answerer;
    std::vector<DialogRecord> dialogs;
    std::vector<std::pair<HWND, DialogRecord>> modeless;  // open, as first seen

    CallGuard guard{[this](const GuardedCallFault& fault) { OnGuardFault(fault); }};
    std::vector<HostFailure> failures;
    std::map<std::uint32_t, std::vector<std::uint32_t>> declaredServices;

    std::vector<std::unique_ptr<LoadedModule>> modules;
    std::array<ModelSlot*, kModelSlots> modelSlots{};
    std::map<std::string, ListServices> listServicesByName;  // upper-case stems
    bool initialised = false;
    bool deinitialised = false;
    bool ended = false;
    unsigned endCalls = 0;
    std::uint64_t frame = 0;
    std::size_t handlersLeftAtDeinit = 0;
    bool hookLeftAtDeinit = false;

    std::vector<FlightChange> flight;
    std::size_t nextFlightChange = 0;
    std::deque<std::string> callTexts;  // texts flight-script calls passed, alive for the run

    std::vector<std::string> hostObjects;
    std::optional<std::size_t> selectedObject;

    std::map<std::string, std::string> loggedPopups;  // title: items

    struct Sound {
        std::string name;
        bool playing = false;
    };
    std::map<std::uint32_t, Sound> soundTable;
    std::uint32_t nextSound = 1;
    std::vector<PendingSoundEnd> soundEnds;

    std::vector<WindowMessage> messages;
    std::vector<LogEntry> log;
    std::vector<SoundCall> sounds;
    std::vector<TextCall> texts;
    std::vector<DrawCall> draws;
    std::vector<ProfileWrite> profileWrites;
};

// The Host the services act on (the newest alive); nullptr when none is.
HostState* CurrentHost();
void AddHost(HostState* state);
void RemoveHost(HostState* state);

// Fills the host module records with the service entry points.
void InstallServices(HostState& state);

// One log line for a box.
std::string DescribeDialog(const DialogRecord& record);
// A text on one log line: quoted, line breaks, quotes and backslashes escaped.
std::string DescribeText(const std::string& text);

// Text of a possibly null C string, for logs.
inline std::string TextOf(const char* text) {
    return text == nullptr ? std::string("(null)") : std::string(text);
}

}  // namespace aerolane::simhost
