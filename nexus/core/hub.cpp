#include "nexus/core/hub.h"

namespace aerolane::nexus {

void Hub::Init() {
    // A second init without deinit: redoing start-up would attach the
    // periodic handler twice (deinit detaches one) and leak a second picture.
    if (state_.initialised) {
        return;
    }
    state_ = HubState{};
    state_.defaultPicture = parts_.pictures.LoadDefaultPicture();
    if (!parts_.menu.LoadStrings()) {
        return;
    }
    state_.mainSwitch = ReadMainSwitch(parts_.settings);
    state_.collision = ReadCollisionSettings(parts_.settings);
    const std::int32_t scan = parts_.clients.ScanDescriptors(kDescriptorFolder);
    if (scan == 0) {
        return;
    }
    if (scan < 0) {
        parts_.events.Add(aerolane::sim::kEventPeriodic, periodicHandler_);
    }
    if (!parts_.window.Install()) {
        return;
    }
    state_.initialised = true;
}

void Hub::Deinit() {
    parts_.events.Remove(aerolane::sim::kEventPeriodic, periodicHandler_);
    parts_.window.Restore();
    parts_.menu.FreeStringsAndDestroyPopup();
    parts_.clients.UnloadAllClients();
    parts_.scene.StopAll();
    // Nothing may stay attached to the timer once the module is gone.
    parts_.timer.StopAll();
    parts_.sound.StopAll();
    parts_.pictures.ReleaseAll();
    state_.defaultPicture = nullptr;
    state_.initialised = false;
}

void Hub::ToggleMainSwitch() {
    state_.mainSwitch = !state_.mainSwitch;
    if (!state_.mainSwitch) {
        parts_.clients.RunSwitchOffScripts();
        parts_.scene.StopAll();
    } else {
        parts_.clients.RunActivationCheck();
    }
    WriteMainSwitch(parts_.settings, state_.mainSwitch);
    parts_.sound.Play(kMenuSoundName);
}

void Hub::OnPeriodicCheck() {
    if (state_.mainSwitch) {
        parts_.clients.RunActivationCheck();
    }
}

}  // namespace aerolane::nexus
