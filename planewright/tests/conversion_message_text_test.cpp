/*
 * Checks how FormatMessageText fills a pattern: the title goes into the first %s, an optional
 * second text into the next and the error number into %d.
 */
#include "planewright/conversion/message_text.h"

#include <gtest/gtest.h>

namespace aerolane::planewright {
namespace {

TEST(MessageText, FillsTextsInOrderThenTheErrorNumber) {
    const std::string second = "ORB\\Aerlan\\Scenery\\VEXOTr03.BGL";
    struct Case {
        const char* pattern;
        bool withSecond;
        const char* expected;
    };
    // A %s without a text becomes empty, %% becomes one percent sign, and an unknown %x or a lone
    // percent sign at the end stays as written.
    const Case cases[] = {
        {"\n\nAircraft\n\n%s\n\ncannot be converted.\n(Error %d)", false,
         "\n\nAircraft\n\nDC-9 (old)\n\ncannot be converted.\n(Error 16)"},
        {"file:\n\n%s\n\naircraft:\n\n%s\n(Error %d)", true,
         "file:\n\nDC-9 (old)\n\naircraft:\n\nORB\\Aerlan\\Scenery\\VEXOTr03.BGL\n(Error 16)"},
        // More conversions than texts: nothing is read past them.
        {"%s and %s and %s (%d)", false, "DC-9 (old) and  and  (16)"},
        {"100%% %s %x%", false, "100% DC-9 (old) %x%"},
        {"\n\n\n\nNo enough memory for this operation.", false,
         "\n\n\n\nNo enough memory for this operation."},
    };
    for (const Case& c : cases) {
        // A null second text stands for a message that names the aircraft alone.
        EXPECT_EQ(FormatMessageText(c.pattern, "DC-9 (old)", c.withSecond ? &second : nullptr, 16),
                  c.expected)
            << c.pattern;
    }
}

}  // namespace
}  // namespace aerolane::planewright
