/*
 * Forwards each service call to the object TheScripts() returns, with the pointers turned into
 * Address values and the result passed back unchanged. No state is kept here; the bounds a script
 * runs in are settled behind that call.
 */
#include "nexus/scripts/thread_services.h"

#include "nexus/core/hub_module.h"

namespace aerolane::nexus::services {
namespace {

// A null pointer becomes address 0.
Address AddressOf(const void* p) {
    return static_cast<Address>(reinterpret_cast<std::uintptr_t>(p));  // NOLINT
}

}  // namespace

std::int32_t SIMCALL RunScript(const void* script) {
    return TheScripts().RunScriptAt(AddressOf(script));
}

std::int32_t SIMCALL StartThread(const void* start, const void* relocation, const void* takeoff) {
    return TheScripts().StartThread(AddressOf(start), AddressOf(relocation), AddressOf(takeoff));
}

std::int32_t SIMCALL WakeThread(const void* start, std::uint32_t flags) {
    return TheScripts().WakeThread(AddressOf(start), flags);
}

std::int32_t SIMCALL StopThread(const void* start) {
    return TheScripts().StopThread(AddressOf(start));
}

}  // namespace aerolane::nexus::services
