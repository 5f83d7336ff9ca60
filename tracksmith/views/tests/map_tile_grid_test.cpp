// The tiles a scroll draws again: marked by rectangles, asked by boxes,
// and handed back as rows of runs that stop at the pane's edges.
#include <gtest/gtest.h>

#include <vector>

#include "tracksmith/views/map_tile_grid.h"

namespace aerolane::tracksmith {
namespace {

TEST(TileGrid, RunsJoinNeighbouringTilesAndStopAtThePanesEdges) {
    TileGrid grid(100, 70);  // 4 x 3 tiles, the last column and row cut short
    grid.Mark({0, 0, 1, 1});
    grid.Mark({40, 10, 70, 20});    // two tiles of the first row
    grid.Mark({90, 65, 500, 500});  // the last two tiles of the last row
    grid.Mark({-50, -50, 0, 10});   // wholly outside
    grid.Mark({10, 40, 10, 60});    // empty
    const std::vector<MapRect> expected{{0, 0, 96, 32}, {64, 64, 100, 70}};
    EXPECT_EQ(grid.Runs(), expected);
}

TEST(TileGrid, BoxesTouchOnlyTheMarkedTiles) {
    TileGrid grid(200, 100);
    grid.Mark({64, 32, 65, 33});  // tile (2, 1): pixels 64..95 x 32..63
    grid.Seal();
    const struct {
        std::int64_t left, top, right, bottom;
        bool touches;
    } cases[] = {
        {64, 32, 64, 32, true},   {95, 63, 95, 63, true},     {63, 32, 63, 63, false},
        {96, 32, 150, 63, false}, {0, 0, 199, 99, true},      {90, 0, 100, 31, false},
        {90, 0, 100, 32, true},   {-500, -500, 64, 32, true}, {96, 64, 1000, 1000, false},
        {80, 50, 70, 60, false},  // left past right
        {-10, 40, -1, 50, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.Touches(c.left, c.top, c.right, c.bottom), c.touches)
            << c.left << "," << c.top << " " << c.right << "," << c.bottom;
    }
}

// A long step marks the tiles along it, not those of its box, and the
// tiles a step needs are held only when every one of them is marked.
TEST(TileGrid, StepsMarkTheTilesAlongThemAndAskForAllOfThem) {
    const struct {
        const char* name;
        MapPoint a, b;
        std::vector<MapRect> runs;
    } cases[] = {
        {"diagonal",
         {0, 0},
         {127, 127},
         {{0, 0, 64, 32}, {0, 32, 96, 64}, {32, 64, 128, 96}, {64, 96, 128, 128}}},
        {"from far off the pane", {-5000, 40}, {40, 40}, {{0, 32, 64, 64}}},
        {"vertical, reach across a tile edge",
         {30, 10},
         {30, 100},
         {{0, 0, 64, 32}, {0, 32, 64, 64}, {0, 64, 64, 96}, {0, 96, 64, 128}}},
        {"wholly off the pane", {-50, -50}, {-10, 200}, {}},
        {"one pixel", {70, 70}, {70, 70}, {{64, 64, 96, 96}}},
    };
    for (const auto& c : cases) {
        TileGrid grid(128, 128);
        grid.MarkAlong(c.a, c.b, 3);
        EXPECT_EQ(grid.Runs(), c.runs) << c.name;
        grid.Seal();
        EXPECT_TRUE(grid.HoldsAlong(c.a, c.b, 3)) << c.name;
        EXPECT_TRUE(grid.HoldsAlong(c.b, c.a, 3)) << c.name << " reversed";
        TileGrid other(128, 128);
        other.Mark({0, 0, 32, 32});
        other.Seal();
        EXPECT_EQ(other.HoldsAlong(c.a, c.b, 3), c.runs.empty()) << c.name << " elsewhere";
    }
}

TEST(TileGrid, BoxesAreHeldWhenAllTheirTilesAreMarked) {
    TileGrid grid(100, 70);
    grid.MarkBox(10, 10, 40, 20);  // tiles (0, 0) and (1, 0)
    grid.Seal();
    EXPECT_TRUE(grid.HoldsBox(0, 0, 63, 31));
    EXPECT_TRUE(grid.HoldsBox(-20, -20, 5, 5));
    EXPECT_FALSE(grid.HoldsBox(0, 0, 64, 31));
    EXPECT_FALSE(grid.HoldsBox(0, 30, 10, 32));
    EXPECT_TRUE(grid.HoldsBox(200, 200, 300, 300)) << "nothing of the pane to hold";
}

}  // namespace
}  // namespace aerolane::tracksmith
