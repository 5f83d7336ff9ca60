// The airline list of the object dialogs: " none" (code 0) first, then every
// area of the Areas configuration, sorted by name as a sorted list box sorts
// (ignoring case; equal names keep their reading order).
#pragma once

#include <optional>
#include <vector>

#include "common/areas_config.h"

namespace aerolane::tracksmith {

inline constexpr const char* kNoAirlineName = " none";

std::vector<AreaEntry> BuildAirlineList(const std::vector<AreaRegion>& regions);

// Position of the entry with this code, or nothing.
std::optional<int> FindAirline(const std::vector<AreaEntry>& list, AreaCode code);

}  // namespace aerolane::tracksmith
