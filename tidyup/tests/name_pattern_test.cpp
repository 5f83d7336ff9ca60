/*
 * Runs a table of names and patterns through MatchesNamePattern and expects the answer in each
 * row. The rows pin down that letter case is ignored, that the pattern has to cover the whole
 * name, and that '*' may stand for nothing.
 */
#include "tidyup/core/name_pattern.h"

#include <gtest/gtest.h>

namespace {

struct PatternCase {
    const char* name;
    const char* pattern;
    bool matches;
};

TEST(NamePattern, MatchesLongNamesOnly) {
    // The "abcabd" row needs '*' to try again: "ab" fits at index 0 but 'c' follows, so the match
    // has to move on to index 3.
    const PatternCase cases[] = {
        {"VEXOTr00.BGL", "VEXOTr??.BGL", true},
        {"vexotr14.bgl", "VEXOTr??.BGL", true},
        {"VEXOTr1.BGL", "VEXOTr??.BGL", false},  // '?' is never empty
        {"VEXOTr100.BGL", "VEXOTr??.BGL", false},
        {"VEXOTr00.BGL.bak", "VEXOTr??.BGL", false},
        {"02001702.LGO", "020?????.LGO", true},
        {"02001702_SP.LGO", "020?????.LGO", false},
        {"02101702.LGO", "020?????.LGO", false},
        {"GEN.ST", "*.ST", true},
        {"a.b.st", "*.ST", true},
        {".ST", "*.ST", true},
        {"GEN.STA", "*.ST", false},
        {"GEN.ST.old", "*.ST", false},
        {"030002.STA", "*.STA", true},
        {"readme.stale", "*.STA", false},
        {"Aerlan.hlp", "Aerlan.*", true},
        {"Aerlan.", "Aerlan.*", true},
        {"Aerlan", "Aerlan.*", false},
        {"AerlanX.hlp", "Aerlan.*", false},
        {"_temp.st", "_TEMP.ST", true},
        {"", "*", true},
        {"", "?", false},
        {"abcabd", "*abd", true},
        {"ab", "a*b*c", false},
    };
    for (const PatternCase& c : cases) {
        EXPECT_EQ(aerolane::tidyup::MatchesNamePattern(c.name, c.pattern), c.matches)
            << c.name << " against " << c.pattern;
    }
}

}  // namespace
