/*
 * Stateless entry points that turn the client's pointer into an address and hand it, with index
 * and value unchanged, to the scene's method of the same name. The scene's answer goes back as it
 * is, and unknown objects are dealt with there.
 */
#include "nexus/scene/object_services.h"

#include "nexus/core/hub_module.h"

namespace aerolane::nexus::services {
namespace {

// The scene finds an object by comparing this number with the addresses in its list.
Address AddressOf(const void* object) {
    return static_cast<Address>(reinterpret_cast<std::uintptr_t>(object));  // NOLINT
}

}  // namespace

std::int32_t SIMCALL AddSceneObject(void* object) {
    return TheScene().AddSceneObject(AddressOf(object));
}

std::int32_t SIMCALL SetObjectVar32(void* object, std::uint32_t index, std::uint32_t value) {
    return TheScene().SetObjectVar32(AddressOf(object), index, value);
}

std::int32_t SIMCALL RemoveSceneObject(void* object) {
    return TheScene().RemoveSceneObject(AddressOf(object));
}

std::int32_t SIMCALL SetObjectVar16(void* object, std::uint32_t index, std::uint32_t value) {
    return TheScene().SetObjectVar16(AddressOf(object), index, value);
}

std::uint32_t SIMCALL GetObjectVar16(void* object, std::uint32_t index) {
    return TheScene().GetObjectVar16(AddressOf(object), index);
}

}  // namespace aerolane::nexus::services
