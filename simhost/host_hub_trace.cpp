// The hub's trace notes (siminterface/hub_trace.h) as events of the log.
#include <cstdio>
#include <string>

#include "simhost/host_state.h"
#include "siminterface/hub_trace.h"

namespace aerolane::simhost {

// Turns one trace note, a number with two values and a text, into one event recorded with the
// current host; with no current host the note is dropped. What first means depends on the event: a
// client index, the address of a script or the address of a linkage. Two lambdas build the client
// and thread events from it, a module call looks up the module, and a number that matches no case
// falls past the switch to a general event with the raw values.
void RecordHubTrace(std::uint32_t event, std::uint32_t first, std::uint32_t second,
                    const char* text) {
    HostState* state = CurrentHost();
    if (state == nullptr) {
        return;
    }
    using sim::HubTraceEvent;
    const std::string path = TextOf(text);
    const std::string address = HexAddress(first);
    const auto client = [&](const char* name, const char* what) {
        state->Record(
            Event(name, "hub: client " + std::to_string(first) + " " + what + " (" + path + ")")
                .Set("index", first)
                .Set("path", path));
    };
    const auto thread = [&](const char* name, const char* what) {
        state->Record(
            Event(name, "hub: thread " + address + " " + what).SetAddress("script", first));
    };
    switch (static_cast<HubTraceEvent>(event)) {
        case HubTraceEvent::kClientActivated:
            client("client_activated", "activated");
            return;
        case HubTraceEvent::kClientDeactivated:
            client("client_deactivated", "deactivated");
            return;
        case HubTraceEvent::kSwitchOffScript:
            client("client_switched_off", "switch-off script run");
            return;
        case HubTraceEvent::kThreadStarted:
            thread("thread_started", "started");
            return;
        case HubTraceEvent::kThreadWoken:
            thread("thread_woken", "woken");
            return;
        case HubTraceEvent::kThreadStopped:
            thread("thread_stopped", "stopped");
            return;
        case HubTraceEvent::kModuleCalled: {
            // The lookup accepts the module's own linkage or its guarded copy, so a call through
            // either is logged under the module's path. An address that matches neither is logged
            // as hex text instead.
            const LoadedModule* module =
                state->FindByLinkage(reinterpret_cast<const void*>(std::uintptr_t{first}));
            const std::string name = module != nullptr ? module->path : address;
            Event e("module_called",
                    "hub: service " + std::to_string(second) + " of " + name + " called");
            e.Set("module", name).SetAddress("linkage", first).Set("service", second);
            // The id is read through the module's linkage, so it needs a match.
            if (module != nullptr) {
                e.SetAddress("id", module->linkage->moduleId);
            }
            state->Record(e);
            return;
        }
    }
    state->Record(Event("hub_trace", "hub: trace " + std::to_string(event) + " " + address)
                      .Set("number", event)
                      .SetAddress("first", first)
                      .Set("second", second));
}

}  // namespace aerolane::simhost
