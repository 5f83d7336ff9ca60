// The hub's trace through the export of the program that hosts it; in the
// simulator there is none and every note is dropped.
#pragma once

#include "nexus/core/hub_trace.h"

namespace aerolane::nexus {

class HostProgramTrace final : public HubTrace {
public:
    void Note(HubTraceEvent event, std::uint32_t first, std::uint32_t second,
              const char* text) override;

private:
    // Looked up at the first note, when the program is surely loaded.
    bool looked_ = false;
    aerolane::sim::HubTraceEntry entry_ = nullptr;
};

}  // namespace aerolane::nexus
