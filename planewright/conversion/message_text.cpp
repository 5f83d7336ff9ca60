/*
 * Fills a message pattern in one pass over its characters; inserted texts are not scanned again,
 * so a "%s" inside a title stays as written.
 */
#include "planewright/conversion/message_text.h"

namespace aerolane::planewright {

std::string FormatMessageText(const std::string& pattern, const std::string& first,
                              const std::string* second, int error) {
    std::string out;
    int textsUsed = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        const char conversion = pattern[i + 1];
        if (conversion == 's') {
            if (textsUsed == 0) {
                out += first;
            } else if (textsUsed == 1 && second != nullptr) {
                out += *second;
            }
            // Counted even when nothing is inserted, so a third "%s" adds nothing.
            ++textsUsed;
        } else if (conversion == 'd') {
            out += std::to_string(error);
        } else if (conversion == '%') {
            out += '%';
        } else {
            // Only the '%' is written; the next round copies the character after it.
            out += pattern[i];
            continue;
        }
        ++i;
    }
    return out;
}

}  // namespace aerolane::planewright
