#include "tidyup/core/name_pattern.h"

#include <cstddef>

#include "common/ascii_case.h"

namespace aerolane::tidyup {

bool MatchesNamePattern(std::string_view name, std::string_view pattern) {
    std::size_t n = 0;
    std::size_t p = 0;
    // Position after the last '*' seen and the name position it was tried at,
    // so a failed match can let that star swallow one more character.
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' ||
                    aerolane::FoldAsciiChar(pattern[p]) == aerolane::FoldAsciiChar(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace aerolane::tidyup
