/*
 * Turns a typed class list into class numbers and a class mask back into text. ParseClassNames
 * eats the text from the front: at each position FullNameAt looks for a full name, which may
 * itself hold commas, and only when there is none is the text cut at the next comma and given to
 * ClassOfToken. Errors come back in the result, with no classes beside them.
 */
#include "tools/stfile/class_names.h"

#include <algorithm>

#include "common/ascii_case.h"

namespace aerolane::stfile {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The result is a view into the caller's text, so it is valid only as long as that text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A full name at the start of `rest` that ends the list or is followed by a
// comma; its length, or 0.
std::size_t FullNameAt(std::string_view rest, int& number) {
    std::size_t best = 0;
    for (int n = 0; n < kAircraftClassCount; ++n) {
        const std::string_view name = AircraftClassName(n);
        // Only a name longer than the best so far is tried, so the longest match wins whatever the
        // class order.
        if (!IsNamedAircraftClass(n) || name.size() <= best || rest.size() < name.size() ||
            !EqualsNoCase(rest.substr(0, name.size()), name)) {
            continue;
        }
        // What follows must be a comma or the end, so "Small Liners" does not match "Small Liner".
        const std::string_view after = Trim(rest.substr(name.size()));
        if (after.empty() || after.front() == ',') {
            best = name.size();
            number = n;
        }
    }
    return best;
}

int ClassOfToken(std::string_view token) {
    for (int n = 0; n < kAircraftClassCount; ++n) {
        if (IsNamedAircraftClass(n) && (EqualsNoCase(token, AircraftClassName(n)) ||
                                        EqualsNoCase(token, AircraftClassAbbreviation(n)))) {
            return n;
        }
    }
    return -1;
}

}  // namespace

ParsedClasses ParseClassNames(std::string_view text) {
    ParsedClasses parsed;
    std::string_view rest = Trim(text);
    while (!rest.empty()) {
        int number = -1;
        std::size_t length = FullNameAt(rest, number);
        if (length == 0) {
            // Without a comma find gives npos, and min turns that into the whole remaining text.
            length = std::min(rest.find(','), rest.size());
            number = ClassOfToken(Trim(rest.substr(0, length)));
            if (number < 0) {
                return {{},
                        "unknown class \"" + std::string(Trim(rest.substr(0, length))) +
                            "\" (a class name or its two letters, such as SL)"};
            }
        }
        // Repeats are kept: "SL,SL" yields two entries, which matters to a caller that counts
        // them.
        parsed.classes.push_back(number);
        rest = Trim(rest.substr(length));
        if (!rest.empty()) {
            // Both ways of matching stop at a comma or the end, so the character dropped here can
            // only be a comma.
            rest = Trim(rest.substr(1));  // the comma
            if (rest.empty()) {
                return {{}, "a class list ends with a comma"};
            }
        }
    }
    return parsed;
}

std::string FormatClassMask(ClassMask mask) {
    std::string text;
    // Bits without a check box are not filtered out here, unlike in parsing.
    for (int n = 0; n < kAircraftClassCount; ++n) {
        if (HasClass(mask, n)) {
            text += (text.empty() ? "" : ",") + std::string(AircraftClassAbbreviation(n));
        }
    }
    return text.empty() ? "none" : text;
}

}  // namespace aerolane::stfile
