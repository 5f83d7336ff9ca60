/*
 * Cuts the text form into numbered lines of tokens, and writes bytes back as quoted text.
 * SplitLines walks each line once and hands a quote to ReadQuoted, which decodes escapes and
 * returns where to go on. A bad quoted text ends only its own line: the error is kept in that Line
 * and the next line is read as usual. Quote writes only escapes that ReadQuoted knows, so the two
 * must change together.
 */
#include "tools/orbtool/core/text_lines.h"

#include <cstdio>

namespace aerolane::orbtool {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads the quoted text starting at line[i] == '"'; returns the index after
// the closing quote, or npos with `error` set.
std::size_t ReadQuoted(std::string_view line, std::size_t i, std::string& out, std::string& error) {
    // The first step skips the opening quote. On failure `out` may already hold the part decoded
    // so far.
    for (++i; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            return i + 1;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character leaves the loop and is reported as a missing closing
        // quote.
        if (++i >= line.size()) {
            break;
        }
        switch (line[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '0':
                out += '\0';
                break;
            case '"':
            case '\\':
                out += line[i];
                break;
            // Takes exactly two digits, unlike C, so "\x412" is 'A' followed by '2'. The bounds
            // are tested first because the line may end inside the escape.
            case 'x': {
                const int high = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
                const int low = i + 2 < line.size() ? HexDigit(line[i + 2]) : -1;
                if (high < 0 || low < 0) {
                    error = "\\x takes two hexadecimal digits";
                    return std::string_view::npos;
                }
                out += static_cast<char>(high * 16 + low);
                // Skips the two digits; the loop's own step then moves past the second one.
                i += 2;
                break;
            }
            default:
                error = std::string("unknown escape \\") + line[i];
                return std::string_view::npos;
        }
    }
    error = "the text has no closing quote";
    return std::string_view::npos;
}

}  // namespace

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t number = 0;
    // The test on number gives an empty text one empty line. A final newline adds no further line,
    // so "a\n" is one line.
    while (!text.empty() || number == 0) {
        const std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Drops the '\r' of a CRLF ending, which would otherwise become part of the last word.
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        Line line;
        line.number = ++number;
        std::size_t i = 0;
        while (i < raw.size()) {
            const char c = raw[i];
            if (c == ' ' || c == '\t') {
                ++i;
                continue;
            }
            // Reached only outside quotes, since ReadQuoted consumes a ';' inside them.
            if (c == ';') {
                break;
            }
            Token token;
            token.column = i + 1;
            if (c == '"') {
                token.quoted = true;
                const std::size_t after = ReadQuoted(raw, i, token.text, line.error);
                // The unfinished token is dropped, but the tokens before it stay on the line
                // beside the error. The column is that of the opening quote.
                if (after == std::string_view::npos) {
                    line.errorColumn = i + 1;
                    break;
                }
                i = after;
            } else {
                // A quote ends a word even without a space, so a"b" is two tokens. The first
                // character is none of the stops, so the outer loop moves on each time.
                while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != ';' &&
                       raw[i] != '"') {
                    token.text += raw[i++];
                }
            }
            line.tokens.push_back(std::move(token));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

bool IsName(std::string_view text) {
    if (text.empty() || (text.front() >= '0' && text.front() <= '9')) {
        return false;
    }
    for (const char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The words are views into `text`, which must outlive them. Two spaces in a row give an empty word
// between them, while one trailing space adds none.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        words.push_back(text.substr(0, space));
        text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
    }
    return words;
}

std::string Quote(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up would be widened as a negative number and
        // print more than two hexadecimal digits.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    return out + "\"";
}

}  // namespace aerolane::orbtool
