// The tiles a scroll draws again: marked by rectangles, asked by boxes,
// and handed back as rows of runs that stop at the pane's edges.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace aerolane::tracksmith
