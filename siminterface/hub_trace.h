// The hub's trace to a test bench: what the host cannot see for itself (a
// client activated, a thread started inside the hub). A bench's program
// exports kHubTraceExport; the simulator exports nothing by that name, so
// there the hub notes nothing and nothing the simulator sees changes.
#pragma once

#include <cstdint>

namespace aerolane::sim {

// Numbers as the bench receives them; new ones only at the end.
enum class HubTraceEvent : std::uint32_t {
    kClientActivated = 1,    // first: client index; text: descriptor path
    kClientDeactivated = 2,  // first: client index; text: descriptor path
    kSwitchOffScript = 3,    // first: client index; text: descriptor path
    kThreadStarted = 4,      // first: start script's address
    kThreadWoken = 5,        // first: start script's address
    kThreadStopped = 6,      // first: start script's address
    kModuleCalled = 7,       // first: the module's Linkage; second: service k
};

inline constexpr const char kHubTraceExport[] = "AerolaneHubTrace";

// The export's type: cdecl, so that its name is exported undecorated.
using HubTraceEntry = void (*)(std::uint32_t event, std::uint32_t first, std::uint32_t second,
                               const char* text);

}  // namespace aerolane::sim
