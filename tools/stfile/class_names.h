// Aircraft classes on the command line: full names ("Small Liner") or the
// two-letter abbreviations ("SL"), any case, separated by commas.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/aircraft_class.h"

namespace aerolane::stfile {

struct ParsedClasses {
    std::vector<int> classes;  // class numbers in the order given
    std::string error;         // a usage error; classes is empty then
};

// Only classes with a check box (all but 12 and 13). An empty text names
// none. "Glider, balloon, ultralight" holds commas, so full names are matched
// before the text is split.
ParsedClasses ParseClassNames(std::string_view text);

// "EX,SL" in class order; "none" for an empty mask.
std::string FormatClassMask(ClassMask mask);

}  // namespace aerolane::stfile
