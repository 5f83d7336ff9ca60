#include "tracksmith/dialogs/forms/ansi_text.h"

#include <gtest/gtest.h>

namespace aerolane::tracksmith {
namespace {

TEST(AnsiText, KnownCharacters) {
    const struct {
        std::string ansi;
        std::string utf8;
    } cases[] = {
        {"Orly", "Orly"},
        {"\xC9vora", "\xC3\x89vora"},                                          // É
        {"\x80", "\xE2\x82\xAC"},                                              // €
        {"\x8A\x9F", "\xC5\xA0\xC5\xB8"},                                      // Š Ÿ
        {"\x99", "\xE2\x84\xA2"},                                              // ™
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},                                      // no-break space, ÿ
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
    }
}

TEST(AnsiText, EveryByteSurvivesRoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

TEST(AnsiText, RefusesWhatTheCodePageLacksOrBrokenUtf8) {
    for (const char* utf8 : {
             "\xC2\x80",          // U+0080: byte 0x80 is the euro sign
             "\xC2\x9F",          // U+009F: byte 0x9F is Ÿ
             "\xC4\x80",          // Ā
             "\xE6\x97\xA5",      // 日
             "\xF0\x9F\x98\x80",  // emoji
             "\xC3",              // cut short
             "\xC0\xAF",          // overlong
             "\xE0\x80\xAF",      // overlong
             "\xED\xA0\x80",      // surrogate
             "\xFF",              // no lead byte
             "a\x80",             // stray continuation
         }) {
        EXPECT_FALSE(Utf8ToAnsi(utf8).has_value()) << utf8;
    }
}

}  // namespace
}  // namespace aerolane::tracksmith
