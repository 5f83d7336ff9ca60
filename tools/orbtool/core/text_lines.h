// The lines of the text form as tokens: words, and quoted texts with C
// escapes (\" \\ \n \t \r \0 \xNN) decoded; ';' starts a comment.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace aerolane::orbtool {

struct Token {
    std::string text;
    std::size_t column = 0;  // from 1
    bool quoted = false;
};

struct Line {
    std::size_t number = 0;  // from 1
    std::vector<Token> tokens;
    std::string error;  // an unterminated text or a bad escape
    std::size_t errorColumn = 0;
};

std::vector<Line> SplitLines(std::string_view text);

// Letters, digits, '_' and '.', not starting with a digit.
bool IsName(std::string_view text);

// The words of a text separated by single spaces.
std::vector<std::string_view> Words(std::string_view text);

// A quoted text whose escapes SplitLines decodes back to `bytes`.
std::string Quote(std::string_view bytes);

}  // namespace aerolane::orbtool
