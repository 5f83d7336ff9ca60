#include "nexus/core/hub_trace_win32.h"

#include <windows.h>

namespace aerolane::nexus {

void HostProgramTrace::Note(HubTraceEvent event, std::uint32_t first, std::uint32_t second,
                            const char* text) {
    if (!looked_) {
        looked_ = true;
        // The process's program, not a module: no simulator exports this name.
        entry_ = reinterpret_cast<aerolane::sim::HubTraceEntry>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleA(nullptr), aerolane::sim::kHubTraceExport)));
    }
    if (entry_ != nullptr) {
        entry_(static_cast<std::uint32_t>(event), first, second, text);
    }
}

}  // namespace aerolane::nexus
