// JSON form of an airport document, as `stfile dump` prints it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tracksmith/document/airport_file.h"

namespace aerolane::stfile {

nlohmann::ordered_json AirportToJson(const tracksmith::CTracksmithDoc& doc,
                                     const tracksmith::ReadResult& result);

// One line saying why a file was not opened (nothing readable, it cannot be
// read, or memory ran out); empty when it was opened.
std::string NotAnAirportReason(const tracksmith::ReadResult& result);

// The exit code of a file that was not opened: kExitFailure when memory ran
// out (the file was not judged), else kExitNotAirport.
int NotOpenedExitCode(const tracksmith::ReadResult& result);

}  // namespace aerolane::stfile
