/*
 * Decides by scheme, host and characters whether a text counts as a web address, without parsing
 * it further.
 */
#include "nexus/menu/web_address.h"

#include <algorithm>
#include <cctype>

namespace aerolane::nexus {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // The casts matter because tolower is undefined for negative char values other than
               // EOF.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

bool IsWebAddress(std::string_view text) {
    std::string_view rest;
    for (const std::string_view scheme :
         {std::string_view("http://"), std::string_view("https://")}) {
        if (StartsWithIgnoringCase(text, scheme)) {
            rest = text.substr(scheme.size());
        }
    }
    if (rest.empty() || rest.front() == '/') {
        return false;
    }
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}

}  // namespace aerolane::nexus
