/*
 * Parses registry text into a map of keys, each with its own map of string values, and answers
 * lookups from it. Parse joins continued lines and hands each logical line to a local function,
 * which remembers the key section it is in. Names and values are cut out while still escaped, then
 * decoded to UTF-8, and names are folded last. GetString folds its arguments with the same
 * functions, so both sides must change together or lookups miss.
 */
#include "tracksmith/app/core/wine_registry.h"

#include <cstdint>
#include <vector>

#include "common/ascii_case.h"

namespace aerolane::tracksmith {

namespace {

// Picks the shortest UTF-8 form by range: one byte below 0x80, two below 0x800, three below
// 0x10000, else four. U+00E9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Returns -1 for a character that is no hex digit, which the \x loop uses as its stop sign.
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

// Decodes UTF-16 code units (the registry's characters) into UTF-8.
std::string Utf16ToUtf8(const std::vector<std::uint32_t>& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t u = units[i];
        // Only a high surrogate directly followed by a low one is combined; an unpaired one goes
        // through as an ordinary three-byte code. The size check comes before units[i + 1] is
        // read.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, u);
    }
    return out;
}

// Reads an escaped string that starts just after an opening quote (or
// bracket) up to the unescaped `end` character. Returns the raw escaped text
// and sets `pos` behind the closing character; nothing when it is missing.
std::optional<std::string_view> ScanEscaped(std::string_view line, std::size_t& pos, char end) {
    const std::size_t start = pos;
    while (pos < line.size()) {
        if (line[pos] == '\\') {
            // Steps over the escaped character too, so \" does not end the string and in \\" the
            // quote does. A backslash at the very end takes `pos` past the line, which ends the
            // loop with nothing found.
            pos += 2;
            continue;
        }
        if (line[pos] == end) {
            const std::string_view raw = line.substr(start, pos - start);
            ++pos;
            return raw;
        }
        ++pos;
    }
    return std::nullopt;
}

// The character a one-letter C escape stands for; '\0' for other letters.
char SimpleEscape(char letter) {
    // The two strings are matched by index, so a new escape needs its letter and its character at
    // the same position.
    static constexpr std::string_view kLetters = "abefnrtv";
    static constexpr std::string_view kCharacters = "\a\b\x1b\f\n\r\t\v";
    const std::size_t at = kLetters.find(letter);
    return at == std::string_view::npos ? '\0' : kCharacters[at];
}

// Used both when a key is stored and when it is looked up, so a trailing backslash in either place
// makes no difference.
std::string FoldKey(std::string_view key) {
    // Trailing separators do not name another key.
    while (!key.empty() && key.back() == '\\') {
        key.remove_suffix(1);
    }
    return FoldAscii(key);
}

}  // namespace

// Numeric escapes are collected in `units` rather than written at once, because a surrogate pair
// arrives as two separate escapes. Whatever else is written must call flush first, or the
// characters would come out in the wrong order.
std::string UnescapeRegistryString(std::string_view s) {
    std::vector<std::uint32_t> units;  // escaped UTF-16 code units pending
    std::string out;
    auto flush = [&]() {
        if (!units.empty()) {
            out += Utf16ToUtf8(units);
            units.clear();
        }
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // A lone backslash at the end has nothing to escape and is kept as it is. Unescaped bytes
        // are copied unchanged.
        if (c != '\\' || i + 1 >= s.size()) {
            flush();
            out.push_back(c);
            continue;
        }
        const char e = s[++i];
        // Tested before the numeric forms; none of these letters is x or an octal digit, so the
        // cases do not overlap.
        if (const char simple = SimpleEscape(e); simple != '\0') {
            flush();
            out.push_back(simple);
            continue;
        }
        switch (e) {
            case 'x': {
                std::uint32_t code = 0;
                int digits = 0;
                // Takes at most four digits, one UTF-16 unit: \x00e9a is U+00E9 followed by a
                // plain "a". Shorter escapes end at the first character that is not a hex digit.
                while (digits < 4 && i + 1 < s.size() && HexDigit(s[i + 1]) >= 0) {
                    code = code * 16 + static_cast<std::uint32_t>(HexDigit(s[++i]));
                    ++digits;
                }
                if (digits == 0) {
                    flush();
                    out.push_back('x');
                } else {
                    units.push_back(code);
                }
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    std::uint32_t code = static_cast<std::uint32_t>(e - '0');
                    int digits = 1;
                    // At most three octal digits, the first already read: \101 is 1 * 64 + 0 * 8 +
                    // 1 = 65, the letter A.
                    while (digits < 3 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7') {
                        code = code * 8 + static_cast<std::uint32_t>(s[++i] - '0');
                        ++digits;
                    }
                    units.push_back(code);
                } else {
                    flush();
                    out.push_back(e);  // \\, \", \[, \] and any other character
                }
                break;
        }
    }
    // The string may end in a numeric escape, which is still pending here.
    flush();
    return out;
}

// Makes one pass over the text. `current` points into registry.keys_ and stays valid while keys
// are added, since std::map does not move its elements on insertion.
WineRegistry WineRegistry::Parse(std::string_view text) {
    WineRegistry registry;
    std::map<std::string, std::string>* current = nullptr;

    auto process = [&](std::string_view line) {
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string_view::npos) {
            return;
        }
        if (line[i] == '[') {
            ++i;
            const auto raw = ScanEscaped(line, i, ']');
            // A key that appears twice continues its existing map, and a later value of the same
            // name replaces the earlier one. A header without a closing bracket clears `current`,
            // so the values below it do not land in the previous key. Text after the bracket is
            // ignored.
            current = raw ? &registry.keys_[FoldKey(UnescapeRegistryString(*raw))] : nullptr;
            return;
        }
        if (current == nullptr) {
            return;  // header, comments and options before the first key
        }
        std::string name;
        // @ marks the default value, which is stored under the empty name.
        if (line[i] == '@') {
            ++i;
        } else if (line[i] == '"') {
            ++i;
            const auto raw = ScanEscaped(line, i, '"');
            if (!raw) {
                return;
            }
            name = UnescapeRegistryString(*raw);
        } else {
            return;  // #time= and other per-key options
        }
        i = line.find_first_not_of(" \t", i);
        if (i == std::string_view::npos || line[i] != '=') {
            return;
        }
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string_view::npos) {
            return;
        }
        std::string_view data = line.substr(i);
        if (data.starts_with("str(2):")) {
            // Drops the seven characters of str(2): and leaves the opening quote, so both string
            // types are read alike from here.
            data.remove_prefix(7);
        }
        if (data.empty() || data.front() != '"') {
            return;  // dword, hex and other non-string types
        }
        // Starts behind the opening quote; without a closing one the value is dropped.
        std::size_t j = 1;
        const auto raw = ScanEscaped(data, j, '"');
        if (raw) {
            (*current)[FoldAscii(name)] = UnescapeRegistryString(*raw);
        }
    };

    // A line ending in a backslash continues on the next one (long binary
    // values); strings never do, their line breaks are escaped.
    std::string logical;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) {
            eol = text.size();
        }
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        // The carriage return has to go first, or it would hide a continuation backslash in a file
        // with CRLF line ends.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!line.empty() && line.back() == '\\') {
            logical.append(line.substr(0, line.size() - 1));
            continue;
        }
        // Lines that stand alone are processed straight from the text; only continued ones are
        // copied.
        if (logical.empty()) {
            process(line);
        } else {
            logical.append(line);
            process(logical);
            logical.clear();
        }
    }
    // The text can end on a continued line, whose joined part has not been processed yet.
    if (!logical.empty()) {
        process(logical);
    }
    return registry;
}

std::optional<std::string> WineRegistry::GetString(std::string_view key,
                                                   std::string_view name) const {
    const auto k = keys_.find(FoldKey(key));
    if (k == keys_.end()) {
        return std::nullopt;
    }
    const auto v = k->second.find(FoldAscii(name));
    if (v == k->second.end()) {
        return std::nullopt;
    }
    return v->second;
}

}  // namespace aerolane::tracksmith
