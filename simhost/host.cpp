/*
 * Builds up and tears down the simulated host, and gives callers a thin front to it. HostState
 * owns the data block, window, modules, flight script and logs; Host holds one HostState and
 * mostly forwards to it or reads its fields. Live states are also listed in gHosts, where the
 * newest is the current one. Whatever happens is turned into an Event and passes through Record,
 * which stamps it with the current frame. Once deinitialised, a host loads no further modules and
 * steps no further frames.
 */
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "common/ascii_case.h"
#include "simhost/host_state.h"
#include "siminterface/data_block.h"

namespace aerolane::simhost {
namespace {

// Live hosts, newest last; the newest is the one the services act on.
std::vector<HostState*> gHosts;

}  // namespace

// Null when no host is alive, so callers have to test the result.
HostState* CurrentHost() {
    return gHosts.empty() ? nullptr : gHosts.back();
}

void AddHost(HostState* state) {
    gHosts.push_back(state);
}

void RemoveHost(HostState* state) {
    // Erases by value, so hosts can go in any order; when the newest goes, the one before it
    // becomes current again.
    std::erase(gHosts, state);
}

// --- HostState --------------------------------------------------------------------

HostState::HostState(const std::filesystem::path& folder, const HostOptions& hostOptions)
    : options(hostOptions), simFolder(folder), random(hostOptions.randomSeed) {
    char current[MAX_PATH * 2];
    const DWORD length = GetCurrentDirectoryA(sizeof current, current);
    // On a buffer that is too small the call returns the size needed, not 0, so both tests are
    // required. previousDirectory stays empty on failure, and the folder is then not restored
    // later.
    if (length > 0 && length < sizeof current) {
        previousDirectory = current;
    }
    if (!simFolder.empty() && !SetCurrentDirectoryA(simFolder.string().c_str())) {
        throw std::runtime_error("cannot enter the simulator folder " + simFolder.string());
    }
    dataBlock = std::make_unique<std::uint8_t[]>(sim::data::kDataBlockSize);
    // Needs the block allocated just above, and options already set, because it also writes the
    // frame time and rate.
    FillDataBlock(options.dataBlockFill.value_or(0));
    InstallServices(*this);
    AddHost(this);
    if (!window.Create(this, options.showWindow)) {
        // The destructor does not run for an object whose constructor throws, so the entry in
        // gHosts and the working folder are put back by hand. Otherwise gHosts would keep a
        // pointer to a dead state.
        RemoveHost(this);
        if (!simFolder.empty() && !previousDirectory.empty()) {
            SetCurrentDirectoryA(previousDirectory.c_str());
        }
        throw std::runtime_error("cannot create the main window");
    }
    answerer.Start(
        [this](const DialogRecord& seen) {
            DialogRecord record = seen;
            record.frame = frame;
            std::string text = "dialog \"" + record.title + "\" ";
            const char* outcome = "answered";
            // Three outcomes: answered is set; not answered with answer 0, where the dialog stays
            // open; not answered with another number, where it was cancelled.
            if (record.answered) {
                text += "answered with " + std::to_string(record.answer);
            } else if (record.answer == 0) {
                outcome = "left_open";
                text += "open, nothing queued";
            } else {
                outcome = "cancelled";
                text += "unanswered, cancelled";
            }
            Record(Event("dialog", std::move(text))
                       .Set("title", record.title)
                       .Set("outcome", outcome)
                       .Set("answer", record.answer)
                       .Set("controls", record.controls.size()));
            // Moved last, because the event above still reads the title, answer and controls.
            dialogs.push_back(std::move(record));
        },
        options.cancelUnansweredDialogs);
}

HostState::~HostState() {
    // Goes first, while the window, the answerer and the entry in gHosts still exist for modules
    // that use them as they shut down. Host::Deinit may have called it already, so it has to
    // accept a second call.
    DeinitAll();
    answerer.Stop();
    window.Destroy();
    RemoveHost(this);
    if (!simFolder.empty() && !previousDirectory.empty()) {
        SetCurrentDirectoryA(previousDirectory.c_str());
    }
}

void HostState::Record(Event&& event) {
    LogEntry entry = std::move(event).Take();
    entry.frame = frame;
    log.push_back(std::move(entry));
}

bool HostState::Traced() const {
    // With traceEvery 10, frames 0, 10 and 20 are traced. The first test also keeps 0 away from
    // the modulo, where it would divide by zero.
    return options.traceEvery <= 1 || frame % options.traceEvery == 0;
}

void HostState::WatchRecords() {
    if (!options.watchRecordLists) {
        return;
    }
    // The first call has nothing to compare with, so it reports each record already in the lists
    // as added.
    for (const RecordChange& change : recordWatch.Update(lists.Keys())) {
        const std::string list = HexAddress(reinterpret_cast<std::uintptr_t>(change.list));
        const std::string key = HexAddress(change.key);
        std::string text = "list " + list;
        text += " (" + std::to_string(change.elementSize) + "-byte records): record " + key;
        text += change.added ? " added, " : " removed, ";
        text += std::to_string(change.count) + (change.added ? " now" : " left");
        Record(Event(change.added ? "record_added" : "record_removed", std::move(text))
                   .Set("list", list)
                   .Set("element_size", change.elementSize)
                   .Set("key", key)
                   .Set("index", change.index)
                   .Set("count", change.count));
    }
}

void HostState::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    messages.push_back({message, wParam, lParam});
}

void HostState::OnCommand(UINT id) {
    Record(Event("menu_command", "menu command " + std::to_string(id) + " reached the simulator")
               .Set("id", id));
    // The command is logged before this test, so the log shows the menu choice ahead of the end it
    // causes.
    if (id == kMenuFlightExit) {
        EndSimulator("Exit chosen");
    }
}

void HostState::OnClose() {
    EndSimulator("main window closed");
}

void HostState::EndSimulator(const char* why) {
    // The text of why decides the count: only the exact word "EndSimulator" raises endCalls, while
    // reasons such as "WM_QUIT" or "Exit chosen" just end the run. Changing a caller's wording
    // therefore changes EndSimulatorCalls.
    if (std::strcmp(why, "EndSimulator") == 0) {
        ++endCalls;
    }
    // Only sets a flag; the stepping loops and StepFrame look at it before they start another
    // frame.
    ended = true;
    Record(Event("simulator_ended", std::string("simulator ended (") + why + ")").Set("why", why));
}

// Overwrites the whole block, positions included, then puts back the values the host itself keeps
// there: frame time, rate and the selected object. A pattern of 0x01020304 is laid down in memory
// order as 04 03 02 01, over and over.
void HostState::FillDataBlock(std::uint32_t pattern) {
    std::uint8_t* block = dataBlock.get();
    if (pattern == 0) {
        std::memset(block, 0, sim::data::kDataBlockSize);
    } else {
        // The loop writes four bytes at a time and would run past the end of a block of any other
        // size.
        static_assert(sim::data::kDataBlockSize % 4 == 0);
        for (std::size_t i = 0; i < sim::data::kDataBlockSize; i += 4) {
            std::memcpy(block + i, &pattern, 4);
        }
    }
    std::memcpy(block + sim::data::kFrameTime, &options.frameTime, 2);
    std::memcpy(block + sim::data::kRate, &options.rate, 2);
    WriteHostObject();
}

void HostState::ShowMenuBar(bool other) {
    Record(Event("menu_bar_shown",
                 other ? "menu bar: the other one shown" : "menu bar: the first one shown again")
               .Set("which", other ? "other" : "first"));
    // The bar is swapped before RepaintFrame takes its first list of titles, so the swap itself is
    // logged only by the event above; "menu_bar_changed" follows only if the repaint alters the
    // titles.
    window.ShowMenu(other);
    RepaintFrame();
}

bool HostState::SetForeignSubclass(bool add) {
    const bool ok = add ? foreign.Add(window.Window()) : foreign.Remove();
    Record(
        Event("foreign_subclass",
              std::string("foreign subclass ") + (add ? "added" : "removed") +
                  (ok ? "" : ": refused, it is " + std::string(add ? "in place" : "not in place")))
            .Set("action", add ? "add" : "remove")
            .Set("ok", ok));
    // The refusal has been logged by now; callers get false when adding one that is in place or
    // removing one that is not.
    return ok;
}

// --- Host objects -------------------------------------------------------------------

void HostState::WriteHostObject() {
    // Layout as written here: the index at +0, a flag at +8 that is 1 when an object is selected,
    // zeros elsewhere. With nothing selected the flag stays 0, which tells GetName that index 0 is
    // not a choice.
    std::uint8_t* object = dataBlock.get() + sim::data::kHostObject;
    std::memset(object, 0, sim::data::kHostObjectSize);
    if (selectedObject) {
        const auto index = static_cast<std::uint32_t>(*selectedObject);
        const std::uint32_t named = 1;
        std::memcpy(object, &index, 4);
        std::memcpy(object + 8, &named, 4);
    }
}

std::int32_t HostState::SelectByName(const char* name) {
    if (name != nullptr) {
        for (std::size_t i = 0; i < hostObjects.size(); ++i) {
            // Case is ignored and the first match wins, so a later object with the same name
            // cannot be selected this way.
            if (aerolane::EqualsNoCase(hostObjects[i], name)) {
                selectedObject = i;
                WriteHostObject();
                Record(
                    Event("host_object_selected", "host object \"" + hostObjects[i] + "\" selected")
                        .Set("name", hostObjects[i])
                        .Set("index", i));
                return 1;
            }
        }
    }
    // A name that is not found leaves the earlier selection as it was.
    Record(Event("host_object_not_found", "no host object named \"" + TextOf(name) + "\"")
               .Set("name", TextOf(name)));
    return 0;
}

std::int32_t HostState::GetName(const void* object, std::uint32_t what, char* buffer,
                                std::uint32_t size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    // Set before the checks, so that a refused request still leaves the caller an empty string.
    buffer[0] = '\0';
    const std::uint8_t* own = dataBlock.get() + sim::data::kHostObject;
    std::uint32_t named = 0;
    std::uint32_t index = 0;
    // The index and flag come from the block, not from selectedObject, so whatever was last
    // written there counts. That is why the index is checked against hostObjects below.
    std::memcpy(&index, own, 4);
    std::memcpy(&named, own + 8, 4);
    // Only the host's own object inside the data block is accepted, compared by address, and only
    // for what == 1.
    if (object != own || what != 1 || named == 0 || index >= hostObjects.size()) {
        return 0;
    }
    const std::string& text = hostObjects[index];
    // Leaves room for the terminator: "Concorde" with size 4 gives "Con" and still returns 1, so a
    // cut name is not reported as a failure.
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return 1;
}

// --- Host ------------------------------------------------------------------------------

Host::Host(const std::filesystem::path& simFolder, const HostOptions& options)
    : state_(std::make_unique<HostState>(simFolder, options)) {}

Host::~Host() = default;

HostState& Host::State() {
    return *state_;
}

bool Host::LoadModule(const std::string& path) {
    if (state_->deinitialised) {
        return false;
    }
    std::string file = path;
    // Only ".dll", in any case, counts as an extension: "gauge" becomes "gauge.DLL" and
    // "gauge.mod" becomes "gauge.mod.DLL".
    const bool hasExtension = aerolane::EndsWithNoCase(file, ".dll");
    if (!hasExtension) {
        file += ".DLL";
    }
    // Passes on whether Init has already run, since modules may be loaded before or after it.
    return state_->LoadProgram(file, state_->initialised) != nullptr;
}

bool Host::LoadModule(const std::string& path, ListServices lists) {
    // Stored before loading, so the entry is there while the module loads. The key is the file
    // name without folder and last extension: "mods/gauge.dll" is filed as "GAUGE".
    SetListServices(std::filesystem::path(path).stem().string(), lists);
    return LoadModule(path);
}

void Host::SetListServices(const std::string& moduleName, ListServices lists) {
    state_->listServicesByName[aerolane::UpperAscii(moduleName)] = lists;
}

bool Host::Init() {
    return state_->InitAll();
}

void Host::Deinit() {
    state_->DeinitAll();
}

bool Host::Initialised() const {
    // False before Init and again after Deinit, because the initialised flag alone may stay set.
    return state_->initialised && !state_->deinitialised;
}

std::vector<ModuleInfo> Host::Modules() const {
    std::vector<ModuleInfo> result;
    for (const auto& m : state_->modules) {
        // Unloaded modules stay in state_->modules, so every walk over it has to skip them.
        if (!m->unloaded) {
            result.push_back({m->path, m->handle, m->linkage, m->linkage->moduleId, m->references,
                              m->initialised});
        }
    }
    return result;
}

const void* Host::ModuleRecord(std::uint32_t id) const {
    return state_->RecordFor(id, ListServices::kStandard);
}

const void* Host::RawService(std::uint32_t id, std::size_t k) const {
    // The data block's id gets null instead of a lookup of slot k.
    if (id == sim::kModuleDataBlock) {
        return nullptr;
    }
    return reinterpret_cast<const void*>(sim::HostService<sim::ServiceProc>(ModuleRecord(id), k));
}

void Host::StepFrames(unsigned count) {
    for (unsigned i = 0; i < count && !state_->ended; ++i) {
        state_->StepFrame();
    }
}

void Host::StepTimerTicks(unsigned ticks) {
    const unsigned every = state_->options.framesPerTimerTick;
    // With no timer ticks configured the inner loop would have no frame to stop at, and its modulo
    // would divide by zero.
    if (every == 0) {
        return;
    }
    for (unsigned i = 0; i < ticks && !state_->ended; ++i) {
        // Steps at least one frame, then on to the next multiple of every. With every = 6 at frame
        // 4, the first tick runs frames 5 and 6, the second runs 7 to 12. The flags are tested as
        // well because StepFrame stops advancing the frame once either is set.
        do {
            state_->StepFrame();
        } while (!state_->ended && !state_->deinitialised && state_->frame % every != 0);
        if (state_->deinitialised) {
            return;
        }
    }
}

void Host::FireEvent(std::uint32_t event) {
    state_->FireEvent(event);
}

void Host::PumpMessages() {
    state_->PumpMessages();
}

void Host::RepaintFrame() {
    state_->RepaintFrame();
}

std::uint64_t Host::Frame() const {
    return state_->frame;
}

std::size_t Host::HandlerCount(std::uint32_t event) const {
    return state_->events.Count(event);
}

std::size_t Host::HandlersLeftAtDeinit() const {
    return state_->handlersLeftAtDeinit;
}

const std::vector<HostFailure>& Host::Failures() const {
    return state_->failures;
}

void Host::DeclareServices(std::uint32_t id, std::vector<std::uint32_t> argBytes) {
    // Kept by id for later use; the loop then covers modules that are loaded already. Models, and
    // modules that have a guard, are passed over, so declaring again replaces the stored sizes but
    // not an existing guard.
    state_->declaredServices[id] = std::move(argBytes);
    for (const auto& m : state_->modules) {
        if (!m->unloaded && m->model == nullptr && m->linkage->moduleId == id &&
            m->guarded == nullptr) {
            state_->GuardServices(*m);
        }
    }
}

bool Host::HookLeftAtDeinit() const {
    return state_->hookLeftAtDeinit;
}

bool Host::Ended() const {
    return state_->ended;
}

unsigned Host::EndSimulatorCalls() const {
    return state_->endCalls;
}

HWND Host::MainWindow() const {
    return state_->window.Window();
}

HWND Host::ViewWindow() const {
    return state_->window.View();
}

HMENU Host::MenuBar() const {
    return state_->window.Menu();
}

HMENU Host::OtherMenuBar() const {
    return state_->window.OtherMenu();
}

void Host::ShowOtherMenuBar() {
    state_->ShowMenuBar(true);
}

void Host::ShowFirstMenuBar() {
    state_->ShowMenuBar(false);
}

bool Host::AddForeignSubclass() {
    return state_->SetForeignSubclass(true);
}

bool Host::RemoveForeignSubclass() {
    return state_->SetForeignSubclass(false);
}

std::size_t Host::ForeignSubclassMessages() const {
    return state_->foreign.Messages();
}

bool Host::InitModuleAgain(const std::string& name) {
    return state_->InitModuleAgain(name);
}

WNDPROC Host::OriginalWindowProc() const {
    return MainWindow::Procedure();
}

const std::vector<WindowMessage>& Host::ReceivedMessages() const {
    return state_->messages;
}

std::vector<WindowMessage> Host::ReceivedMessages(UINT message) const {
    std::vector<WindowMessage> result;
    std::copy_if(state_->messages.begin(), state_->messages.end(), std::back_inserter(result),
                 [message](const WindowMessage& m) { return m.message == message; });
    return result;
}

void Host::ClearReceivedMessages() {
    state_->messages.clear();
}

LRESULT Host::SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
    // Returns after the window procedure has handled the message, whereas a posted one waits for
    // PumpMessages.
    return SendMessageA(state_->window.Window(), message, wParam, lParam);
}

bool Host::PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
    return PostMessageA(state_->window.Window(), message, wParam, lParam) != 0;
}

void Host::QueueDialogAnswer(int controlId) {
    state_->answerer.Queue(controlId);
}

std::size_t Host::PendingDialogAnswers() const {
    return state_->answerer.Pending();
}

const std::vector<DialogRecord>& Host::Dialogs() const {
    return state_->dialogs;
}

std::uint8_t* Host::DataBlock() {
    return state_->dataBlock.get();
}

std::size_t Host::DataBlockSize() const {
    return sim::data::kDataBlockSize;
}

PositionRecord Host::UserPosition() const {
    return Read<PositionRecord>(sim::data::kUserPosition);
}

void Host::SetUserPosition(const PositionRecord& position) {
    Write(sim::data::kUserPosition, position);
}

PositionRecord Host::Viewpoint() const {
    return Read<PositionRecord>(sim::data::kViewpointPosition);
}

void Host::SetViewpoint(const PositionRecord& position) {
    Write(sim::data::kViewpointPosition, position);
}

void Host::SetHostObjects(const std::vector<std::string>& names) {
    state_->hostObjects = names;
    // The old index could point at another name, or past the end, in the new list.
    state_->selectedObject.reset();
    state_->WriteHostObject();
}

void Host::SelectHostObject(std::optional<std::size_t> index) {
    // An index out of range counts as no selection. Unlike SelectByName, this path logs no event.
    if (index && *index >= state_->hostObjects.size()) {
        index.reset();
    }
    state_->selectedObject = index;
    state_->WriteHostObject();
}

std::optional<std::string> Host::SelectedHostObject() const {
    char name[256];
    // Asks through the same route as the service, so it reports what the block says; names are cut
    // to 255 characters.
    if (state_->GetName(state_->dataBlock.get() + sim::data::kHostObject, 1, name, sizeof name) ==
        0) {
        return std::nullopt;
    }
    return std::string(name);
}

void Host::SeedRandom(std::uint32_t seed) {
    state_->random.Seed(seed);
}

const std::vector<LogEntry>& Host::Log() const {
    return state_->log;
}

const std::vector<SoundCall>& Host::Sounds() const {
    return state_->sounds;
}

const std::vector<TextCall>& Host::Texts() const {
    return state_->texts;
}

const std::vector<DrawCall>& Host::Draws() const {
    return state_->draws;
}

const std::vector<ProfileWrite>& Host::ProfileWrites() const {
    return state_->profileWrites;
}

std::optional<std::string> Host::TextOnScreen() const {
    if (state_->texts.empty()) {
        return std::nullopt;
    }
    // Only the newest text counts, even if an earlier one had a longer duration. A text shown at
    // frame 10 for 5 frames is returned for frames 10 to 14 and gone at 15.
    const TextCall& last = state_->texts.back();
    if (state_->frame >= last.frame + last.duration) {
        return std::nullopt;
    }
    return last.text;
}

std::size_t Host::SoundsPlaying() const {
    return static_cast<std::size_t>(
        std::count_if(state_->soundTable.begin(), state_->soundTable.end(),
                      [](const auto& entry) { return entry.second.playing; }));
}

std::size_t Host::SoundsLoaded() const {
    return state_->soundTable.size();
}

std::size_t Host::RecordListBlocks() const {
    return state_->lists.Blocks();
}

void Host::ClearRecords() {
    // Clears what was recorded, not what the host is doing: loaded sounds, received messages and
    // failures stay. TextOnScreen reads texts, so it finds nothing until a module shows another
    // one.
    state_->log.clear();
    state_->sounds.clear();
    state_->texts.clear();
    state_->draws.clear();
    state_->profileWrites.clear();
    state_->dialogs.clear();
}

bool Host::LoadFlightScript(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error != nullptr) {
            *error = "cannot open " + file.string();
        }
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto changes = ParseFlightScript(text.str(), error);
    // The script in use is replaced only after the new one has parsed, so a bad file leaves the
    // old one running.
    if (!changes) {
        return false;
    }
    state_->flight = std::move(*changes);
    state_->nextFlightChange = 0;
    // Changes due at or before the current frame are applied now, all at once, instead of waiting
    // for the next step.
    state_->ApplyFlightChanges(state_->frame);
    return true;
}

}  // namespace aerolane::simhost
