/*
 * Turns the bytes of a profile into Windows-1252 text, so that the parser can work on single
 * bytes. A byte order mark selects the decoder; without one the bytes pass unchanged. Both
 * decoders produce UTF-16 units, and each unit becomes exactly one byte of the result.
 */
#include "common/src/profile_encoding.h"

#include <array>
#include <cstdint>
#include <vector>

namespace aerolane::profile_detail {
namespace {

// Windows-1252 has no such character, so it ends up as '?'.
constexpr char16_t kReplacement = 0xFFFD;

// Code units of 0x80..0x9F in Windows-1252 (five of them map to themselves).
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char ToCp1252(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        return static_cast<char>(unit);
    }
    // The position in the table gives the byte: 0x20AC stands at index 0 and becomes 0x80.
    for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
        if (kCp1252High[i] == unit) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

bool IsContinuation(std::uint8_t b) {
    return (b & 0xC0) == 0x80;
}

// UTF-8 to UTF-16 the way the system decoder does it: a malformed sequence
// gives one replacement for the bytes taken before the fault was seen, and
// the byte that showed it starts afresh.
std::vector<char16_t> DecodeUtf8(std::string_view s) {
    std::vector<char16_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(s[at]); };
    const auto nextContinuation = [&]() { return i < s.size() && IsContinuation(byte(i)); };
    while (i < s.size()) {
        const std::uint8_t lead = byte(i++);
        if (lead < 0x80) {
            out.push_back(lead);
            continue;
        }
        std::uint32_t value = 0;
        int trail = 0;
        // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upwards would pass U+10FFFF.
        // They go to the last branch with stray trail bytes, one replacement each.
        if (lead >= 0xC2 && lead <= 0xDF) {
            value = lead & 0x1FU;
            trail = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            value = lead & 0x0FU;
            trail = 2;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            value = lead & 0x07U;
            trail = 3;
        } else {
            out.push_back(kReplacement);
            continue;
        }
        bool ok = true;
        for (int t = 0; t < trail && ok; ++t) {
            // The byte at fault is not taken, so the outer loop decodes it as a new lead; the end
            // of the input also stops here.
            if (!nextContinuation()) {
                ok = false;
                break;
            }
            value = (value << 6) | (byte(i++) & 0x3FU);
            // The limits below lack the six bits of each trail byte still to come: E0 80 gives 0,
            // below 0x20; ED A0 gives 0x360, a surrogate; F4 90 gives 0x110, too large.
            if (t == 0) {
                // Overlong forms, surrogates and values past U+10FFFF show
                // with the first trail byte.
                if ((trail == 2 && (value < 0x20 || (value >= 0x360 && value < 0x380))) ||
                    (trail == 3 && (value < 0x10 || value >= 0x110))) {
                    ok = false;
                }
            }
        }
        // A trail byte refused by its value is already taken: E0 80 41 gives one replacement and
        // then the letter A.
        if (!ok) {
            out.push_back(kReplacement);
            continue;
        }
        if (value >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00. Each half later becomes
            // a '?' of its own.
            value -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FFU)));
        } else {
            out.push_back(static_cast<char16_t>(value));
        }
    }
    return out;
}

std::vector<char16_t> DecodeUtf16(std::string_view s, bool bigEndian) {
    std::vector<char16_t> out;
    out.reserve(s.size() / 2);
    // An odd last byte is dropped; i + 1 also avoids the wrap that size() - 1 would have on empty
    // input.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const auto a = static_cast<std::uint8_t>(s[i]);
        const auto b = static_cast<std::uint8_t>(s[i + 1]);
        out.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
    }
    return out;
}

}  // namespace

std::string ProfileBytesToAnsi(std::string_view bytes) {
    std::vector<char16_t> units;
    // The mark is cut off, or it would stand before a "[" on the first line and hide that section
    // header.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        units = DecodeUtf8(bytes.substr(3));
    } else if (bytes.starts_with("\xFF\xFE")) {
        units = DecodeUtf16(bytes.substr(2), false);
    } else if (bytes.starts_with("\xFE\xFF")) {
        units = DecodeUtf16(bytes.substr(2), true);
    } else {
        // UTF-8 without a mark also comes through here, its multibyte characters left as separate
        // bytes.
        return std::string(bytes);
    }
    std::string ansi;
    ansi.reserve(units.size());
    for (const char16_t unit : units) {
        ansi.push_back(ToCp1252(unit));
    }
    return ansi;
}

}  // namespace aerolane::profile_detail
