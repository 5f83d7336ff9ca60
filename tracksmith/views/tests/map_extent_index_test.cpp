// The index of the objects' boxes: it must never leave out an object whose
// projected box meets a rectangle asked, whatever the zoom, the edges and the
// boxes far from the rest.
#include "tracksmith/views/map_extent_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace aerolane::tracksmith {
namespace {

// Edges count as part of a box, so two boxes that share a single pixel row or column meet, and a
// rectangle of one pixel (left equal to right) can still be met.
bool Meets(const PixelBox& a, const PixelBox& b) {
    return a.right >= b.left && a.left <= b.right && a.bottom >= b.top && a.top <= b.bottom;
}

// Builds 3000 boxes from a fixed seed, so a failure comes back on the next run of the same build.
std::vector<MapExtent> SomeExtents() {
    std::mt19937 random(11);
    std::uniform_int_distribution<std::int32_t> near(-400000, 400000);
    std::uniform_int_distribution<std::int32_t> size(0, 60000);
    std::vector<MapExtent> extents;
    for (int i = 0; i < 3000; ++i) {
        MapExtent e;
        // An empty extent still gets coordinates below, so an index that filed by position and
        // ignored the flag would list it and fail the test.
        e.empty = i % 17 == 0;
        e.isStatic = i % 3 == 0;
        e.minLatitude = near(random);
        // A static is a point, with its minimum equal to its maximum.
        e.maxLatitude = e.minLatitude + (e.isStatic ? 0 : size(random));
        e.minLongitude = near(random) * 2;
        e.maxLongitude = e.minLongitude + (e.isStatic ? 0 : 2 * size(random));
        extents.push_back(e);
    }
    // A few far off, and one box over all of them.
    extents[5] = {false, true, 30000000, 30000000, -90000000, -90000000};
    extents[7] = {false, false, -2000000, 1000, 500, 70000000};
    // The random boxes reach at most 460000 in latitude and 920000 in longitude, so this one
    // encloses them all, wherever they fall.
    extents[8] = {false, false, -5000000, 5000000, -9000000, 9000000};
    return extents;
}

MapViewState StateAt(std::int32_t zoom, std::int32_t left, std::int32_t top) {
    MapViewState state;
    state.zoom = zoom;
    state.longitudeScale = 2;
    state.leftEdge = left;
    state.topEdge = top;
    return state;
}

TEST(MapExtentIndexTest, HoldsEveryObjectWhoseBoxMeetsARectangle) {
    const std::vector<MapExtent> extents = SomeExtents();
    const MapExtentIndex index(extents);
    // The extents' longitudes lie around 0 and are counted from the airport, while each case's
    // left edge is near this value. The index and ProjectExtent must get the same one to agree.
    constexpr std::int32_t kAirport = 1000000;
    const struct {
        const char* name;
        MapViewState state;
        std::vector<PixelBox> rects;
    } cases[] = {
        {"opening zoom, a strip on the right",
         StateAt(64, kAirport - 60000, 30000),
         {{1700, -8, 1930, 1090}}},
        {"opening zoom, edge bands",
         StateAt(64, kAirport - 60000, 30000),
         {{-8, -8, 24, 1090}, {-8, -8, 1930, 24}}},
        {"close in, many small rectangles",
         StateAt(1, kAirport + 1000, -2000),
         {{0, 0, 40, 40}, {300, 100, 340, 132}, {-5, 600, 10, 700}, {900, -3, 1000, 5}}},
        {"far out, one pixel", StateAt(1024, kAirport - 900000, 500000), {{400, 300, 400, 300}}},
        {"a rectangle off the pane", StateAt(16, kAirport, 0), {{-5000, -5000, -4000, -4000}}},
        {"nothing asked", StateAt(64, kAirport, 0), {}},
    };
    for (const auto& c : cases) {
        const MapCandidates found = index.Candidates(c.rects, c.state, kAirport);
        EXPECT_TRUE(found.checked) << c.name;
        // The binary search below relies on this order.
        EXPECT_TRUE(std::is_sorted(found.objects.begin(), found.objects.end())) << c.name;
        // A repeated object would also inflate the size compared at the end of the loop.
        EXPECT_EQ(std::adjacent_find(found.objects.begin(), found.objects.end()),
                  found.objects.end())
            << c.name;
        std::size_t meeting = 0;
        for (std::size_t i = 0; i < extents.size(); ++i) {
            // The expected answer comes from projecting every extent one by one, without the
            // index. An extent that gives no box meets nothing.
            const std::optional<PixelBox> box = ProjectExtent(extents[i], c.state, kAirport);
            const bool meets =
                box && std::any_of(c.rects.begin(), c.rects.end(),
                                   [&](const PixelBox& r) { return Meets(*box, r); });
            const bool listed = std::binary_search(found.objects.begin(), found.objects.end(), i);
            if (meets) {
                ++meeting;
                EXPECT_TRUE(listed) << c.name << ": object " << i;
            }
            if (extents[i].empty) {
                EXPECT_FALSE(listed) << c.name << ": empty object " << i;
            }
        }
        // Only a pixel's worth more than those that meet.
        EXPECT_LE(found.objects.size(), meeting + meeting / 4 + 8) << c.name;
    }
}

TEST(MapExtentIndexTest, GivesEveryObjectUncheckedWhenABoxCannotBeProjected) {
    const std::vector<MapExtent> extents = SomeExtents();
    const MapExtentIndex index(extents);
    // The pane's edge half a turn from the airport: longitudes east of it
    // no longer fit.
    const std::vector<PixelBox> rects = {{0, 0, 10, 10}};
    // A box at the airport's longitude would lie 100 - (INT32_MIN + 5) = 2147483743 from the edge,
    // 96 more than an int32 holds.
    const MapCandidates found = index.Candidates(rects, StateAt(64, INT32_MIN + 5, 0), 100);
    EXPECT_FALSE(found.checked);
    // Unchecked means not narrowed down, yet empty extents stay out: 177 of the 3000 (0, 17, up to
    // 2992), which leaves 2823.
    const auto filed = static_cast<std::size_t>(
        std::count_if(extents.begin(), extents.end(), [](const MapExtent& e) { return !e.empty; }));
    EXPECT_EQ(found.objects.size(), filed);
}

TEST(MapExtentIndexTest, AnEmptyListHasNoCandidates) {
    // Three extents, not zero: a default MapExtent has to count as empty for this to hold.
    const MapExtentIndex none(std::vector<MapExtent>(3));
    const std::vector<PixelBox> rects = {{0, 0, 100, 100}};
    EXPECT_TRUE(none.Candidates(rects, StateAt(64, 0, 0), 0).objects.empty());
    EXPECT_TRUE(none.Bounds().empty);
}

}  // namespace
}  // namespace aerolane::tracksmith
