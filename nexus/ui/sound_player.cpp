/*
 * Loads a requested sound into the playing slot, then the waiting slot, and after that over the
 * waiting sound. When a sound ends, OnSoundEnd moves the waiting one up and starts it. Handle 0
 * marks an empty slot, and a sound waits only while another holds the playing slot.
 */
#include "nexus/ui/sound_player.h"

#include "siminterface/data_block.h"

namespace aerolane::nexus {
namespace data = aerolane::sim::data;

std::int32_t SoundPlayer::PlaySoundByName(aerolane::ByteSpan dataBlock, const char* name) {
    // No sounds while the simulator is paused or the user aircraft is being moved.
    const auto paused = aerolane::LoadLE<std::uint16_t>(dataBlock, data::kPaused).value_or(0);
    const auto relocating =
        aerolane::LoadLE<std::uint16_t>(dataBlock, data::kRelocating).value_or(0);
    if (paused != 0 || relocating != 0 || name == nullptr || name[0] == '\0') {
        return 1;
    }
    if (playing_ == 0) {
        aerolane::sim::SoundHandle handle = 0;
        if (device_.Load(name, handle) != 0) {
            return 0;
        }
        // Stored only after a successful load, so a failure leaves the slot empty.
        playing_ = handle;
        StartPlaying();
        return 1;
    }
    if (waiting_ == 0) {
        aerolane::sim::SoundHandle handle = 0;
        if (device_.Load(name, handle) != 0) {
            return 0;
        }
        waiting_ = handle;
        return 1;
    }
    // The waiting sound keeps its handle; only what it holds is replaced.
    return device_.Reload(name, waiting_) == 0 ? 1 : 0;
}

void SoundPlayer::OnSoundEnd(aerolane::sim::SoundHandle handle) {
    device_.Free(handle);
    playing_ = waiting_;
    waiting_ = 0;
    if (playing_ != 0) {
        StartPlaying();
    }
}

void SoundPlayer::StopAll() {
    if (waiting_ != 0) {
        device_.Free(waiting_);
        waiting_ = 0;
    }
    if (playing_ != 0) {
        device_.Free(playing_);
        playing_ = 0;
    }
}

void SoundPlayer::StartPlaying() {
    // Set at the start, not at the request, so a sound that waited gets the volume of that moment.
    device_.SetVolume(playing_, device_.Volume());
    device_.Start(playing_);
}

}  // namespace aerolane::nexus
