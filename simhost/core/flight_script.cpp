/*
 * Turns the text of a scripted flight into a list of changes ordered by frame. ParseFlightScript
 * goes through the lines, SplitFlightLine cuts each into words and notes which were quoted, and
 * ParseLine fills one FlightChange from them, trying ParseConditionCommand before its own command
 * table. A failure travels up as a reason text, and the first one ends the parse with its line
 * number in front. Nothing is applied here: writes to the data block are only recorded in the
 * change.
 */
#include "simhost/core/flight_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace aerolane::simhost {
namespace {

// Accepts a text only if all of it is one number: "0x1F" gives 31 and "010" gives 10, while "12a",
// "-5", an empty text and a value beyond 64 bits give nullopt. A bare "0x" is too short for the
// hex branch and fails at the 'x'.
std::optional<std::uint64_t> ParseUnsigned(const std::string& text) {
    std::uint64_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        begin += 2;
        base = 16;
    }
    auto [ptr, ec] = std::from_chars(begin, end, value, base);
    if (ec != std::errc() || ptr != end || begin == end) {
        return std::nullopt;
    }
    return value;
}

// Decimal with an optional '-', or 0x hex; within i32.
std::optional<std::int32_t> ParseSigned(const std::string& text) {
    // The magnitude may reach 0x80000000, one more than on the positive side, so that -2147483648
    // parses. The negation is done in 64 bits because that magnitude does not fit an i32. Hex
    // works after the sign too: "-0x10" is -16.
    if (!text.empty() && text[0] == '-') {
        auto magnitude = ParseUnsigned(text.substr(1));
        if (!magnitude || *magnitude > 0x80000000U) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(*magnitude));
    }
    auto value = ParseUnsigned(text);
    if (!value || *value > 0x7FFFFFFFU) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

std::optional<double> ParseNumber(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it can't use, so the end must be the end of the text.
    // The finite check turns away "inf", "nan" and numbers too large for a double.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The commands that write what a client's conditions read: nullopt when
// `words` is none of them, "" when parsed, else the reason.
std::optional<std::string> ParseConditionCommand(const std::vector<std::string>& words,
                                                 FlightChange* change) {
    using Kind = FlightChange::Kind;
    struct Shape {
        const char* name;
        Kind kind;
        std::size_t arguments;
    };
    // The count is that of the words after the command, so a valid line has two words more, the
    // frame and the command itself.
    static constexpr Shape kShapes[] = {
        {"window", Kind::kWindow, 1},     {"mask", Kind::kMask, 2},
        {"composed", Kind::kComposed, 4}, {"takeoff", Kind::kTakeoff, 0},
        {"landing", Kind::kLanding, 0},   {"region", Kind::kRegion, 1},
        {"speed", Kind::kSpeed, 1},       {"units", Kind::kUnits, 2},
    };
    // ParseLine has already made sure that a second word exists.
    const std::string& command = words[1];
    const auto* shape = std::find_if(std::begin(kShapes), std::end(kShapes),
                                     [&](const Shape& s) { return command == s.name; });
    if (shape == std::end(kShapes)) {
        return std::nullopt;
    }
    if (words.size() != 2 + shape->arguments) {
        return "'" + command + "' takes " + std::to_string(shape->arguments) + " argument(s)";
    }
    // From here on the change is being filled, and a later failure leaves it half done.
    // ParseFlightScript drops it in that case.
    change->kind = shape->kind;
    change->name = command;
    auto& writes = change->writes;
    const auto number = [change](std::uint32_t value) {
        change->arguments.push_back({false, value, {}});
    };
    const auto u16 = [](const std::string& word) -> std::optional<std::uint32_t> {
        auto value = ParseUnsigned(word);
        if (!value || *value > 0xFFFF) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(*value);
    };
    switch (shape->kind) {
        case Kind::kWindow: {
            auto w = u16(words[2]);
            if (!w) {
                return "window value 0..65535 expected";
            }
            number(*w);
            // Two single-byte writes with the high byte at the lower address, the reverse of a
            // little-endian u16: 0x1234 puts 0x12 at 0x0238 and 0x34 at 0x0239.
            writes = {{0x0238, 1, *w >> 8}, {0x0239, 1, *w & 0xFF}};
            break;
        }
        case Kind::kMask: {
            static constexpr std::pair<const char*, std::uint32_t> kMasks[] = {
                {"A", 0x1172}, {"B", 0x0B60}, {"C", 0x0248}, {"D", 0x1190}};
            std::string letter = words[2];
            for (char& c : letter) {
                // Lower-case letters are accepted as well. The cast matters because toupper is
                // undefined for negative char values.
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            const auto* mask = std::find_if(std::begin(kMasks), std::end(kMasks),
                                            [&](const auto& m) { return letter == m.first; });
            auto index = u16(words[3]);
            if (mask == std::end(kMasks) || !index) {
                return "mask A, B, C or D and an index 0..65535 expected";
            }
            // The letter goes into the name, since the arguments hold only the index: "mask b 7"
            // becomes "mask B" with argument 7.
            change->name = std::string("mask ") + mask->first;
            number(*index);
            writes = {{mask->second, 2, *index}};
            break;
        }
        case Kind::kComposed: {
            // The addresses run downwards: the first value of the line goes to 0x118C and the
            // fourth to 0x1180.
            static constexpr std::uint32_t kInputs[] = {0x118C, 0x1188, 0x1184, 0x1180};
            for (std::size_t i = 0; i < 4; ++i) {
                auto value = u16(words[2 + i]);
                if (!value) {
                    return "four values 0..65535 expected (a b c d)";
                }
                number(*value);
                writes.push_back({kInputs[i], 2, *value});
            }
            break;
        }
        case Kind::kTakeoff:
            writes = {{0x0365, 1, 0}, {0x0366, 1, 0}};
            break;
        case Kind::kLanding:
            writes = {{0x0365, 1, 0x0F}, {0x0366, 1, 1}};
            break;
        case Kind::kRegion: {
            auto code = u16(words[2]);
            if (!code) {
                return "region code 0..65535 expected";
            }
            number(*code);
            writes = {{0x0832, 2, *code}};
            break;
        }
        case Kind::kSpeed: {
            auto speed = ParseSigned(words[2]);
            if (!speed) {
                return "32-bit signed speed expected";
            }
            // The cast keeps the bit pattern, so -1 is recorded as 0xFFFFFFFF and reads back as -1
            // from a signed field.
            number(static_cast<std::uint32_t>(*speed));
            writes = {{0x02B8, 4, static_cast<std::uint32_t>(*speed)}};
            break;
        }
        case Kind::kUnits: {
            auto lat = ParseSigned(words[2]);
            auto lon = ParseSigned(words[3]);
            if (!lat || !lon) {
                return "latitude and longitude integer parts (32-bit signed) expected";
            }
            number(static_cast<std::uint32_t>(*lat));
            number(static_cast<std::uint32_t>(*lon));
            // The fractions are written too, so that none from an earlier position remains beside
            // the new integer parts.
            writes = {{0x0560, 4, 0},
                      {0x0564, 4, static_cast<std::uint32_t>(*lat)},
                      {0x0568, 4, 0},
                      {0x056C, 4, static_cast<std::uint32_t>(*lon)}};
            break;
        }
        default:
            break;
    }
    // Empty rather than nullopt: nullopt would tell ParseLine that the command is not one of
    // these.
    return std::string();
}

// Parses one non-empty line; returns the reason on failure.
std::optional<std::string> ParseLine(const std::vector<std::string>& words,
                                     const std::vector<bool>& quoted, FlightChange* change) {
    using Kind = FlightChange::Kind;
    auto frame = ParseUnsigned(words[0]);
    if (!frame) {
        return "frame number expected";
    }
    change->frame = *frame;
    if (words.size() < 2) {
        return "command expected";
    }
    const std::string& command = words[1];
    // Handled ahead of the tables because its number of arguments varies, while a table entry
    // demands an exact count.
    if (command == "call") {
        if (words.size() < 4) {
            return "call needs a module and a service";
        }
        auto module = ParseUnsigned(words[2]);
        auto service = ParseUnsigned(words[3]);
        // The limits also make the casts below lossless.
        if (!module || *module > 0xFFFFFFFFU || !service || *service > 255) {
            return "call needs a module id and a service number up to 255";
        }
        change->kind = FlightChange::Kind::kCall;
        change->offset = static_cast<std::uint32_t>(*module);
        change->width = static_cast<std::uint32_t>(*service);
        for (std::size_t i = 4; i < words.size(); ++i) {
            FlightChange::Argument a;
            // The quotes decide the type, not the content: a bare 5 is passed as a number, "5" in
            // quotes as text.
            if (quoted[i]) {
                a.isText = true;
                a.text = words[i];
            } else if (auto n = ParseUnsigned(words[i]); n && *n <= 0xFFFFFFFFU) {
                a.value = static_cast<std::uint32_t>(*n);
            } else {
                return "call argument '" + words[i] + "' is neither a number nor a \"text\"";
            }
            change->arguments.push_back(a);
        }
        return std::nullopt;
    }
    if (auto why = ParseConditionCommand(words, change)) {
        // Three results meet here: nullopt falls through to the table below, an empty text means
        // the line is done and becomes this function's success value, and anything else is the
        // reason for the failure.
        return why->empty() ? std::nullopt : why;
    }
    struct Shape {
        const char* name;
        Kind kind;
        std::size_t arguments;
    };
    static constexpr Shape kShapes[] = {
        {"position", Kind::kPosition, 2},   {"altitude", Kind::kAltitude, 1},
        {"heading", Kind::kHeading, 1},     {"ground", Kind::kGround, 1},
        {"elevation", Kind::kElevation, 1}, {"poke", Kind::kPoke, 3},
        {"command", Kind::kCommand, 1},     {"end", Kind::kEnd, 0},
        {"fill", Kind::kFill, 1},           {"menubar", Kind::kMenuBar, 1},
        {"subclass", Kind::kSubclass, 1},   {"init", Kind::kInit, 1},
        {"pause", Kind::kPause, 1},         {"progress", Kind::kProgress, 1},
    };
    const auto* shape = std::find_if(std::begin(kShapes), std::end(kShapes),
                                     [&](const Shape& s) { return command == s.name; });
    if (shape == std::end(kShapes)) {
        return "unknown command '" + command + "'";
    }
    // For example, "10 poke 0x0366 1 1" has five words, 2 + 3.
    if (words.size() != 2 + shape->arguments) {
        return "'" + command + "' takes " + std::to_string(shape->arguments) + " argument(s)";
    }
    change->kind = shape->kind;
    switch (shape->kind) {
        case Kind::kPosition: {
            auto lat = ParseNumber(words[2]);
            auto lon = ParseNumber(words[3]);
            // Both limits are inclusive, so the poles and 180 degrees are allowed.
            if (!lat || !lon || std::fabs(*lat) > 90.0 || std::fabs(*lon) > 180.0) {
                return "latitude (-90..90) and longitude (-180..180) in degrees expected";
            }
            change->first = *lat;
            change->second = *lon;
            break;
        }
        case Kind::kAltitude:
        case Kind::kHeading:
        case Kind::kElevation: {
            auto value = ParseNumber(words[2]);
            if (!value) {
                return "number expected";
            }
            change->first = *value;
            break;
        }
        case Kind::kGround: {
            auto value = ParseUnsigned(words[2]);
            if (!value || *value > 1) {
                return "0 or 1 expected";
            }
            change->value = *value;
            break;
        }
        case Kind::kPoke: {
            auto offset = ParseUnsigned(words[2]);
            auto width = ParseUnsigned(words[3]);
            auto value = ParseUnsigned(words[4]);
            if (!offset || *offset > 0xFFFFFF) {
                return "data block offset expected";
            }
            if (!width || (*width != 1 && *width != 2 && *width != 4)) {
                return "width 1, 2 or 4 expected";
            }
            // Relies on the width having been checked just before. For width 1, 255 >> 8 is 0 and
            // passes, while 256 >> 8 is 1 and fails. Width 4 shifts by 32, which is defined
            // because the value has 64 bits.
            if (!value || *value >> (8 * *width) != 0) {
                return "value that fits the width expected";
            }
            change->offset = static_cast<std::uint32_t>(*offset);
            change->width = static_cast<std::uint32_t>(*width);
            change->value = *value;
            break;
        }
        case Kind::kCommand: {
            auto id = ParseUnsigned(words[2]);
            if (!id || *id > 0xFFFF) {
                return "command id (0..65535) expected";
            }
            change->value = *id;
            break;
        }
        case Kind::kEnd:
            break;
        case Kind::kFill: {
            auto pattern = ParseUnsigned(words[2]);
            if (change->frame != 0) {
                return "'fill' applies at frame 0 only";
            }
            if (!pattern || *pattern > 0xFFFFFFFFU) {
                return "32-bit fill pattern expected";
            }
            change->value = *pattern;
            break;
        }
        case Kind::kMenuBar:
        case Kind::kSubclass: {
            // Both commands are switches with two fixed words, so they share one branch and differ
            // only in the words they accept. The comparison is case-sensitive.
            const bool bar = shape->kind == Kind::kMenuBar;
            const char* on = bar ? "other" : "add";
            const char* off = bar ? "first" : "remove";
            if (words[2] != on && words[2] != off) {
                return std::string(on) + " or " + off + " expected";
            }
            change->value = words[2] == on ? 1 : 0;
            break;
        }
        case Kind::kInit:
            // Taken as written; whether such a module is loaded is not checked while parsing.
            change->name = words[2];
            break;
        case Kind::kPause: {
            auto ms = ParseUnsigned(words[2]);
            if (!ms || *ms > 600000) {
                return "pause needs milliseconds up to 600000";
            }
            change->value = *ms;
            break;
        }
        case Kind::kProgress: {
            // Leaves the arguments empty, which is what tells closing apart from position 0.
            if (words[2] == "close") {
                break;
            }
            auto position = ParseUnsigned(words[2]);
            if (!position || *position > 0xFFFF) {
                return "progress needs a position up to 65535 or 'close'";
            }
            change->arguments.push_back({false, static_cast<std::uint32_t>(*position), {}});
            break;
        }
        // These kinds are not in the table above and have returned before this point. Naming them
        // instead of using a default lets a compiler warn when a new kind is not handled here.
        case Kind::kCall:
        case Kind::kWindow:
        case Kind::kMask:
        case Kind::kComposed:
        case Kind::kTakeoff:
        case Kind::kLanding:
        case Kind::kRegion:
        case Kind::kSpeed:
        case Kind::kUnits:
            break;
    }
    return std::nullopt;
}

}  // namespace

// Fills `quoted`, which must not be null, with one entry per returned word, so both can be indexed
// alike. A blank line gives an empty list, which is different from the nullopt of an open quote.
std::optional<std::vector<std::string>> SplitFlightLine(std::string_view line,
                                                        std::vector<bool>* quoted) {
    std::vector<std::string> words;
    quoted->clear();
    std::size_t i = 0;
    // The carriage return counts as blank, so scripts with Windows line ends don't carry it into
    // their last word.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (true) {
        while (i < line.size() && blank(line[i])) {
            ++i;
        }
        if (i == line.size()) {
            return words;
        }
        std::string word;
        // A quote opens a text only at the start of a word: ab"c d" splits into ab"c and d", both
        // unquoted.
        if (line[i] != '"') {
            while (i < line.size() && !blank(line[i])) {
                word += line[i++];
            }
            words.push_back(word);
            quoted->push_back(false);
            continue;
        }
        ++i;
        for (;; ++i) {
            if (i == line.size()) {
                return std::nullopt;
            }
            if (line[i] == '"') {
                // The closing quote ends the word even when no blank follows, so "a"b gives two
                // words.
                ++i;
                break;
            }
            // Only \n is translated; after a backslash any other character stands for itself,
            // which covers \" and \\.
            if (line[i] == '\\' && i + 1 < line.size()) {
                ++i;
                word += line[i] == 'n' ? '\n' : line[i];
            } else {
                word += line[i];
            }
        }
        // An empty pair of quotes still counts as a word, so a word can be empty here, though
        // never in the unquoted branch.
        words.push_back(word);
        quoted->push_back(true);
    }
}

// All or nothing: the first bad line discards the changes collected so far. `error` may be null,
// and it is left untouched on success.
std::optional<std::vector<FlightChange>> ParseFlightScript(std::string_view text,
                                                           std::string* error) {
    std::vector<FlightChange> changes;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counts skipped lines too, so the number in a message matches the line in the text.
        ++number;
        std::vector<bool> quoted;
        const auto split = SplitFlightLine(line, &quoted);
        if (!split) {
            if (error != nullptr) {
                *error = "line " + std::to_string(number) + ": a quoted text is not closed";
            }
            return std::nullopt;
        }
        const std::vector<std::string>& words = *split;
        // A '#' begins a comment only when it is unquoted. A quoted first word goes on to
        // ParseLine, where it has to be a frame number.
        if (words.empty() || (!quoted[0] && words[0][0] == '#')) {
            continue;
        }
        FlightChange change;
        if (auto why = ParseLine(words, quoted, &change)) {
            if (error != nullptr) {
                *error = "line " + std::to_string(number) + ": " + *why;
            }
            return std::nullopt;
        }
        changes.push_back(change);
    }
    // Stability keeps the order of the text within a frame. Lines for frames 5, 0, 5 come out as
    // 0, then the first 5, then the second, so of two writes to one offset in the same frame the
    // later line stays later.
    std::stable_sort(
        changes.begin(), changes.end(),
        [](const FlightChange& a, const FlightChange& b) { return a.frame < b.frame; });
    return changes;
}

}  // namespace aerolane::simhost
