// File-name patterns matched the way the clean-up means them: against the
// long name only, case-insensitively (ASCII), '?' standing for exactly one
// character and '*' for any run of characters. Directory searches also match
// 8.3 aliases and let '?' match nothing before a dot; results are filtered
// with this so only the names the product writes are taken.
#pragma once

#include <string_view>

namespace aerolane::tidyup {

bool MatchesNamePattern(std::string_view name, std::string_view pattern);

}  // namespace aerolane::tidyup
