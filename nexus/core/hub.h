// Hub-wide state and the order of start-up, shut-down and the main switch.
#pragma once

#include <cstdint>

#include "nexus/core/hub_seams.h"
#include "nexus/core/hub_settings.h"
#include "nexus/core/profile_store.h"

namespace aerolane::nexus {

inline constexpr char kDescriptorFolder[] = "ORB\\";
inline constexpr char kMenuSoundName[] = "ORB\\Menu";

struct HubParts {
    PictureCache& pictures;
    HubMenu& menu;
    ProfileStore& settings;
    ClientRegistry& clients;
    SceneObjects& scene;
    TimerWork& timer;
    HostEvents& events;
    MainWindowHook& window;
    MenuSound& sound;
};

struct HubState {
    PictureHandle defaultPicture = nullptr;
    bool mainSwitch = false;
    CollisionSettings collision;
    bool initialised = false;  // every init step completed
};

class Hub {
public:
    // `periodicHandler` is the event-6 entry that ends up in OnPeriodicCheck.
    Hub(const HubParts& parts, aerolane::sim::EventHandler periodicHandler)
        : parts_(parts), periodicHandler_(periodicHandler) {}

    void Init();
    void Deinit();
    void ToggleMainSwitch();
    void OnPeriodicCheck();

    const HubState& State() const { return state_; }

private:
    HubParts parts_;
    aerolane::sim::EventHandler periodicHandler_;
    HubState state_;
};

}  // namespace aerolane::nexus
