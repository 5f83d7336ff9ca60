// Service 19: on-screen messages queued for the hub's timer.
#pragma once

#include <cstdint>

#include "siminterface/linkage.h"

namespace aerolane::nexus::services {
std::int32_t SIMCALL QueueMessage(const char* text, const char* sound, std::uint32_t seconds);
}  // namespace aerolane::nexus::services
