/*
 * Turns what a user types for an airline into a position in the airline list, and an area code
 * back into text. The lookup first tries the text as a decimal code or as the word for no airline,
 * and only then as a name, compared without regard to case. A failed lookup comes back as index -1
 * with a message for the user; nothing is thrown for it here.
 */
#include "tools/stfile/airline_names.h"

#include <charconv>

#include "common/ascii_case.h"
#include "tracksmith/dialogs/forms/airline_list.h"
#include "tracksmith/dialogs/forms/ansi_text.h"
#include "tracksmith/document/title_case.h"

namespace aerolane::stfile {

namespace {

// Strips spaces only, not tabs. The result points into the caller's text, and text of spaces alone
// becomes empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Names are compared as Windows-1252 upper-cases them, on their UTF-8 form.
std::string Folded(std::string_view utf8) {
    return tracksmith::UpperCaseTitle(Trim(utf8));
}

}  // namespace

FoundAirline FindAirlineByText(const std::vector<AreaEntry>& list, std::string_view text) {
    text = Trim(text);
    unsigned code = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    // The number must use up the whole text: "257" is a code, while "257x", "-1" or a number too
    // large for unsigned is looked up as a name.
    const bool isCode = !text.empty() && ec == std::errc{} && end == text.data() + text.size();
    if (isCode || EqualsNoCase(text, Trim(tracksmith::kNoAirlineName))) {
        // Stays unsigned instead of being narrowed to AreaCode, so a number too large for a code
        // cannot turn into a valid one.
        const unsigned wanted = isCode ? code : kNoAreaCode;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].code == wanted) {
                return {static_cast<int>(i), {}};
            }
        }
        return {-1, "no airline with code " + std::string(text) +
                        " in the list (Areas.CFG beside the file)"};
    }
    const std::string wanted = Folded(text);
    std::vector<std::size_t> matches;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A further entry with the same name counts only if its code differs from that of the
        // first match, so an airline listed twice under one code is not ambiguous.
        if (Folded(tracksmith::AnsiToUtf8(list[i].name)) == wanted &&
            (matches.empty() || list[matches.front()].code != list[i].code)) {
            matches.push_back(i);
        }
    }
    if (matches.empty()) {
        return {-1, "no airline \"" + std::string(text) +
                        "\" in the list (Areas.CFG beside the file; \"none\" for no airline)"};
    }
    if (matches.size() > 1) {
        std::string codes;
        for (const std::size_t i : matches) {
            codes += (codes.empty() ? "" : ", ") + std::to_string(list[i].code);
        }
        return {-1, "the list holds the airline \"" + std::string(text) +
                        "\" more than once; give its code (" + codes + ")"};
    }
    return {static_cast<int>(matches.front()), {}};
}

std::string FormatAirline(const std::vector<AreaEntry>& list, AreaCode code) {
    if (code == kNoAreaCode) {
        return "none";
    }
    const auto at = tracksmith::FindAirline(list, code);
    if (!at) {
        return std::to_string(code);
    }
    return tracksmith::AnsiToUtf8(list[static_cast<std::size_t>(*at)].name) + " (" +
           std::to_string(code) + ")";
}

}  // namespace aerolane::stfile
