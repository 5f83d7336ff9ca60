// Case-insensitive comparison of names, as Windows compares file, registry
// and profile names: ASCII letters only.
#pragma once

#include <string>
#include <string_view>

namespace aerolane::tracksmith {

inline char FoldAsciiChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string FoldAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = FoldAsciiChar(c);
    }
    return out;
}

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAsciiChar(a[i]) != FoldAsciiChar(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace aerolane::tracksmith
