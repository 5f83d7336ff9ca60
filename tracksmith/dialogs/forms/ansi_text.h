// Airport names are single-byte text in the system's ANSI code page
// (Windows-1252). The dialogs and the command line edit them as Unicode.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace aerolane::tracksmith {

// Bytes to UTF-8. The five bytes Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the control characters of the same number, so
// every name survives a round trip.
std::string AnsiToUtf8(std::string_view ansi);

// UTF-8 to bytes; nothing when the text is no valid UTF-8 or holds a
// character the code page lacks.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8);

}  // namespace aerolane::tracksmith
