#include "nexus/scene/mover_services.h"

#include <cstdint>

#include "nexus/scene/mover_control.h"

namespace aerolane::nexus::services {
namespace {

SceneAccess* boundScene = nullptr;

// In the 32-bit module a client's pointer is its address.
Address AddressOf(const void* object) {
    return static_cast<Address>(reinterpret_cast<std::uintptr_t>(object));
}

}  // namespace

void BindMoverServices(SceneAccess* scene) {
    boundScene = scene;
}

std::int32_t SIMCALL ResumeMover(const void* object, std::uint32_t flags) {
    if (boundScene == nullptr) {
        return 0;
    }
    return aerolane::nexus::ResumeMover(*boundScene, AddressOf(object), flags);
}

std::int32_t SIMCALL SetMoverBase(const void* object, const aerolane::PositionRecord* position) {
    if (boundScene == nullptr || position == nullptr) {
        return 0;
    }
    return aerolane::nexus::SetMoverBase(*boundScene, AddressOf(object), *position);
}

}  // namespace aerolane::nexus::services
