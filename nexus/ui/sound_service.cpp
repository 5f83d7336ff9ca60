/*
 * Joins the sound player to the host's sound calls. Requests go through the one player to
 * HostSoundDevice, which forwards them to the host; the end of a sound comes back through the free
 * function OnSoundEnd to the same player, which may then start the waiting sound.
 */
#include "nexus/ui/sound_service.h"

#include "nexus/host/host_services.h"

namespace aerolane::nexus {
namespace {

// The callback receives only a handle, so it reaches the player through TheSoundPlayer.
void SIMCALL OnSoundEnd(aerolane::sim::SoundHandle handle) {
    TheSoundPlayer().OnSoundEnd(handle);
}

class HostSoundDevice final : public SoundDevice {
public:
    std::int32_t Load(const char* name, aerolane::sim::SoundHandle& handle) override {
        return host::LoadSound(name, handle);
    }
    std::int32_t Reload(const char* name, aerolane::sim::SoundHandle handle) override {
        return host::ReloadSound(name, handle);
    }
    void Free(aerolane::sim::SoundHandle handle) override { host::FreeSound(handle); }
    void Start(aerolane::sim::SoundHandle handle) override {
        host::StartSound(handle, &OnSoundEnd);
    }
    void SetVolume(aerolane::sim::SoundHandle handle, std::uint32_t level) override {
        host::SetSoundVolume(handle, level);
    }
    std::uint32_t Volume() override { return host::GetSoundVolume(); }
};

}  // namespace

SoundPlayer& TheSoundPlayer() {
    // Declared before the player, which keeps a reference to it; statics are destroyed in reverse
    // order, so the device outlives the player.
    static HostSoundDevice device;
    static SoundPlayer player(device);
    return player;
}

namespace services {
std::int32_t SIMCALL PlaySoundByName(const char* name) {
    return TheSoundPlayer().PlaySoundByName(host::DataBlock(), name);
}
}  // namespace services

}  // namespace aerolane::nexus
