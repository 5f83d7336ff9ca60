// The step blocks of every track, as `stfile dump --steps` adds them.
#pragma once

#include <nlohmann/json.hpp>

#include "tracksmith/document/tracksmith_doc.h"

namespace aerolane::stfile {

// Adds "steps" to every track object of `json` (as AirportToJson made it
// from `doc`): each step block in walk order with the values of a segment
// point standing on it.
void AddTrackSteps(const tracksmith::CTracksmithDoc& doc, nlohmann::ordered_json& json);

}  // namespace aerolane::stfile
