/*
 * Upper-cases titles by one of two routes. UpperCaseTitle first checks the whole title with
 * IsValidUtf8; if it passes, each code point goes through DecodeOne, UpperLetter and Encode,
 * otherwise each byte goes through UpperAnsiByte. The two letter tables must stay in step, or the
 * same title would come out differently depending on its encoding.
 */
#include "tracksmith/document/title_case.h"

#include <cstdint>

namespace aerolane::tracksmith {

namespace {

// Decodes one UTF-8 sequence at `at`; false when it is malformed (overlong,
// a surrogate, beyond U+10FFFF or cut short).
bool DecodeOne(std::string_view text, std::size_t& at, char32_t& out) {
    // The caller keeps `at` below the text's size. Both `at` and `out` change only on success.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t extra = 0;
    char32_t value = 0;
    // The smallest code point that needs this many bytes: C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t least = 0;
    if (lead < 0x80) {
        out = lead;
        ++at;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, least = 0x10000;
    } else {
        return false;
    }
    if (text.size() - at <= extra) {
        return false;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if ((c & 0xC0) != 0x80) {
            return false;
        }
        // Each further byte adds 6 bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        value = (value << 6) | (c & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return false;
    }
    at += extra + 1;
    out = value;
    return true;
}

// The reverse of DecodeOne. It does not check its input, so it must get a valid code point.
void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The letters of Windows-1252, as code points.
char32_t UpperLetter(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return c - 0x20;
    }
    switch (c) {
        // Needs its own case, since 0xFF less 0x20 would be ß.
        case 0xFF:  // ÿ
            return 0x178;
        case 0x161:  // š
        case 0x153:  // œ
        case 0x17E:  // ž
            // These capitals sit directly before their small letters, as 0x160 before 0x161.
            return c - 1;
        default:
            return c;
    }
}

// The same letters as Windows-1252 bytes.
unsigned char UpperAnsiByte(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return static_cast<unsigned char>(c - 0x20);
    }
    switch (c) {
        case 0xFF:
            return 0x9F;
        case 0x9A:
        case 0x9C:
        case 0x9E:
            // In the byte table the same capitals lie 16 places lower: 0x9A becomes 0x8A.
            return static_cast<unsigned char>(c - 0x10);
        default:
            return c;
    }
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    char32_t c = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (!DecodeOne(text, at, c)) {
            return false;
        }
    }
    return true;
}

std::string UpperCaseTitle(std::string_view title) {
    std::string out;
    // Exact for both routes, since no letter changes its length: ÿ and Ÿ both take two bytes in
    // UTF-8.
    out.reserve(title.size());
    if (IsValidUtf8(title)) {
        char32_t c = 0;
        for (std::size_t at = 0; at < title.size();) {
            // The result can go unchecked because the whole title was found valid; a failure would
            // leave `at` in place and loop forever.
            DecodeOne(title, at, c);
            Encode(UpperLetter(c), out);
        }
        return out;
    }
    for (const char c : title) {
        out += static_cast<char>(UpperAnsiByte(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace aerolane::tracksmith
