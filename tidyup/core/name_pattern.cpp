#include "tidyup/core/name_pattern.h"

#include <cstddef>

#include "common/ascii_case.h"

namespace tidyup {

bool MatchesNamePattern(std::string_view name, std::string_view pattern) {
    std::size_t n = 0;
    std::size_t p = 0;
    // Position after the last '*' seen and the name position it was tried at,
    // so a failed match can let that star swallow one more character.
    std::size_t star_p = std::string_view::npos;
    std::size_t star_n = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star_p = ++p;
            star_n = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' ||
                    aerolane::FoldAsciiChar(pattern[p]) == aerolane::FoldAsciiChar(name[n]))) {
            ++p;
            ++n;
        } else if (star_p != std::string_view::npos) {
            p = star_p;
            n = ++star_n;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace tidyup
