/*
 * Converts text between Windows-1252 bytes and UTF-8, one character at a time, with a Unicode code
 * point as the step between. AnsiToUtf8 accepts every byte, as each has a code point. Utf8ToAnsi
 * decodes strictly and gives up at the first malformed sequence or character without a byte, so a
 * caller never gets a partly converted text.
 */
#include "tracksmith/dialogs/forms/ansi_text.h"

#include <array>
#include <cstdint>

namespace aerolane::tracksmith {
namespace {

// Code points of bytes 0x80-0x9F; the five undefined bytes keep their own
// number (a C1 control). Every other byte is its own code point.
constexpr std::array<char32_t, 32> kHighC1 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char32_t CodePointOfByte(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHighC1[byte - 0x80] : char32_t{byte};
}

std::optional<unsigned char> ByteOfCodePoint(char32_t cp) {
    // Code points 0x80-0x9F are left to the table search. U+0080 is refused, since byte 0x80
    // stands for U+20AC, while U+0081 is found at index 1 and gives byte 0x81.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<unsigned char>(cp);
    }
    for (std::size_t i = 0; i < kHighC1.size(); ++i) {
        if (kHighC1[i] == cp) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Every code point of the table lies below U+10000.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// One code point from the front of `text`, strictly: no overlong forms, no
// surrogates, nothing above U+10FFFF.
std::optional<char32_t> TakeUtf8(std::string_view& text) {
    // The text must not be empty; the loop in Utf8ToAnsi sees to that. On failure the text keeps
    // its front, as the prefix is removed only after a full decode.
    const auto lead = static_cast<unsigned char>(text.front());
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        text.remove_prefix(1);
        return lead;
    }
    // Bytes 0x80-0xBF only continue a sequence, and 0xC0 and 0xC1 could start only overlong forms,
    // so none of them is taken as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1FU;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0FU;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07U;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0U) != 0x80U) {
            return std::nullopt;
        }
        cp = (cp << 6) | (next & 0x3FU);
    }
    // least is the smallest code point that needs this length: E0 80 80 decodes to 0, which is
    // below 0x800, and is refused as overlong.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    text.remove_prefix(length);
    return cp;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (const char c : ansi) {
        AppendUtf8(out, CodePointOfByte(static_cast<unsigned char>(c)));
    }
    return out;
}

std::optional<std::string> Utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const std::optional<char32_t> cp = TakeUtf8(utf8);
        if (!cp) {
            return std::nullopt;
        }
        const std::optional<unsigned char> byte = ByteOfCodePoint(*cp);
        if (!byte) {
            return std::nullopt;
        }
        out += static_cast<char>(*byte);
    }
    return out;
}

}  // namespace aerolane::tracksmith
