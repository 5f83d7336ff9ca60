/*
 * Passes a motion program's messages to the hub timer and its service calls to the script
 * services, after checking each address against the known body that holds it.
 */
#include "nexus/scripts/script_motion_effects.h"

#include "nexus/scene/object_block_access.h"
#include "nexus/scripts/bounded_memory.h"

namespace aerolane::nexus {

const char* ScriptMotionEffects::Text(Address address) {
    if (address == 0) {
        return nullptr;
    }
    BoundedMemory memory(memory_, threads_.BoundsOf(address));
    return memory.Text(address);
}

void ScriptMotionEffects::QueueMessage(std::uint32_t seconds, Address text, Address sound) {
    timer_.QueueMessage(Text(text), Text(sound), seconds);
}

void ScriptMotionEffects::CallModuleService(Address instruction) {
    BoundedMemory memory(memory_, threads_.BoundsOf(instruction));
    const std::uint8_t* fields = memory.Bytes(instruction, 20);
    if (fields == nullptr) {
        return;
    }
    // Fields 4, 12 and 16 are offsets from the instruction itself: a field of 0x20 in an
    // instruction at 0x1000 names 0x1020.
    const auto at = [&](std::size_t field) {
        return instruction + aerolane::LoadLEUnchecked<std::uint32_t>(fields + field);
    };
    const Address slotAt = at(4);
    const Address parameter = at(12);
    const Address resultAt = at(16);
    const std::optional<std::uint32_t> slot = LoadClientValue<std::uint32_t>(memory, slotAt);
    // The operands are checked before the call, so a service is not started when its result has no
    // place to go.
    if (!slot || memory.Bytes(parameter, 4) == nullptr || memory.Bytes(resultAt, 4) == nullptr) {
        return;
    }
    std::int32_t result = 0;
    if (*slot != 0) {
        result = services_.CallModuleService(
            *slot, aerolane::LoadLEUnchecked<std::uint32_t>(fields + 8), parameter);
    }
    StoreClientValue(memory, resultAt, result);
}

}  // namespace aerolane::nexus
