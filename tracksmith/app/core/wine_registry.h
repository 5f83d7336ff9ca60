// Reader for the text registry files of a Wine prefix (system.reg, user.reg):
//
//   WINE REGISTRY Version 2
//   [Software\\Microsoft\\Microsoft Games\\Flight Simulator\\7.0] 1700000000
//   #time=1da2b3c4d5e6f70
//   "path"="C:\\Program Files\\FS2000"
//   "Count"=dword:00000002
//
// Key names and value names are escaped like C strings (\\, \", \n, \x1234,
// octal); keys and value names compare case-insensitively, as Windows does.
// Only string values are kept; other types are skipped.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace aerolane::tracksmith {

class WineRegistry {
public:
    // Never fails: lines it does not understand are skipped.
    static WineRegistry Parse(std::string_view text);

    // The string value (REG_SZ or REG_EXPAND_SZ, unexpanded) `name` of `key`
    // (single backslashes between components; "" names the default value), in
    // UTF-8.
    std::optional<std::string> GetString(std::string_view key, std::string_view name) const;

    std::size_t KeyCount() const { return keys_.size(); }

private:
    // Folded key name -> folded value name -> value.
    std::map<std::string, std::map<std::string, std::string>> keys_;
};

// Decodes one escaped registry string (without its quotes) into UTF-8.
std::string UnescapeRegistryString(std::string_view escaped);

}  // namespace aerolane::tracksmith
