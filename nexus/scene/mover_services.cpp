/*
 * Turns a client's object pointer into an address and passes the call on to the function of the
 * same name, with the hub's scene.
 */
#include "nexus/scene/mover_services.h"

#include <cstdint>

#include "nexus/core/hub_module.h"
#include "nexus/scene/mover_control.h"

namespace aerolane::nexus::services {
namespace {

// In the 32-bit module a client's pointer is its address.
Address AddressOf(const void* object) {
    return static_cast<Address>(reinterpret_cast<std::uintptr_t>(object));
}

}  // namespace

std::int32_t SIMCALL ResumeMover(const void* object, std::uint32_t flags) {
    return aerolane::nexus::ResumeMover(TheScene(), AddressOf(object), flags);
}

std::int32_t SIMCALL SetMoverBase(const void* object, const aerolane::PositionRecord* position) {
    // The position is dereferenced below, so null is answered here, with the same 0 as an object
    // without a mover.
    if (position == nullptr) {
        return 0;
    }
    return aerolane::nexus::SetMoverBase(TheScene(), AddressOf(object), *position);
}

}  // namespace aerolane::nexus::services
