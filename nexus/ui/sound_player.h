// Two-slot sound player: one sound plays, at most one waits for it to end;
// a newer request replaces the waiting one.
#pragma once

#include <cstdint>

#include "common/byte_order.h"
#include "siminterface/host_services.h"

namespace aerolane::nexus {

// The host's sound services.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // 0 = success.
    virtual std::int32_t Load(const char* name, aerolane::sim::SoundHandle& handle) = 0;
    virtual std::int32_t Reload(const char* name, aerolane::sim::SoundHandle handle) = 0;
    virtual void Free(aerolane::sim::SoundHandle handle) = 0;
    // Starts the sound; the device reports its end through SoundPlayer::OnSoundEnd.
    virtual void Start(aerolane::sim::SoundHandle handle) = 0;
    virtual void SetVolume(aerolane::sim::SoundHandle handle, std::uint32_t level) = 0;
    virtual std::uint32_t Volume() = 0;
};

class SoundPlayer {
public:
    explicit SoundPlayer(SoundDevice& device) : device_(device) {}

    // 1 = played, queued or silenced on purpose; 0 = the sound failed to load.
    std::int32_t PlaySoundByName(aerolane::ByteSpan dataBlock, const char* name);
    void OnSoundEnd(aerolane::sim::SoundHandle handle);
    // Frees both sounds, so no end report arrives for a module that is gone.
    void StopAll();

    aerolane::sim::SoundHandle Playing() const { return playing_; }
    aerolane::sim::SoundHandle Waiting() const { return waiting_; }

private:
    void StartPlaying();

    SoundDevice& device_;
    aerolane::sim::SoundHandle playing_ = 0;
    aerolane::sim::SoundHandle waiting_ = 0;
};

}  // namespace aerolane::nexus
