/*
 * Turns profile text into unsigned 32-bit numbers on top of the virtual GetString, so each
 * ProfileSource shares one set of number rules. GetInt fetches at most 29 characters and hands
 * them to ParseLeadingNumber, which reads a leading number and ignores the rest.
 */
#include "common/profile_source.h"

#include <string>

namespace aerolane {
namespace {

constexpr std::size_t kIntBufferSize = 30;

// Skips bytes up to the space, then takes one sign, one lowercase base prefix and digits. Text
// with no digits gives 0, so "+-3" is 0.
std::uint32_t ParseLeadingNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    std::uint32_t base = 10;
    // An uppercase "0X10" gets no prefix: it stops at 'X' and gives 0.
    if (s.size() - i >= 2 && s[i] == '0') {
        const char p = s[i + 1];
        if (p == 'b' || p == 'o' || p == 'x') {
            base = p == 'b' ? 2 : (p == 'o' ? 8 : 16);
            i += 2;
        }
    }
    std::uint32_t total = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'A' && c <= 'Z') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'z') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else {
            break;
        }
        if (digit >= base) {
            break;
        }
        total = total * base + digit;  // wraps modulo 2^32, as the real one
    }
    // Negation also wraps: "-34" gives 4294967262.
    return negative ? 0U - total : total;
}

}  // namespace

std::uint32_t ProfileSource::GetInt(std::string_view section, std::string_view key,
                                    std::int32_t defaultValue) const {
    const std::string text = GetString(section, key, {}, kIntBufferSize);
    // A missing key and an empty value look alike here; a default of -5 returns 0xFFFFFFFB.
    if (text.empty()) {
        return static_cast<std::uint32_t>(defaultValue);
    }
    return ParseLeadingNumber(text);
}

}  // namespace aerolane
