// The hub's one sound player on the bound host (service 20 and the menu sound).
#pragma once

#include <cstdint>

#include "nexus/ui/sound_player.h"
#include "siminterface/linkage.h"

namespace aerolane::nexus {

SoundPlayer& TheSoundPlayer();

namespace services {
std::int32_t SIMCALL PlaySoundByName(const char* name);
}  // namespace services

}  // namespace aerolane::nexus
