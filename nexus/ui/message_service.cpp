/*
 * Hands the message request on to the hub's timer and returns the timer's result unchanged.
 */
#include "nexus/ui/message_service.h"

#include "nexus/core/hub_module.h"

namespace aerolane::nexus::services {

std::int32_t SIMCALL QueueMessage(const char* text, const char* sound, std::uint32_t seconds) {
    return TheHubTimer().QueueMessage(text, sound, seconds);
}

}  // namespace aerolane::nexus::services
