/*
 * Checks the window placement text in both directions, its rejection of malformed strings, and the
 * way a maximised window is saved and restored.
 */
#include "tracksmith/app/core/window_placement.h"

#include <gtest/gtest.h>

namespace aerolane::tracksmith {
namespace {

TEST(WindowPlacement, FormatsAndParsesTheTenNumbers) {
    struct Case {
        WindowPlacement placement;
        const char* text;
    };
    const Case cases[] = {
        {{0, 1, -1, -1, -1, -1, 100, 80, 900, 680}, "0,1,-1,-1,-1,-1,100,80,900,680"},
        {{2, 3, -32000, -32000, -8, -8, -1200, 10, -200, 700},
         "2,3,-32000,-32000,-8,-8,-1200,10,-200,700"},
    };
    for (const auto& c : cases) {
        // Each case runs both ways, so formatting and parsing cannot drift apart; the second case
        // covers negative coordinates.
        EXPECT_EQ(FormatWindowPos(c.placement), c.text);
        EXPECT_EQ(ParseWindowPos(c.text), c.placement) << c.text;
    }
}

TEST(WindowPlacement, IgnoresStringsWithoutExactlyTenNumbers) {
    for (const char* text : {"", "0,1,-1,-1,-1,-1,100,80,900", "0,1,-1,-1,-1,-1,100,80,900,x",
                             "a,1,-1,-1,-1,-1,100,80,900,680", "0;1;-1;-1;-1;-1;1;2;3;4"}) {
        // Nine numbers, a letter at either end, or semicolons give no placement at all, not a
        // partly filled one.
        EXPECT_FALSE(ParseWindowPos(text).has_value()) << text;
    }
}

TEST(WindowPlacement, MaximisedComesBackMaximisedOverItsNormalRectangle) {
    // Position and size become edges: 50 + 800 = 850 and 60 + 600 = 660. The 3 in second place
    // records the maximised state.
    const WindowPlacement closed = PlacementForClose(true, 50, 60, 800, 600);
    EXPECT_EQ(FormatWindowPos(closed), "0,3,-1,-1,-1,-1,50,60,850,660");

    const auto restored = RestorePlacement(FormatWindowPos(closed));
    ASSERT_TRUE(restored.has_value());
    EXPECT_TRUE(restored->maximize);
    // Maximising is handed back as a separate flag, so the placement itself describes the normal
    // window.
    EXPECT_EQ(restored->placement.showState, kShowNormal);
    EXPECT_EQ(restored->placement.left, 50);
    EXPECT_EQ(restored->placement.bottom, 660);

    const auto normal = RestorePlacement(FormatWindowPos(PlacementForClose(false, 1, 2, 3, 4)));
    ASSERT_TRUE(normal.has_value());
    EXPECT_FALSE(normal->maximize);
}

}  // namespace
}  // namespace aerolane::tracksmith
