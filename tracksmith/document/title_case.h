// Upper case of file titles as the simulator's system gives it: its ANSI
// code page (Windows-1252) upper-cases the Latin-1 letters à to þ (not ÷),
// ÿ to Ÿ and š, œ, ž; µ, ß and the ordinal signs stay. A title that is
// valid UTF-8 (as Linux file names are) is upper-cased letter by letter
// in the same way and stays UTF-8; any other title is taken as
// Windows-1252 bytes.
#pragma once

#include <string>
#include <string_view>

namespace aerolane::tracksmith {

bool IsValidUtf8(std::string_view text);

std::string UpperCaseTitle(std::string_view title);

}  // namespace aerolane::tracksmith
