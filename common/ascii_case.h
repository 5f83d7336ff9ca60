// Case-insensitive names as Windows compares file, registry and profile
// names: ASCII letters only, whatever the process locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace aerolane {

// Folds character by character with plain range tests, so bytes outside A-Z or a-z, such as
// accented letters, pass through unchanged and a string keeps its length. Both comparisons fold to
// lower case as they go and build no folded copy.
inline char FoldAsciiChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline char UpperAsciiChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Lower case.
inline std::string FoldAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = FoldAsciiChar(c);
    }
    return out;
}

inline std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = UpperAsciiChar(c);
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

inline bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    // The size test must come first, since it keeps the unsigned subtraction from wrapping. An
    // empty suffix matches every string.
    return s.size() >= suffix.size() && EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

}  // namespace aerolane
