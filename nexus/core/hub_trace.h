// What the hub tells a test bench that hosts it (siminterface/hub_trace.h);
// by default nothing.
#pragma once

#include <cstdint>

#include "siminterface/hub_trace.h"

namespace aerolane::nexus {

using aerolane::sim::HubTraceEvent;

class HubTrace {
public:
    virtual ~HubTrace() = default;
    virtual void Note(HubTraceEvent event, std::uint32_t first, std::uint32_t second,
                      const char* text) = 0;
};

class NoHubTrace final : public HubTrace {
public:
    void Note(HubTraceEvent /*event*/, std::uint32_t /*first*/, std::uint32_t /*second*/,
              const char* /*text*/) override {}
};

}  // namespace aerolane::nexus
