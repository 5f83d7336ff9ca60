// The scan of the simulator's aircraft folders into the aircraft list: one
// record per variant (section fltsim.0, fltsim.1, ... of each folder's
// aircraft.cfg, up to the first missing one) with its title, model path,
// texture folder and flight-model values.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "planewright/core/aircraft_record.h"
#include "planewright/discovery/aircraft_files.h"

namespace aerolane::planewright {

inline constexpr const char* kAircraftSearch = "Aircraft\\*.*";
inline constexpr std::size_t kTitleBufferSize = kTitleMaxLength + 1;

struct DiscoveredAircraft {
    AircraftRecord record;
    // False when no model was found: the record keeps its title and air
    // values but no paths, and is not listed.
    bool hasModel = false;
    std::string configPath;  // the aircraft.cfg it came from
    int variant = 0;         // n of its fltsim.n section
};

struct AircraftScan {
    // False when "Aircraft\" holds nothing to search; what was found stays.
    bool complete = false;
    std::vector<DiscoveredAircraft> aircraft;  // in scan order
};

AircraftScan ScanAircraft(AircraftFiles& files);

// The first aircraft of this whole title, or null.
const DiscoveredAircraft* FindAircraft(const AircraftScan& scan, std::string_view title);

// The titles of the simulator aircraft list, in scan order: every aircraft
// with a model, except, unless in InternalMode, those already converted.
std::vector<std::string> ListedTitles(const AircraftScan& scan, bool internalMode,
                                      const std::function<bool(std::string_view)>& isConverted);

}  // namespace aerolane::planewright
