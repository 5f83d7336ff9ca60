// A bench for scripts: an arena of client memory holding one descriptor
// body, a host with flat-earth distances, and fakes of the scene, the
// services, the descriptors and the timer's events that write one journal,
// so a test sees the order of a tick's work across them.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "nexus/core/hub_timer.h"
#include "nexus/scene/object_block_access.h"
#include "nexus/scripts/script_threads.h"
#include "nexus/tests/motion_fakes.h"
#include "nexus/tests/scene_fakes.h"

namespace aerolane::nexus::testing {

using Calls = std::vector<std::string>;

// Turns a client address into text for a journal entry. Address 0 gives "(none)" and an address
// outside the arena gives "(unmapped)", so a bad pointer shows up in a comparison and doesn't
// crash the test. Only the first byte is checked, so the text must end with a NUL inside the
// arena.
inline std::string TextAt(ClientMemory& memory, Address address) {
    if (address == 0) {
        return "(none)";
    }
    const std::uint8_t* p = memory.Bytes(address, 1);
    return p == nullptr ? "(unmapped)" : std::string(reinterpret_cast<const char*>(p));  // NOLINT
}

// Journals scene changes and reports success with 1 for each. The queries and SetHidden leave no
// entry: the clock and every 16-bit variable read as 0 and no mover is found, so a script's branch
// on those values is fixed.
class JournalScene final : public SceneAccess {
public:
    explicit JournalScene(Calls& j) : j_(j) {}
    std::int32_t MotionClock() const override { return 0; }
    std::int32_t AddSceneObject(Address object) override {
        j_.push_back("scene add " + FakeScene::Hex(object));
        return 1;
    }
    std::int32_t RemoveSceneObject(Address object) override {
        j_.push_back("scene remove " + FakeScene::Hex(object));
        return 1;
    }
    std::int32_t SetObjectVar32(Address object, std::uint32_t index, std::uint32_t value) override {
        j_.push_back("scene var32 " + FakeScene::Hex(object) + " " + std::to_string(index) + " " +
                     std::to_string(value));
        return 1;
    }
    std::int32_t SetObjectVar16(Address object, std::uint32_t index, std::uint32_t value) override {
        j_.push_back("scene var16 " + FakeScene::Hex(object) + " " + std::to_string(index) + " " +
                     std::to_string(value));
        return 1;
    }
    std::uint32_t GetObjectVar16(Address, std::uint32_t) override { return 0; }
    void SetHidden(Address, bool) override {}
    Mover* FindMover(Address) override { return nullptr; }

private:
    Calls& j_;
};

// Journals each request and answers from the public fields below, so a test picks a result by
// setting a field before the tick that asks for it. Client text is read during the call, so an
// entry keeps the words that were in memory then, even if the arena is overwritten later.
class JournalServices final : public ScriptServices {
public:
    JournalServices(Calls& j, ClientMemory& memory) : j_(j), memory_(memory) {}
    std::uint32_t AddMenuItem(std::uint32_t parent, Address text, Address handler,
                              std::uint32_t flags) override {
        j_.push_back("menu add " + std::to_string(parent) + " " + TextAt(memory_, text) + " " +
                     FakeScene::Hex(handler) + " " + FakeScene::Hex(flags));
        return menuSlot;
    }
    std::uint32_t ChangeMenuItem(std::uint32_t parent, Address text, Address newText,
                                 Address newHandler, std::uint32_t newFlags,
                                 SavedMenuItem* before) override {
        j_.push_back("menu change " + std::to_string(parent) + " " + TextAt(memory_, text) + " " +
                     TextAt(memory_, newText) + " " + FakeScene::Hex(newHandler) + " " +
                     FakeScene::Hex(newFlags) + (before != nullptr ? " save" : ""));
        // A caller that wants the old item back passes a record to fill. The entry then ends in "
        // save", which lets a test tell a change that can be undone from one that can't.
        if (before != nullptr) {
            *before = saved;
        }
        return menuSlot;
    }
    void RemoveMenuItem(std::uint32_t parent, Address text) override {
        j_.push_back("menu remove " + std::to_string(parent) + " " + TextAt(memory_, text));
    }
    std::int32_t ShowMessage(const char* title, const char* text, std::uint32_t flags,
                             std::uint32_t boxPicture) override {
        j_.push_back(std::string("box ") + title + "/" + text + " " + FakeScene::Hex(flags) + " " +
                     std::to_string(boxPicture));
        return boxAnswer;
    }
    std::uint32_t LoadPicture(char* name) override {
        j_.push_back(std::string("picture load ") + name);
        return picture;
    }
    void ReleasePicture(std::uint32_t released) override {
        j_.push_back("picture release " + std::to_string(released));
    }
    std::int32_t OpenDocument(const char* document) override {
        j_.push_back(std::string("open ") + document);
        return 1;
    }
    std::uint32_t LoadModule(const char* name) override {
        j_.push_back(std::string("module load ") + name);
        return linkage;
    }
    std::uint32_t UnloadModule(std::uint32_t l) override {
        j_.push_back("module unload " + FakeScene::Hex(l));
        return 0;
    }
    std::int32_t CallModuleService(std::uint32_t l, std::uint32_t k, Address parameter) override {
        // The parameter is logged as an address and isn't read through, so any value may be passed
        // here.
        j_.push_back("module call " + FakeScene::Hex(l) + " " + std::to_string(k) + " " +
                     FakeScene::Hex(parameter));
        return serviceResult;
    }

    // Returned by both AddMenuItem and ChangeMenuItem; removal goes by parent and text instead.
    std::uint32_t menuSlot = 5;
    SavedMenuItem saved{};
    std::int32_t boxAnswer = 1;
    // The handle given for every picture name. With this default, a load is matched by a later
    // "picture release 77" in the journal.
    std::uint32_t picture = 77;
    std::uint32_t linkage = 0x00ABC000;
    std::int32_t serviceResult = 42;

private:
    Calls& j_;
    ClientMemory& memory_;
};

class JournalClients final : public ClientRegistry {
public:
    explicit JournalClients(Calls& j) : j_(j) {}
    std::int32_t ScanDescriptors(const char* folder) override {
        j_.push_back(std::string("scan ") + folder);
        // The hook runs after the scan entry is written, so whatever it causes is journaled behind
        // it. It lets a test act in the middle of a scan. An unset hook is skipped, because
        // calling an empty std::function throws.
        if (onScan) {
            onScan();
        }
        return 1;
    }
    void RunActivationCheck() override {}
    void RunSwitchOffScripts() override {}
    void UnloadAllClients() override {}
    std::function<void()> onScan;

private:
    Calls& j_;
};

class NoHostObjects final : public HostObjects {
public:
    void SelectByName(const char*) override {}
    void GetName(const void*, char* buffer, std::uint32_t size) override {
        // A zero-sized buffer has no room even for the terminator, so it is left untouched;
        // otherwise the name reads as empty.
        if (size > 0) {
            buffer[0] = '\0';
        }
    }
};

// Records which events are attached and detached but drops the handler, so nothing is ever called
// back from here. Tests drive the timer through ScriptBench::Tick.
class JournalEvents final : public HostEvents {
public:
    explicit JournalEvents(Calls& j) : j_(j) {}
    void Add(std::uint32_t event, aerolane::sim::EventHandler) override {
        j_.push_back("attach " + std::to_string(event));
    }
    void Remove(std::uint32_t event, aerolane::sim::EventHandler) override {
        j_.push_back("detach " + std::to_string(event));
    }

private:
    Calls& j_;
};

class JournalOutput final : public MessageOutput {
public:
    explicit JournalOutput(Calls& j) : j_(j) {}
    void ShowText(const char* text, std::uint32_t) override {
        j_.push_back(std::string("text ") + text);
    }
    void PlayNamedSound(const char* name) override {
        // Building a string from a null pointer is undefined, so a null name is journaled as
        // "(none)". ShowText has no such check and needs real text.
        j_.push_back(std::string("sound ") + (name != nullptr ? name : "(none)"));
    }

private:
    Calls& j_;
};

// Only fills the handler slot of HubTimer's constructor; JournalEvents ignores the handlers it is
// given.
inline void SIMCALL NoTimerHandler() {}

// The hub's trace notes, in order.
class RecordedTrace final : public HubTrace {
public:
    // Keeps the event and its first number only; a test can't check the second number or the text
    // through notes.
    void Note(HubTraceEvent event, std::uint32_t first, std::uint32_t /*second*/,
              const char* /*text*/) override {
        notes.emplace_back(event, first);
    }
    std::vector<std::pair<HubTraceEvent, std::uint32_t>> notes;
};

// One descriptor body inside a larger arena: anything a body's script
// touches outside [kBody, kBody + kBodySize) is a fault the tests look for.
struct ScriptBench {
    static constexpr Address kBase = 0x00400000;
    static constexpr std::size_t kArenaSize = 0x4000;
    // The body spans 0x00401000 up to 0x00401800, while the arena runs from 0x00400000 to
    // 0x00404000. Memory on both sides is therefore mapped, and a stray write lands there where a
    // test can read it back.
    static constexpr Address kBody = kBase + 0x1000;
    static constexpr std::size_t kBodySize = 0x800;
    // This is 0x00401700, which leaves 0x100 bytes, or 64 32-bit variables, before the body ends.
    // A program loaded at kBody must stay under 0x700 bytes to keep clear of them.
    static constexpr Address kVars = kBody + 0x700;  // variables inside the body

    ScriptBench() {
        // Rate 1 and a user in the open by default.
        Put<std::uint16_t>(aerolane::sim::data::kRate, 1);
    }

    template <typename T>
    void Put(std::size_t offset, T value) {
        aerolane::StoreLE<T>(host.DataBlock(), offset, value);
    }
    template <typename T>
    T Get(std::size_t offset) {
        // A failed read also gives 0, so a 0 here doesn't prove that the offset was valid.
        return aerolane::LoadLE<T>(host.DataBlock(), offset).value_or(0);
    }
    void SetUser(std::int32_t latitude, std::int32_t longitude, std::int32_t altitude = 0,
                 std::uint32_t heading = 0) {
        // Each coordinate is widened to 64 bits before it is scaled, so the product isn't cut to
        // 32 bits.
        host.SetUser({std::int64_t{latitude} * kUnit, std::int64_t{longitude} * kUnit,
                      std::int64_t{altitude} * kUnit, 0, 0, heading});
    }
    void Load(const ProgramBuilder& b, Address at) { arena.Write(at, b.Bytes()); }
    // Calls the timer directly on the host's data block, so a tick runs whether or not an event
    // was attached.
    void Tick() { timer.OnTimer(host.DataBlock()); }
    // An unreadable address gives -1, the same as a stored -1, so tests should avoid -1 as an
    // expected value.
    std::int32_t Var(Address a) { return LoadClientValue<std::int32_t>(arena, a).value_or(-1); }
    void SetVar(Address a, std::int32_t v) { StoreClientValue(arena, a, v); }

    ScriptBounds body{kBody, static_cast<Address>(kBody + kBodySize)};
    // Members are built in the order they are declared, and the fakes below keep references to
    // this journal and to the arena, so both must stay above them. For the same reason a bench
    // can't be copied or moved usefully: the new fakes would still write to the old journal.
    Calls journal;
    ArenaMemory arena{kBase, kArenaSize};
    MotionHost host;
    JournalScene scene{journal};
    JournalServices services{journal, arena};
    JournalClients clients{journal};
    NoHostObjects hostObjects;
    JournalEvents events{journal};
    MessageQueue messages;
    JournalOutput output{journal};
    HubTimer timer{events, &NoTimerHandler, messages, output};
    FakeRecords threadList{kThreadRecordSize};
    FakeRecords pendingList{kPendingChangeSize};
    RecordedTrace trace;
    // Declared last because it takes nearly all the members above; it is also destroyed first,
    // while they still exist.
    ScriptThreads scripts{
        ScriptParts{arena, host, scene, services, clients, hostObjects, timer, &trace}, threadList,
        pendingList};
};

}  // namespace aerolane::nexus::testing
