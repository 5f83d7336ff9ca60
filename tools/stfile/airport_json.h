// JSON form of an airport document, as `stfile dump` prints it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tracksmith/document/airport_file.h"

namespace aerolane::stfile {

nlohmann::ordered_json AirportToJson(const tracksmith::CTracksmithDoc& doc,
                                     const tracksmith::ReadResult& result);

// One line saying why a file is not an airport file (nothing readable, or it
// cannot be opened); empty when it was opened.
std::string NotAnAirportReason(const tracksmith::ReadResult& result);

}  // namespace aerolane::stfile
