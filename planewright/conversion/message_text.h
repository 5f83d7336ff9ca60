// The converter's message texts are printf-style patterns from its string
// table ("%s" for the texts, "%d" for the error number). They are filled in
// here rather than by printf, so a pattern with more conversions than
// arguments shows an empty text instead of reading past them.
#pragma once

#include <string>

namespace aerolane::planewright {

// Each "%s" takes `first`, then `second` (when given; else empty), each
// "%d" the error; "%%" is one '%'; anything else stays as written.
std::string FormatMessageText(const std::string& pattern, const std::string& first,
                              const std::string* second, int error);

}  // namespace aerolane::planewright
