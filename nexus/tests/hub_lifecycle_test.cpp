/*
 * Checks the order in which the hub drives its parts while it starts, toggles its main switch,
 * runs the periodic check and shuts down. The fixture hands the hub one fake per part; the fakes
 * log their calls as text in a shared journal and return values the test has set. A test clears
 * the journal, calls the hub and compares the whole journal, so a missing, extra or swapped call
 * fails it. What the hub remembers is read through State(). A full Init after a successful one
 * needs a Deinit in between.
 */
#include "nexus/core/hub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace aerolane::nexus {
namespace {

using Calls = std::vector<std::string>;

// One journal for every part, so the test sees the order across them.
struct Journal {
    Calls calls;
    void Add(std::string s) { calls.push_back(std::move(s)); }
};

class FakePictures final : public PictureCache {
public:
    explicit FakePictures(Journal& j) : j_(j) {}
    PictureHandle LoadDefaultPicture() override {
        j_.Add("pictures.default");
        return picture;
    }
    void ReleaseAll() override { j_.Add("pictures.release"); }
    PictureHandle picture = nullptr;

private:
    Journal& j_;
};

class FakeMenu final : public HubMenu {
public:
    explicit FakeMenu(Journal& j) : j_(j) {}
    bool LoadStrings() override {
        // Logged before the result is returned, so a step that fails still shows up as the last
        // entry of its init.
        j_.Add("menu.strings");
        return stringsOk;
    }
    void FreeStringsAndDestroyPopup() override { j_.Add("menu.destroy"); }
    bool stringsOk = true;

private:
    Journal& j_;
};

class FakeSettings final : public ProfileStore {
public:
    explicit FakeSettings(Journal& j) : j_(j) {}
    std::uint32_t ReadUnsigned(const char* section, const char* key,
                               std::uint32_t fallback) override {
        // The section is part of the entry because two sections have a key named MainSwitch. The
        // fallback is not logged, so the tests do not pin its value.
        j_.Add(std::string("settings.read ") + section + "/" + key);
        // Acts like an empty store: the hub ends up with its own defaults, which leaves the main
        // switch off after Init.
        return fallback;
    }
    void WriteText(const char* section, const char* key, const char* value) override {
        j_.Add(std::string("settings.write ") + section + "/" + key + "=" + value);
    }

private:
    Journal& j_;
};

class FakeClients final : public ClientRegistry {
public:
    explicit FakeClients(Journal& j) : j_(j) {}
    std::int32_t ScanDescriptors(const char* folder) override {
        j_.Add(std::string("clients.scan ") + folder);
        return scan;
    }
    void RunActivationCheck() override { j_.Add("clients.check"); }
    void RunSwitchOffScripts() override { j_.Add("clients.switchoff"); }
    void UnloadAllClients() override { j_.Add("clients.unload"); }
    // At 1 Init goes on without the periodic event, at -1 it also adds that event, and at 0 it
    // stops.
    std::int32_t scan = 1;

private:
    Journal& j_;
};

class FakeScene final : public SceneObjects {
public:
    explicit FakeScene(Journal& j) : j_(j) {}
    void StopAll() override { j_.Add("scene.stop"); }

private:
    Journal& j_;
};

class FakeTimer final : public TimerWork {
public:
    explicit FakeTimer(Journal& j) : j_(j) {}
    void StopAll() override { j_.Add("timer.stop"); }

private:
    Journal& j_;
};

// Never called here; only its address counts, as the handler given to the hub.
void SIMCALL PeriodicEntry() {}

class FakeEvents final : public HostEvents {
public:
    explicit FakeEvents(Journal& j) : j_(j) {}
    void Add(std::uint32_t event, aerolane::sim::EventHandler handler) override {
        // A handler other than the one given to the hub adds " ?" to the entry, so a plain
        // "events.add 6" proves both the event number and the pointer.
        j_.Add("events.add " + std::to_string(event) + (handler == &PeriodicEntry ? "" : " ?"));
    }
    void Remove(std::uint32_t event, aerolane::sim::EventHandler handler) override {
        j_.Add("events.remove " + std::to_string(event) + (handler == &PeriodicEntry ? "" : " ?"));
    }

private:
    Journal& j_;
};

class FakeWindow final : public MainWindowHook {
public:
    explicit FakeWindow(Journal& j) : j_(j) {}
    bool Install() override {
        j_.Add("window.install");
        return hasProcedure;
    }
    void Restore() override { j_.Add("window.restore"); }
    // When false, Init must leave the hub uninitialised, although installing the hook is its last
    // step.
    bool hasProcedure = true;

private:
    Journal& j_;
};

class FakeSound final : public MenuSound {
public:
    explicit FakeSound(Journal& j) : j_(j) {}
    void Play(const char* name) override { j_.Add(std::string("sound ") + name); }
    void StopAll() override { j_.Add("sound.stop"); }

private:
    Journal& j_;
};

class HubTest : public ::testing::Test {
protected:
    // Declared first because the fakes bind references to it while they are constructed; hub_
    // comes last because it is built from the fakes.
    Journal journal_;
    FakePictures pictures_{journal_};
    FakeMenu menu_{journal_};
    FakeSettings settings_{journal_};
    FakeClients clients_{journal_};
    FakeScene scene_{journal_};
    FakeTimer timer_{journal_};
    FakeEvents events_{journal_};
    FakeWindow window_{journal_};
    FakeSound sound_{journal_};
    Hub hub_{
        HubParts{pictures_, menu_, settings_, clients_, scene_, timer_, events_, window_, sound_},
        &PeriodicEntry};
};

const Calls kReadSettings = {"settings.read General/MainSwitch",
                             "settings.read CollisionCheck/MainSwitch",
                             "settings.read CollisionCheck/Radius"};

// Concatenates the lists in the order given, so a case can put the shared settings reads between
// its own entries. In "all steps" lists of 2, 3 and 2 entries give 7.
Calls Join(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

TEST_F(HubTest, InitRunsItsStepsInOrderAndStopsAtTheFirstFailure) {
    struct Case {
        const char* what;
        bool stringsOk;
        std::int32_t scan;
        bool hasProcedure;
        Calls expected;
        bool initialised;
    };
    const Case cases[] = {
        {"all steps", true, 1, true,
         Join({{"pictures.default", "menu.strings"},
               kReadSettings,
               {"clients.scan ORB\\", "window.install"}}),
         true},
        {"a client needs the periodic check", true, -1, true,
         Join({{"pictures.default", "menu.strings"},
               kReadSettings,
               {"clients.scan ORB\\", "events.add 6", "window.install"}}),
         true},
        {"strings missing", false, 1, true, {"pictures.default", "menu.strings"}, false},
        {"scan out of memory", true, 0, true,
         Join({{"pictures.default", "menu.strings"}, kReadSettings, {"clients.scan ORB\\"}}),
         false},
        {"main window without a procedure", true, 1, false,
         Join({{"pictures.default", "menu.strings"},
               kReadSettings,
               {"clients.scan ORB\\", "window.install"}}),
         false},
    };
    // The cases share hub_, so the Deinit in the loop body is what lets the next Init run its
    // steps again. Without it, a case that follows a successful one would log nothing.
    for (const Case& c : cases) {
        journal_.calls.clear();
        menu_.stringsOk = c.stringsOk;
        clients_.scan = c.scan;
        window_.hasProcedure = c.hasProcedure;
        hub_.Init();
        EXPECT_EQ(journal_.calls, c.expected) << c.what;
        EXPECT_EQ(hub_.State().initialised, c.initialised) << c.what;

        // Deinit runs every step however far init got.
        journal_.calls.clear();
        hub_.Deinit();
        // The event removal and the window restore are expected even where init never got to them:
        // with the strings missing, init logs 2 calls and deinit still logs these 8.
        const Calls deinit = {"events.remove 6", "window.restore",  "menu.destroy",
                              "clients.unload",  "scene.stop",      "timer.stop",
                              "sound.stop",      "pictures.release"};
        EXPECT_EQ(journal_.calls, deinit) << c.what;
    }
}

TEST_F(HubTest, InitKeepsTheDefaultPicture) {
    int bitmap = 0;
    pictures_.picture = &bitmap;
    hub_.Init();
    EXPECT_EQ(hub_.State().defaultPicture, &bitmap);
    hub_.Deinit();
    // FakePictures leaves the handle alone on release, so the null has to come from the hub
    // forgetting it.
    EXPECT_EQ(hub_.State().defaultPicture, nullptr);
}

// A simulator may init a module again without deinit: everything init set up
// is still in place, so nothing is added, loaded or read a second time (the
// periodic handler would stay attached past deinit, the picture leak).
TEST_F(HubTest, SecondInitWithoutDeinitDoesNothing) {
    int bitmap = 0;
    pictures_.picture = &bitmap;
    // With -1 the first Init also adds the periodic event, so the empty journal below covers that
    // step too.
    clients_.scan = -1;
    hub_.Init();
    // If the first Init had failed, the second would not be a repeat and the checks below would
    // prove nothing.
    ASSERT_TRUE(hub_.State().initialised);
    journal_.calls.clear();
    hub_.Init();
    EXPECT_EQ(journal_.calls, Calls{});
    EXPECT_TRUE(hub_.State().initialised);
    EXPECT_EQ(hub_.State().defaultPicture, &bitmap);
}

TEST_F(HubTest, ToggleMainSwitch) {
    hub_.Init();
    ASSERT_FALSE(hub_.State().mainSwitch);

    journal_.calls.clear();
    hub_.ToggleMainSwitch();
    EXPECT_TRUE(hub_.State().mainSwitch);
    // The setting is written after the clients were checked, and the sound comes last.
    EXPECT_EQ(journal_.calls,
              (Calls{"clients.check", "settings.write General/MainSwitch=1", "sound ORB\\Menu"}));

    journal_.calls.clear();
    hub_.ToggleMainSwitch();
    EXPECT_FALSE(hub_.State().mainSwitch);
    // Switching off runs the clients' scripts before the scene objects are stopped; the 0 is
    // stored after both.
    EXPECT_EQ(journal_.calls, (Calls{"clients.switchoff", "scene.stop",
                                     "settings.write General/MainSwitch=0", "sound ORB\\Menu"}));
}

TEST_F(HubTest, PeriodicCheckRunsOnlyWhileTheSwitchIsOn) {
    hub_.Init();
    journal_.calls.clear();
    // Called directly, because a scan result of 1 adds no event and FakeEvents only logs handlers
    // without firing them.
    hub_.OnPeriodicCheck();
    EXPECT_TRUE(journal_.calls.empty());

    hub_.ToggleMainSwitch();
    // The toggle logs a clients.check of its own, which would otherwise be mixed up with the one
    // expected from the periodic check.
    journal_.calls.clear();
    hub_.OnPeriodicCheck();
    EXPECT_EQ(journal_.calls, Calls{"clients.check"});
}

}  // namespace
}  // namespace aerolane::nexus
