// Turns a profile file's bytes into the ANSI (Windows-1252) text that the real
// profile functions work on: files with a UTF-8 or UTF-16 byte order mark are
// decoded and re-encoded, others are taken byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace aerolane::profile_detail {

// Characters Windows-1252 lacks, and malformed sequences, become '?'. (Windows
// would map some lacking characters to look-alikes, such as 'A' for A-macron;
// that table is not reproduced.)
std::string ProfileBytesToAnsi(std::string_view bytes);

}  // namespace aerolane::profile_detail
