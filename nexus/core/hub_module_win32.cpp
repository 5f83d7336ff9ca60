/*
 * Builds the hub and its parts as one object and gives the host plain functions to call. The
 * host's handlers carry no object with them, so the entries and accessors reach their part through
 * Module(). Small adapters turn the hub's narrow interfaces into host and sound calls. NexusInit
 * and NexusDeinit bracket the hub's work; the periodic, scene and timer entries run in between as
 * event handlers.
 */
#include "nexus/core/hub_module.h"

#include "nexus/core/client_descriptors.h"
#include "nexus/core/descriptor_files_win32.h"
#include "nexus/core/hub_trace_win32.h"
#include "nexus/core/memory_blocks_win32.h"
#include "nexus/core/profile_store_win32.h"
#include "nexus/core/window_hook_win32.h"
#include "nexus/host/bound_scene_host.h"
#include "nexus/host/host_record_store.h"
#include "nexus/host/host_services.h"
#include "nexus/menu/hub_menu_actions_win32.h"
#include "nexus/menu/hub_menu_bar_win32.h"
#include "nexus/scene/module_memory_win32.h"
#include "nexus/scene/motion_program.h"
#include "nexus/scene/scene_objects.h"
#include "nexus/scripts/script_motion_effects.h"
#include "nexus/scripts/script_services_win32.h"
#include "nexus/ui/picture_cache_win32.h"
#include "nexus/ui/sound_service.h"

namespace aerolane::nexus {
namespace {

class BoundEvents final : public HostEvents {
public:
    void Add(std::uint32_t event, aerolane::sim::EventHandler handler) override {
        host::AddEventHandler(event, handler);
    }
    void Remove(std::uint32_t event, aerolane::sim::EventHandler handler) override {
        host::RemoveEventHandler(event, handler);
    }
};

class HubMenuSound final : public MenuSound {
public:
    void Play(const char* name) override { services::PlaySoundByName(name); }
    void StopAll() override { TheSoundPlayer().StopAll(); }
};

// The menu is given this switch before the hub is built, so the hub is looked up on each call.
// Neither method may run while the module is being built, as that would re-enter the
// initialisation of the static in Module().
class HubMainSwitch final : public MainSwitchControl {
public:
    bool IsOn() const override { return TheHub().State().mainSwitch; }
    void Toggle() override { ToggleMainSwitch(); }
};

class HostMessageOutput final : public MessageOutput {
public:
    void ShowText(const char* text, std::uint32_t duration) override {
        host::ShowText(text, duration);
    }
    void PlayNamedSound(const char* name) override { services::PlaySoundByName(name); }
};

class HubHostObjects final : public HostObjects {
public:
    void SelectByName(const char* name) override { host::SelectByName(name); }
    void GetName(const void* object, char* buffer, std::uint32_t size) override {
        host::GetName(object, buffer, size);
    }
};

class HostDataBlock final : public DataBlockSource {
public:
    aerolane::ByteSpan DataBlock() override { return host::DataBlock(); }
};

// Members are built from top to bottom and destroyed in reverse, so a part stands below those its
// constructor uses. Moving one up can hand a constructor a reference to something not yet built.
struct HubModule {
    // The interpreter is given the scene when it is built, and the scene gets the interpreter only
    // here, once both exist.
    HubModule() { scene.UseMotionPrograms(motion); }

    HostProgramTrace trace;
    Win32PictureCache pictures;
    HubMainSwitch mainSwitch;
    Win32ProfileStore settings{kSettingsPath};
    HubMenuSound sound;
    MenuItemTable items{sound};
    Win32MenuActions actions{settings};
    HubMenuBar menu{items, mainSwitch, actions, actions};
    Win32DescriptorFiles descriptorFiles;
    Win32MemoryBlocks clientBlocks;
    HostDataBlock hostData;
    // Clients run their scripts through `scripts` below, which scans for
    // clients in turn; neither uses the other while being built.
    ClientDescriptors clients{
        ClientParts{descriptorFiles, clientBlocks, hostData, scripts, &trace}};
    BoundEvents events;
    HostRecordStore objectList{kObjectEntrySize};
    HostRecordStore moverList{kMoverSize};
    ModuleMemory memory;
    BoundSceneHost sceneHost;
    SceneObjectList scene{
        SceneParts{objectList, moverList, memory, sceneHost, events, &OnSceneDraw, &OnSceneFrame}};
    MessageQueue messages;
    HostMessageOutput messageOutput;
    HubTimer timer{events, &OnTimer, messages, messageOutput};
    HostRecordStore threadList{kThreadRecordSize};
    HostRecordStore pendingList{kPendingChangeSize};
    HubHostObjects hostObjects;
    Win32ScriptServices scriptServices{items, pictures};
    ScriptThreads scripts{
        ScriptParts{memory, sceneHost, scene, scriptServices, clients, hostObjects, timer, &trace},
        threadList, pendingList};
    ScriptMotionEffects effects{scripts, timer, scriptServices, memory};
    MotionInterpreter motion{scene, sceneHost, memory, effects};
    Win32WindowHook window{menu};
    // The hub keeps references to the parts above, so it is built last and destroyed first.
    Hub hub{HubParts{pictures, menu, settings, clients, scene, timer, events, window, sound},
            &OnPeriodicCheck};
};

HubModule& Module() {
    // Built on the first call rather than when the library loads; later calls return the same
    // object.
    static HubModule module;
    return module;
}

}  // namespace

Hub& TheHub() {
    return Module().hub;
}

SceneObjectList& TheScene() {
    return Module().scene;
}

MenuItemTable& TheMenuItems() {
    return Module().items;
}

HubTimer& TheHubTimer() {
    return Module().timer;
}

HubTrace& TheHubTrace() {
    return Module().trace;
}

ScriptThreads& TheScripts() {
    return Module().scripts;
}

ClientDescriptors& TheClients() {
    return Module().clients;
}

std::int32_t SIMCALL NexusInit() {
    TheHub().Init();
    // Init returns nothing and can stop early at several steps, so the flag it sets last gives the
    // result. Another call after success repeats no step and gives 1 again.
    return TheHub().State().initialised ? 1 : 0;
}

std::int32_t SIMCALL NexusDeinit() {
    TheHub().Deinit();
    return 1;
}

void SIMCALL OnPeriodicCheck() {
    TheHub().OnPeriodicCheck();
}

void SIMCALL OnSceneDraw() {
    Module().scene.OnSceneDraw();
}

void SIMCALL OnSceneFrame() {
    // The collision settings come from the hub's state, which Init fills; until then their mode is
    // off.
    Module().scene.OnFrame(TheHub().State().collision);
}

void SIMCALL OnTimer() {
    // The block's pause flag decides whether anything runs on this tick, and its rate steps the
    // message queue.
    TheHubTimer().OnTimer(host::DataBlock());
}

void ToggleMainSwitch() {
    TheHub().ToggleMainSwitch();
}

}  // namespace aerolane::nexus
