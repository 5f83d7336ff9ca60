// The reference page of the text form (docs/orb-reference.md), made from
// the instruction tables and the header fields, so it cannot drift from
// what asm and dis do.
#pragma once

#include <string>
#include <string_view>

namespace aerolane::orbtool {

// `example` is the worked example's text, shown as it is.
std::string ReferencePage(std::string_view example);

}  // namespace aerolane::orbtool
