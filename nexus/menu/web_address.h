// Whether a settings value may be handed to the shell as a web address: the
// shell opens whatever it is given, so anything but an http or https address
// (a program, a document, a path) is left alone.
#pragma once

#include <string_view>

namespace aerolane::nexus {

// "http://" or "https://" (either case) with a host after it, and nothing
// the shell could split into arguments (spaces, control characters).
bool IsWebAddress(std::string_view text);

}  // namespace aerolane::nexus
