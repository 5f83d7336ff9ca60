/*
 * Passes service 33 on to the client registry, answering a null result pointer with 0 before it
 * would be turned into a reference.
 */
#include "nexus/core/client_services.h"

#include "nexus/core/hub_module.h"

namespace aerolane::nexus::services {

std::int32_t SIMCALL QueryClientDescriptor(const char* path, std::uint32_t what, Address* out,
                                           std::uint32_t /*reserved*/) {
    if (out == nullptr) {
        return 0;
    }
    return TheClients().QueryClientDescriptor(path, what, *out);
}

}  // namespace aerolane::nexus::services
