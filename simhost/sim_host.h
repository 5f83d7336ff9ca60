// The stand-in simulator host: loads simulator modules (DLLs exporting
// Linkage and ImportTable), binds their imports to the host's module records,
// owns a real main window with a menu bar, steps frames that fire events 1, 5,
// 6 and 16, and records what the modules did (sounds, on-screen texts, model
// drawing, profile writes) for tests and for the simhost program.
//
// One Host is active at a time: the host services reach the Host that was
// constructed last and is still alive. Everything runs on the creating thread.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/position.h"
#include "simhost/core/host_event.h"

namespace aerolane::simhost {

using aerolane::PositionRecord;

// Frame cadence. A simulated second has 18 frames; the data block's frame
// time (1/32768 s per frame) and rate (256 = real time) say the same to the
// modules.
struct HostOptions {
    unsigned framesPerTimerTick = 3;       // event 5: 6 ticks per simulated second
    unsigned framesPerPeriodicTick = 18;   // event 6: once per simulated second
    unsigned framesPerRepaint = 18;        // main window frame repainted (WM_NCPAINT); 0 = never
    std::uint16_t frameTime = 1820;        // data block 0x02AA: 32768 / 18
    std::uint16_t rate = 256;              // data block 0x0C1A
    unsigned soundFrames = 18;             // a started sound ends this many frames later
    std::uint32_t soundVolume = 0x8000;    // what GetSoundVolume answers
    std::uint32_t randomSeed = 1;          // Random16's first state
    bool viewpointFollowsUser = true;      // copy the user position to the viewpoint each frame
    bool showWindow = true;                // show the main window (headless Wine is fine)
    bool cancelUnansweredDialogs = false;  // end modal dialogs nobody answers with IDCANCEL
    // The data block's bytes before the host sets its own fields: zeros, or
    // this u32 repeated (little-endian), so a module that reads a field
    // nobody set sees garbage rather than a convenient 0.
    std::optional<std::uint32_t> dataBlockFill;
    // Handlers, a main-window hook or sounds still playing at deinit fail the
    // run; false only logs them (for tests that leave them on purpose).
    bool strict = true;
    // What happens every frame (each model drawn) is logged on every Nth
    // frame only; the draws themselves are recorded every frame (Draws()).
    unsigned traceEvery = 1;
    // Log records appearing in and leaving the host's record lists, checked
    // after init, after every frame and after deinit.
    bool watchRecordLists = true;
    // The empty module copied for model files with a resource; empty: the
    // SimhostModelCarrier.dll next to the running program.
    std::string modelCarrier;
};

// Where a module expects the record-list services of module 1: the standard
// places (184-187, 190), or the earlier ones (174-177, 180) that some modules
// were built for. The sounds are not reachable from an "Early" module.
enum class ListServices { kStandard, kEarly };

// What happened, in order (LogEntry, simhost/core/host_event.h); the
// program prints these.

struct SoundCall {
    enum class Op { kLoad, kReload, kFree, kStart, kSetVolume, kEnd };
    Op op;
    std::string name;      // Load/Reload: the name as passed; others: the handle's sound
    std::uint32_t handle;  // 0 when a load failed
    std::uint32_t value;   // Load/Reload: result (0 = success); SetVolume: level
    std::uint64_t frame;
};

struct TextCall {
    std::string text;
    std::uint32_t style;
    std::uint32_t duration;  // 18 per second, i.e. frames
    std::uint64_t frame;
};

struct DrawCall {
    const void* model;
    PositionRecord position;
    std::uint64_t frame;
    const void* at;  // the position record passed
};

struct ProfileWrite {
    std::string file;  // the path as resolved, relative to the simulator folder
    std::string section;
    std::optional<std::string> key;    // none: the section was deleted
    std::optional<std::string> value;  // none: the key was deleted
    bool ok;
};

struct WindowMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct DialogControl {
    int id;
    std::string className;
    std::string text;
    bool visible;
    bool enabled;
    std::uint32_t style = 0;
    // A push button (not a group box, check box or radio button).
    bool pushButton = false;
    // A bitmap static's picture, in pixels; 0 x 0 when it shows none.
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool bitmapStatic = false;
};

// A modal dialog or message box that opened, what it showed, how it was
// answered; or a modeless dialog (a progress box) that opened or closed.
struct DialogRecord {
    std::string title;
    std::vector<DialogControl> controls;
    int answer = 0;         // the control id pressed; IDCANCEL or 0 when unanswered
    bool answered = false;  // false: nothing was queued; cancelled or left alone (answer 0)
    // The answer named a caption no button of the dialog has.
    std::string missingButton;
    bool leftOpen = false;  // the queued answer was to leave it for a person
    bool modal = true;
    bool closed = false;  // modeless: it went away
    std::uint64_t frame = 0;
};

// A fault that fails the run: a call that left the stack pointer off, a call
// to a service slot the host does not serve, or what a module left in place
// at deinit. `module` is the module id (of the record, or of the module whose
// code was called); `number` the service or event number.
struct HostFailure {
    enum class Kind { kStack, kUnservedSlot, kHandlersLeft, kHookLeft, kSoundsPlaying };
    Kind kind;
    std::uint32_t module;
    std::uint32_t number;
    std::string text;  // also in the log, after "FAILED: "
};

struct ModuleInfo {
    std::string path;  // as loaded (with extension)
    HMODULE handle;    // 0 for a data-format aircraft model
    const void* linkage;
    std::uint32_t id;
    int references;
    bool initialised;
};

// Menu ids of the host's own menu bar.
inline constexpr UINT kMenuFlightReset = 40001;
inline constexpr UINT kMenuFlightExit = 40002;
inline constexpr UINT kMenuOptionsSettings = 40101;
inline constexpr UINT kMenuOptionsSound = 40102;
inline constexpr UINT kMenuViewsNew = 40201;
inline constexpr UINT kMenuHelpAbout = 40301;
// Ids of the second menu bar (ShowOtherMenuBar), above the first one's.
inline constexpr UINT kMenuOtherFlightEnd = 41001;
inline constexpr UINT kMenuOtherWorldGo = 41101;

class HostState;

class Host {
public:
    // simFolder: the simulator's main folder, made the current directory while
    // the host lives (empty: keep the current directory).
    explicit Host(const std::filesystem::path& simFolder = {}, const HostOptions& options = {});
    ~Host();  // Deinit if needed, restores the previous current directory
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // --- Modules -------------------------------------------------------------
    // A program module: path without extension, relative to the simulator
    // folder; ".DLL" is appended unless the path already ends in ".dll" (any
    // case). Before Init only loads; after Init also binds and inits at once.
    bool LoadModule(const std::string& path);
    bool LoadModule(const std::string& path, ListServices lists);
    // Modules of this file name (stem, any case) get the given list places,
    // also when a module loads them through the module loader.
    void SetListServices(const std::string& moduleName, ListServices lists);
    // Binds the imports of every loaded module, then calls each init in load
    // order. False when a module could not be bound (unknown import id).
    bool Init();
    // Calls deinit in reverse load order and unloads every module.
    void Deinit();
    bool Initialised() const;
    // Calls the init of a loaded, initialised module again, without deinit
    // (as a simulator that restarts a module might). False when no loaded
    // module has that file name (stem, any case).
    bool InitModuleAgain(const std::string& name);
    std::vector<ModuleInfo> Modules() const;
    // The record of host module `id` (1-39, module 2: the data block), or the
    // Linkage of a loaded module with that id; nullptr when none.
    const void* ModuleRecord(std::uint32_t id) const;
    // The stack arguments (bytes, one entry per service number; kNotChecked
    // for none) of the services of module `id`. Calls to them through the
    // host (ModuleRecord, Service, bound imports) then check the stack
    // pointer; other loaded modules' services are reached directly.
    static constexpr std::uint32_t kNotChecked = ~std::uint32_t{0};
    void DeclareServices(std::uint32_t id, std::vector<std::uint32_t> argBytes);
    // Service k of host module `id`, cast to Fn (see siminterface/host_services.h).
    template <typename Fn>
    Fn Service(std::uint32_t id, std::size_t k) const;

    // --- Frames and events ------------------------------------------------------
    // Each frame: scripted flight changes for that frame, viewpoint update,
    // frame repaint on frame 1 and every framesPerRepaint frames, message
    // pump, event 1, event 5 every framesPerTimerTick frames, event 6
    // every framesPerPeriodicTick frames, event 16, then sound ends that are
    // due. Stops early once the simulator has ended.
    void StepFrames(unsigned count);
    // Steps frames until event 5 has fired `ticks` more times.
    void StepTimerTicks(unsigned ticks);
    // Fires one event now (its handlers in attach order).
    void FireEvent(std::uint32_t event);
    void PumpMessages();
    // Repaints the main window's frame now (WM_NCPAINT reaches its procedure).
    void RepaintFrame();
    std::uint64_t Frame() const;  // frames stepped so far
    std::size_t HandlerCount(std::uint32_t event) const;
    bool Ended() const;  // EndSimulator was called or the main window was closed
    // What the modules left behind when Deinit ran: handlers still attached
    // (never fired again), and a main-window hook not taken off (the host
    // puts its own procedure back).
    std::size_t HandlersLeftAtDeinit() const;
    bool HookLeftAtDeinit() const;
    unsigned EndSimulatorCalls() const;
    // Every fault that failed the run, in order; empty when it passed.
    const std::vector<HostFailure>& Failures() const;

    // --- Main window -------------------------------------------------------------
    HWND MainWindow() const;
    HWND ViewWindow() const;  // the second window GetMainWindow reports
    HMENU MenuBar() const;    // the first menu bar, shown unless the other one is
    HMENU OtherMenuBar() const;
    // The simulator switches to its other menu bar, and back to the first
    // (the frame repaints either way: WM_NCPAINT reaches the procedure).
    void ShowOtherMenuBar();
    void ShowFirstMenuBar();
    // Another module subclasses the main window over whatever procedure it
    // has now, passing every message on; Remove unwinds it the way such
    // modules do, putting back the procedure it saw, whoever is on top.
    // False when it is already in place (Add) or not (Remove).
    bool AddForeignSubclass();
    bool RemoveForeignSubclass();
    // Messages the foreign subclasser saw while in place.
    std::size_t ForeignSubclassMessages() const;
    // The main window's own procedure (what a hook must put back).
    WNDPROC OriginalWindowProc() const;
    // Messages that reached the host's own window procedure, oldest first.
    const std::vector<WindowMessage>& ReceivedMessages() const;
    std::vector<WindowMessage> ReceivedMessages(UINT message) const;
    void ClearReceivedMessages();
    LRESULT SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);
    bool PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);

    // --- Modal dialogs and message boxes -------------------------------------------
    // The next modal dialog that opens is answered by pressing this control id
    // (WM_COMMAND, BN_CLICKED) from inside its message loop; answers are used
    // in order. A dialog with no answer queued is recorded and left to other
    // answerers, or ended with IDCANCEL with options.cancelUnansweredDialogs.
    void QueueDialogAnswer(int controlId);
    // ... by pressing the visible, enabled button with this caption (case and
    // '&' ignored).
    void QueueDialogCaption(const std::string& caption);
    // ... by leaving it open for a person to answer.
    void QueueDialogLeftOpen();
    std::size_t PendingDialogAnswers() const;
    const std::vector<DialogRecord>& Dialogs() const;

    // Modeless dialogs of this thread (progress boxes) still open, oldest first.
    std::vector<HWND> ModelessDialogs() const;

    // --- Data block (module 2) -------------------------------------------------
    std::uint8_t* DataBlock();
    std::size_t DataBlockSize() const;
    template <typename T>
    T Read(std::size_t offset) const;
    template <typename T>
    void Write(std::size_t offset, T value);
    PositionRecord UserPosition() const;
    void SetUserPosition(const PositionRecord& position);
    PositionRecord Viewpoint() const;
    void SetViewpoint(const PositionRecord& position);

    // --- Host objects (23/4 SelectByName, 23/6 GetName) ----------------------------
    // Names SelectByName can select (matched ignoring case; GetName reports
    // the spelling given here).
    void SetHostObjects(const std::vector<std::string>& names);
    // Selects entry `index`, or with nullopt nothing (the u32 at host object
    // + 8 becomes 0).
    void SelectHostObject(std::optional<std::size_t> index);
    std::optional<std::string> SelectedHostObject() const;

    // --- Randomness -------------------------------------------------------------
    void SeedRandom(std::uint32_t seed);

    // --- Records -------------------------------------------------------------------
    const std::vector<LogEntry>& Log() const;
    const std::vector<SoundCall>& Sounds() const;
    const std::vector<TextCall>& Texts() const;
    const std::vector<DrawCall>& Draws() const;
    const std::vector<ProfileWrite>& ProfileWrites() const;
    // The text ShowText put on screen that is still showing, if any.
    std::optional<std::string> TextOnScreen() const;
    // Sounds started and not yet ended or freed.
    std::size_t SoundsPlaying() const;
    // Sounds loaded and not yet freed.
    std::size_t SoundsLoaded() const;
    // Element arrays the record-list services hold that were not freed.
    std::size_t RecordListBlocks() const;
    void ClearRecords();  // log, sounds, texts, draws, profile writes, dialogs

    // --- Scripted flight ------------------------------------------------------------
    // Loads a flight script (see flight_script.h); false with a message on a
    // parse error. Its changes apply at the start of their frames; frame 0
    // changes apply at once.
    bool LoadFlightScript(const std::filesystem::path& file, std::string* error);

    HostState& State();

private:
    const void* RawService(std::uint32_t id, std::size_t k) const;
    std::unique_ptr<HostState> state_;
};

template <typename Fn>
Fn Host::Service(std::uint32_t id, std::size_t k) const {
    return reinterpret_cast<Fn>(const_cast<void*>(RawService(id, k)));
}

template <typename T>
T Host::Read(std::size_t offset) const {
    T value{};
    if (offset <= DataBlockSize() && sizeof(T) <= DataBlockSize() - offset) {
        std::memcpy(&value, const_cast<Host*>(this)->DataBlock() + offset, sizeof(T));
    }
    return value;
}

template <typename T>
void Host::Write(std::size_t offset, T value) {
    if (offset <= DataBlockSize() && sizeof(T) <= DataBlockSize() - offset) {
        std::memcpy(DataBlock() + offset, &value, sizeof(T));
    }
}

// Logs a note of the hub's trace (siminterface/hub_trace.h) in the current
// host. The program exports it under sim::kHubTraceExport; a test program
// that wants the notes exports it the same way.
void RecordHubTrace(std::uint32_t event, std::uint32_t first, std::uint32_t second,
                    const char* text);

}  // namespace aerolane::simhost
