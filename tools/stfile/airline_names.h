// Airlines on the command line, looked up in the list the object dialogs
// show (BuildAirlineList): a code of the list in decimal, "none" for code 0,
// or a name as the list shows it, any case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/areas_config.h"

namespace aerolane::stfile {

struct FoundAirline {
    int index = -1;     // position in the list; -1 when not found
    std::string error;  // why not (a usage error)
};

FoundAirline FindAirlineByText(const std::vector<AreaEntry>& list, std::string_view text);

// As the list shows the code: "none", "Lufthansa (257)", or "257" for a code
// the list does not hold.
std::string FormatAirline(const std::vector<AreaEntry>& list, AreaCode code);

}  // namespace aerolane::stfile
