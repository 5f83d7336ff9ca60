// Services 17, 21, 22, 24, 25 and 28 of the hub's table, on the bound host.
#pragma once

#include <cstdint>

#include "common/position.h"
#include "siminterface/linkage.h"

namespace aerolane::nexus::services {

std::int32_t SIMCALL SelectHostObjectByName(const char* name, char* previous, std::uint32_t size);
std::uint32_t SIMCALL ReadHostVariable(std::uint32_t id);
// Returns 0 whatever the id, so the result does not show whether a variable was written.
std::int32_t SIMCALL WriteHostVariable(std::uint32_t id, std::uint32_t value);
// Returns 0 in every case, also when `base` or `out` is null and no position is worked out.
std::int32_t SIMCALL OffsetPosition(std::int32_t distance, std::uint32_t bearing,
                                    std::int32_t altitude, const aerolane::PositionRecord* base,
                                    aerolane::PositionRecord* out, std::uint32_t flags);
// A null `out` is accepted and gives the same 0 as a finished call.
std::int32_t SIMCALL OffsetFromUser(std::int32_t distance, std::uint32_t bearing,
                                    std::int32_t altitude, aerolane::PositionRecord* out,
                                    std::uint32_t flags);
std::int32_t SIMCALL NoOperation(std::uint32_t value);

}  // namespace aerolane::nexus::services
