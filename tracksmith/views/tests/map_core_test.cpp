/*
 * Exercises the map view's core against a recording canvas: icons, projection, drawing, hit
 * testing, selection, scrolling, zooming, commands and printing. Test documents supply an airport
 * and hand-built static or track bytes. InitialUpdate gathers the document's objects, LayOut turns
 * a window size into edges and scroll bars, and DrawMap projects the objects, records them on the
 * canvas and refills the hit list. That order matters: pixel positions are meaningful only after a
 * layout, and objects added later appear only after another InitialUpdate. Expected values are
 * worked out by hand for zoom 64, longitude scale 152 and an 800 by 600 window unless a test sets
 * others.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "tracksmith/commands/command_ids.h"
#include "tracksmith/views/map_icons.h"
#include "tracksmith/views/map_view_core.h"
#include "tracksmith/views/tests/map_test_support.h"

namespace aerolane::tracksmith {
namespace {

using testing::DrawnIcon;
using testing::RecordingCanvas;
using testing::StaticBytes;
using testing::TestDocument;
using testing::TrackBytes;

constexpr std::int32_t kAirportLat = 5'000'000;  // 45 degrees: longitude scale 152
constexpr std::int32_t kAirportLon = 100'000'000;

// Shares one document and one core between the helpers. Tests that need a fresh state for each
// case build their own TestDocument and MapViewCore, and may still use At from the fixture,
// because the same airport, resolution and size give the same edges.
class MapCoreTest : public ::testing::Test {
protected:
    // InitialUpdate has to run first, since the layout depends on the zoom and centre it sets. At
    // the starting zoom of 64, an 800 by 600 window puts the airport at pixel (400, 300).
    void Open(std::int32_t width = 800, std::int32_t height = 600) {
        core_.InitialUpdate(96);
        core_.LayOut(width, height);
    }
    // Latitude and longitude drawn at pixel (x, y) with the current layout.
    std::pair<std::int32_t, std::int32_t> At(std::int32_t x, std::int32_t y) const {
        // Inverse of ToScreen. Latitude falls as y grows, hence the minus. At zoom 64 and scale
        // 152, 100 pixels are 6400 units of latitude but 972800 of longitude. The results are
        // exact multiples of a pixel, so projecting them back gives x and y with no rounding.
        const MapViewState& s = core_.State();
        return {s.topEdge - y * s.zoom,
                WrapAdd(s.leftEdge, static_cast<std::int64_t>(x) * s.zoom * s.longitudeScale)};
    }
    // A track through the given pixels: a position block at the first, samples
    // at the others.
    std::vector<std::uint8_t> TrackThrough(std::initializer_list<MapPoint> pixels) {
        TrackBytes bytes;
        bool first = true;
        for (MapPoint p : pixels) {
            const auto [lat, lon] = At(p.x, p.y);
            // Only the first pixel becomes a position block, because a track must start with one
            // to be drawn or to get a segment. End closes the data after the last sample.
            if (first) {
                bytes.Position(lat, lon);
            } else {
                bytes.Sample(lat, lon);
            }
            first = false;
        }
        return bytes.End().Bytes();
    }
    RecordingCanvas Draw() {
        // A new canvas for each call keeps the counts to one drawing. DrawMap also rebuilds the
        // core's hit list, so HitIndices called afterwards describes this drawing and not the ones
        // before it.
        RecordingCanvas canvas;
        core_.DrawMap(canvas);
        return canvas;
    }
    std::vector<std::int32_t> HitIndices() const {
        std::vector<std::int32_t> indices;
        // Order and duplicates are kept, since the tests check the drawing order and a track
        // enters its index once for each drawable end.
        for (const HitEntry& e : core_.HitList()) {
            indices.push_back(e.index);
        }
        return indices;
    }

    // Must be declared before core_, which is constructed from t_.doc and keeps using that
    // document: objects added to t_ later are found by the next InitialUpdate.
    TestDocument t_{kAirportLat, kAirportLon};
    MapViewCore core_{t_.doc};
};

TEST(MapIcons, HeadingIconsAreQuarterTurnsOfTheFirstTwo) {
    for (int i = 2; i < 16; ++i) {
        // Icons 0 to 7 and 8 to 15 are two sets of eight headings, 45 degrees apart, so an icon
        // two places back is a quarter turn behind: 2 is checked against 0, and 15 against 13.
        // Icons 8 and 9 start the second set and have nothing before them in it, so they are
        // skipped.
        const int source = i - 2 + (i % 8 < 2 ? 8 : 0);  // 8 and 9 restart from 0 and 1
        if (i == 8 || i == 9) {
            continue;
        }
        for (int row = 0; row < kIconSize; ++row) {
            for (int col = 0; col < kIconSize; ++col) {
                // A clockwise quarter turn: the pixel at column 4, row 0 of the source lands in
                // the last column, row 4. For icon 2 that takes the nose from the top edge to the
                // right edge.
                EXPECT_EQ(MapIconAt(i).IsSet(col, row),
                          MapIconAt(source).IsSet(row, kIconSize - 1 - col))
                    << "icon " << i << " at " << col << "," << row;
            }
        }
    }
    // North: the nose at the top, the wings across row 3.
    EXPECT_TRUE(MapIconAt(0).IsSet(4, 0));
    EXPECT_FALSE(MapIconAt(0).IsSet(3, 0));
    EXPECT_TRUE(MapIconAt(0).IsSet(0, 2) && MapIconAt(0).IsSet(8, 3));
    // East (icon 2): the nose at the right.
    EXPECT_TRUE(MapIconAt(2).IsSet(8, 4));
    EXPECT_FALSE(MapIconAt(2).IsSet(8, 3));
    // Selected statics have the same shapes.
    EXPECT_EQ(MapIconAt(5).rows, MapIconAt(13).rows);
}

// For the heading icons only the two ends of each set are sampled, 0 and 7 in dark red, 8 and 15
// in bright red. From 16 to 27 icons come in pairs of one colour, a square followed by a ring.
TEST(MapIcons, Colours) {
    const struct {
        int index;
        IconRgb color;
    } cases[] = {
        {0, {128, 0, 0}},  {7, {128, 0, 0}},  {8, {255, 0, 0}},    {15, {255, 0, 0}},
        {16, {255, 0, 0}}, {17, {255, 0, 0}}, {18, {255, 255, 0}}, {19, {255, 255, 0}},
        {20, {0, 128, 0}}, {21, {0, 128, 0}}, {22, {0, 255, 0}},   {23, {0, 255, 0}},
        {24, {0, 0, 255}}, {25, {0, 0, 255}}, {26, {0, 255, 255}}, {27, {0, 255, 255}},
        {28, {0, 0, 0}},   {29, {0, 0, 0}},   {30, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapIconAt(c.index).color, c.color) << c.index;
    }
    // Squares, rings and the markers.
    EXPECT_EQ(MapIconAt(16).rows, MapIconAt(29).rows);
    EXPECT_EQ(MapIconAt(17).rows, MapIconAt(27).rows);
    EXPECT_TRUE(MapIconAt(28).IsSet(0, 4));
    EXPECT_FALSE(MapIconAt(28).IsSet(4, 4));  // the crosshair's centre stays clear
    EXPECT_TRUE(MapIconAt(30).IsSet(4, 4));
    EXPECT_FALSE(MapIconAt(30).IsSet(2, 2));
}

// The scale is the number of longitude units as long as one latitude unit. A quarter turn of
// latitude is 10'001'750 units and a full turn of longitude is 2^32, so the equator gives 107.36,
// rounded to 107. Dividing by the cosine gives 151.8 at 45 degrees (152) and 214.7 at 60 (215).
// The sign of the latitude does not matter, and at the pole, where the cosine vanishes, the result
// is capped at the largest int32.
TEST(MapProjection, LongitudeScale) {
    const struct {
        std::int32_t latitude;
        std::int32_t scale;
    } cases[] = {
        {0, 107}, {5'000'875, 152}, {-5'000'875, 152}, {6'667'833, 215}, {10'001'750, INT32_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LongitudeScale(c.latitude), c.scale) << c.latitude;
    }
}

// Uses a bare state with no document or layout, so zoom, scale and edges can be small numbers.
// Truncation toward zero makes pixel 0 cover both sides of the edge, so a point slightly outside
// still projects to 0.
TEST(MapProjection, DividesByZoomThenScaleTowardZero) {
    MapViewState state;
    state.zoom = 4;
    state.longitudeScale = 3;
    state.leftEdge = 1000;
    state.topEdge = 500;
    const struct {
        std::int32_t lat;
        std::int32_t lon;
        MapPoint expected;
    } cases[] = {
        {500, 1000, {0, 0}},
        {499, 1023, {1, 0}},               // 23 / 4 = 5, 5 / 3 = 1 (23 / 12 would be 1 too)
        {497, 1011, {0, 0}},               // 11 / 4 = 2, 2 / 3 = 0; 3 / 4 = 0
        {503, 989, {0, 0}},                // -11 / 4 = -2, -2 / 3 = 0 (toward zero)
        {505, 976, {-2, -1}},              // -24 / 4 = -6, -6 / 3 = -2; -5 / 4 = -1
        {500, INT32_MIN, {178956887, 0}},  // longitudes wrap around a full turn
    };
    // In the last case the distance from the left edge wraps in 32 bits: -2147483648 - 1000
    // becomes 2147482648, then / 4 = 536870662 and / 3 = 178956887.
    for (const auto& c : cases) {
        EXPECT_EQ(ToScreen(state, c.lat, c.lon), c.expected) << c.lat << "," << c.lon;
    }
}

// The two rings have radii of 18520 and 37040 map units, divided by the zoom and truncated: at 64
// they are 289 and 578 pixels. A ring too large in pixels is left out, so zoom 2 keeps only the
// inner one, at 9260, and zoom 1 has none.
TEST_F(MapCoreTest, RangeRingsByZoom) {
    Open();
    const struct {
        std::int32_t zoom;
        std::vector<std::int32_t> radii;
    } cases[] = {
        {1, {}}, {2, {9260}}, {4, {4630, 9260}}, {64, {289, 578}}, {1024, {18, 36}},
    };
    for (const auto& c : cases) {
        // Writing the zoom directly leaves the edges as they were. The layout after it recomputes
        // them, which keeps the airport, the centre of the rings, at (400, 300).
        core_.State().zoom = c.zoom;
        core_.LayOut(800, 600);
        const RecordingCanvas canvas = Draw();
        ASSERT_EQ(canvas.ellipses.size(), c.radii.size()) << "zoom " << c.zoom;
        for (std::size_t i = 0; i < c.radii.size(); ++i) {
            const std::int32_t r = c.radii[i];
            EXPECT_EQ(canvas.ellipses[i], (MapRect{400 - r, 300 - r, 400 + r, 300 + r}));
            EXPECT_EQ(canvas.ellipsePens[i], MapPen::kBlack);
        }
        EXPECT_EQ(canvas.pen, MapPen::kDevice) << "the previous pen is put back";
    }
}

TEST_F(MapCoreTest, AirportIconAndHitEntryComeFirst) {
    Open();
    const RecordingCanvas canvas = Draw();
    ASSERT_FALSE(canvas.icons.empty());
    // Icons are placed by their top left corner, 4 pixels up and left of the point: (400, 300)
    // gives (396, 296). The hit entry stores the same corner.
    EXPECT_EQ(canvas.icons[0], (DrawnIcon{kIconAirport, 396, 296}));
    ASSERT_EQ(core_.HitList().size(), 1U);
    EXPECT_EQ(core_.HitList()[0], (HitEntry{396, 296, kAirportHitIndex}));
    // The flag marks a drawing in progress and must be clear again once DrawMap returns.
    EXPECT_FALSE(core_.State().AnyFlag(kDrawingPass));
}

TEST_F(MapCoreTest, StaticsByDensity) {
    // A static is shown when its mask shares a bit with the density in the low three view flags.
    // Density 3 therefore shows masks 1, 2 and 7 but not 4, and a static with mask 0 is not shown
    // at any density.
    const std::uint32_t masks[] = {1, 2, 4, 0, 7};
    for (std::size_t i = 0; i < std::size(masks); ++i) {
        const auto [lat, lon] = std::pair{kAirportLat, kAirportLon};
        t_.Add(testing::kStaticList,
               StaticBytes(lat, lon + static_cast<std::int32_t>(i) * 100000, masks[i], 0));
    }
    Open();
    const struct {
        std::uint32_t density;
        std::vector<std::int32_t> shown;  // indices of the statics drawn
    } cases[] = {
        {0, {}},
        {1, {0, 4}},
        {3, {0, 1, 4}},
        {7, {0, 1, 2, 4}},
    };
    for (const auto& c : cases) {
        // Replaces only the density bits and keeps the category flags. No new InitialUpdate is
        // needed, because the density is tested while drawing.
        core_.State().viewFlags = (kInitialViewFlags & ~kStaticsDensityMask) | c.density;
        const RecordingCanvas canvas = Draw();
        std::vector<std::int32_t> expectedHits{kAirportHitIndex};
        expectedHits.insert(expectedHits.end(), c.shown.begin(), c.shown.end());
        EXPECT_EQ(HitIndices(), expectedHits) << "density " << c.density;
        EXPECT_EQ(canvas.IconCount(kIconStaticBase), static_cast<int>(c.shown.size()));
    }
}

// Headings divide a full turn into 2^32 steps, and each of the eight icons covers 0x20000000 of
// them, centred on its direction. Adding half a sector and keeping the top three bits gives the
// index: 0x10000000 becomes 0x20000000, icon 1, while 0xF0000000 wraps to 0, icon 0 again.
TEST_F(MapCoreTest, StaticIconFollowsHeading) {
    const struct {
        std::uint32_t heading;
        int icon;
    } cases[] = {
        {0x00000000U, 0}, {0x0FFFFFFFU, 0}, {0x10000000U, 1}, {0x40000000U, 2},
        {0x80000000U, 4}, {0xE0000000U, 7}, {0xF0000000U, 0},
    };
    for (const auto& c : cases) {
        t_.Add(testing::kStaticList, StaticBytes(kAirportLat, kAirportLon, 1, c.heading));
    }
    Open();
    RecordingCanvas canvas = Draw();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Offset by one because the airport's icon is recorded first. The statics follow in the
        // order they were added.
        EXPECT_EQ(canvas.icons[i + 1].index, cases[i].icon) << std::hex << cases[i].heading;
        EXPECT_EQ(canvas.icons[i + 1].left, 396);
    }
    RecordingCanvas selected;
    // Object 4 has heading 0x80000000, so it uses direction 4, now counted from the base of the
    // selected set.
    core_.DrawTrafficObject(selected, 4, true);
    ASSERT_EQ(selected.icons.size(), 1U);
    EXPECT_EQ(selected.icons[0].index, kIconStaticSelectedBase + 4);
}

TEST_F(MapCoreTest, HiddenCategoryDrawsNothingAndCannotBeHit) {
    // The layout has to exist before the tracks do, since TrackThrough converts pixels through the
    // current edges. The second InitialUpdate below then collects the added objects; the edges
    // stay valid, so no new layout is needed.
    Open();
    t_.Add(testing::kApproachList, TrackThrough({{100, 100}, {150, 100}}));
    t_.Add(testing::kTakeoffList, TrackThrough({{100, 200}, {150, 200}}));
    t_.Add(testing::kGroundList, TrackThrough({{100, 300}, {150, 300}}));
    core_.InitialUpdate(96);
    const struct {
        std::uint32_t hidden;
        MapPen pen;
        int icon;
        std::int32_t index;
    } cases[] = {
        {kShowApproaches, MapPen::kApproach, kIconApproach, 0},
        {kShowTakeoffs, MapPen::kTakeoff, kIconTakeoff, 1},
        {kShowGround, MapPen::kGround, kIconGround, 2},
    };
    // Each round starts from the initial flags, so exactly one category is hidden at a time. The
    // hidden track must leave no icon, no line in its pen and no hit entry, while the indices of
    // the others stay as they were.
    for (const auto& c : cases) {
        core_.State().viewFlags = kInitialViewFlags & ~c.hidden;
        const RecordingCanvas canvas = Draw();
        EXPECT_EQ(canvas.IconCount(c.icon), 0);
        EXPECT_EQ(canvas.lines.size(), 2U);
        for (const auto& line : canvas.lines) {
            EXPECT_NE(line.pen, c.pen);
        }
        const std::vector<std::int32_t> hits = HitIndices();
        EXPECT_EQ(std::count(hits.begin(), hits.end(), c.index), 0);
        EXPECT_EQ(hits.size(), 5U) << "airport and two ends of each shown track";
    }
}

// The walk runs while a block's offset is below the data size less 32, so 32 bytes or fewer give
// it nothing to read. A single position block past that limit gives a start and an end icon on the
// same pixel, and no line.
TEST_F(MapCoreTest, TracksOf32BytesOrLessShowNothing) {
    Open();
    const std::int32_t lat = At(100, 100).first;
    const std::int32_t lon = At(100, 100).second;
    // A position block of `length` bytes, then `padding` bytes of nothing.
    const auto track = [&](std::int16_t length, std::size_t padding) {
        std::vector<std::uint8_t> data =
            TrackBytes().Raw(kPositionBlock, length, static_cast<std::size_t>(length)).Bytes();
        std::memcpy(data.data() + 8, &lat, 4);
        std::memcpy(data.data() + 16, &lon, 4);
        data.resize(data.size() + padding, 0);
        return data;
    };
    const struct {
        std::vector<std::uint8_t> data;
        bool drawn;
    } cases[] = {
        {{}, false},
        {track(28, 0), false},
        {track(28, 4), false},  // 32 bytes
        {track(32, 0), false},
        {track(28, 5), true},  // 33 bytes: the block at 0 lies before the
                               // limit 1
        {track(40, 0), true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        TestDocument doc{kAirportLat, kAirportLon};
        doc.Add(testing::kApproachList, cases[i].data);
        MapViewCore map(doc.doc);
        map.InitialUpdate(96);
        map.LayOut(800, 600);
        RecordingCanvas canvas;
        map.DrawMap(canvas);
        // A drawn track adds two icons and two hit entries, which with the airport makes 3. One
        // that is not drawn leaves the airport alone.
        EXPECT_EQ(canvas.IconCount(kIconApproach), cases[i].drawn ? 2 : 0) << "case " << i;
        EXPECT_EQ(map.HitList().size(), cases[i].drawn ? 3U : 1U) << "case " << i;
    }
}

// Coordinates from -32767 to 32767 are drawable; -32768 is already outside. A point outside ends
// the current line, and the next drawable point starts a new one, so no line joins the two sides
// of the gap.
TEST_F(MapCoreTest, TrackLeavingTheDrawableRangeIsTwoLines) {
    Open();
    const struct {
        std::vector<MapPoint> pixels;
        std::vector<std::vector<MapPoint>> lines;
        int endIcons;  // square icons drawn: start and, when drawable, end
    } cases[] = {
        {{{100, 100}, {200, 100}, {300, 100}, {40000, 100}, {300, 200}, {400, 200}},
         {{{100, 100}, {200, 100}, {300, 100}}, {{300, 200}, {400, 200}}},
         2},
        {{{100, 100}, {200, 100}, {100, -40000}},  // the last point is out of range
         {{{100, 100}, {200, 100}}},
         1},
        {{{100, 100}, {32767, 100}, {-32768, 100}, {-32767, 100}},
         {{{100, 100}, {32767, 100}}},
         2},  // -32767 is drawable but alone: a move, no line
    };
    for (const auto& c : cases) {
        TestDocument doc{kAirportLat, kAirportLon};
        TrackBytes bytes;
        for (std::size_t i = 0; i < c.pixels.size(); ++i) {
            // Converts through the fixture's layout, which is valid for the separate map below
            // because both have the same airport, resolution and window size.
            const auto [lat, lon] = At(c.pixels[i].x, c.pixels[i].y);
            i == 0 ? bytes.Position(lat, lon) : bytes.Sample(lat, lon);
        }
        doc.Add(testing::kApproachList, bytes.End().Bytes());
        MapViewCore map(doc.doc);
        map.InitialUpdate(96);
        map.LayOut(800, 600);
        RecordingCanvas canvas;
        map.DrawMap(canvas);
        ASSERT_EQ(canvas.lines.size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(canvas.lines[i].points, c.lines[i]);
            EXPECT_EQ(canvas.lines[i].pen, MapPen::kApproach);
        }
        EXPECT_EQ(canvas.IconCount(kIconApproach), c.endIcons);
        // Only a drawable end gets an icon and a hit entry, so the track whose last point is at y
        // = -40000 can be hit only at its start.
        EXPECT_EQ(map.HitList().size(), 1U + static_cast<std::size_t>(c.endIcons));
    }
}

TEST_F(MapCoreTest, TrackPointsProjectLikeToScreen) {
    // Points on both sides of the edges, at every zoom: the walk's own
    // division must round toward zero as ToScreen does.
    const std::int32_t offsets[] = {-4001, -65, -64, -63, -1, 0, 1, 63, 64, 65, 3999};
    for (std::int32_t zoom = 1; zoom <= 1024; zoom *= 2) {
        TestDocument doc{kAirportLat, kAirportLon};
        TrackBytes bytes;
        bytes.Position(kAirportLat, kAirportLon);
        // The factors keep the points drawable even at zoom 1: -4001 * 7 is 28007 pixels down, and
        // 4001 * 1013 / 152 is 26664 pixels across. A point out of range would split the line and
        // fail the count below.
        for (std::int32_t d : offsets) {
            bytes.Sample(kAirportLat + d * 7, kAirportLon - d * 1013);
        }
        doc.Add(testing::kGroundList, bytes.End().Bytes());
        MapViewCore map(doc.doc);
        map.InitialUpdate(96);
        map.State().zoom = zoom;
        // A window of 3 by 3 pixels puts the edges right beside the airport, so the offsets fall
        // on both sides of them, where rounding down and rounding toward zero differ.
        map.LayOut(3, 3);
        RecordingCanvas canvas;
        map.DrawMap(canvas);
        std::vector<MapPoint> expected{map.ToScreen(kAirportLat, kAirportLon)};
        for (std::int32_t d : offsets) {
            // At high zoom neighbouring offsets fall on the same pixel. They stay in the expected
            // list, so the line must keep repeated points as well.
            expected.push_back(map.ToScreen(kAirportLat + d * 7, kAirportLon - d * 1013));
        }
        ASSERT_EQ(canvas.lines.size(), 1U) << "zoom " << zoom;
        EXPECT_EQ(canvas.lines[0].points, expected) << "zoom " << zoom;
    }
}

// A header is accepted only as the first block and is stepped over by its length. A marker has no
// position of its own: it is drawn at the last point reached, so the first lands on the start and
// the second on the sample. The unknown block between them is skipped without ending the walk.
TEST_F(MapCoreTest, MarkersAndFirstHeaderBlock) {
    Open();
    const auto [lat0, lon0] = At(100, 100);
    const auto [lat1, lon1] = At(200, 100);
    TrafficObject* track = t_.Add(testing::kTakeoffList, TrackBytes()
                                                             .Header(24)
                                                             .Position(lat0, lon0)
                                                             .Marker()
                                                             .Sample(lat1, lon1)
                                                             .Header(12)  // a later one is unknown
                                                             .Marker()
                                                             .End()
                                                             .Bytes());
    (void)track;
    core_.InitialUpdate(96);
    const RecordingCanvas canvas = Draw();
    EXPECT_EQ(canvas.icons, (std::vector<DrawnIcon>{{kIconAirport, 396, 296},
                                                    {kIconTakeoff, 96, 96},
                                                    {kIconTakeoff + 1, 96, 96},
                                                    {kIconTakeoff + 1, 196, 96},
                                                    {kIconTakeoff, 196, 96}}));
    ASSERT_EQ(canvas.lines.size(), 1U);
    EXPECT_EQ(canvas.lines[0].points, (std::vector<MapPoint>{{100, 100}, {200, 100}}));
}

// The duration is summed as a side effect of drawing the track. Zero means not yet known; a value
// already set, such as 5, is not replaced.
TEST_F(MapCoreTest, CachedDurationIsFilledOnFirstDraw) {
    Open();
    const auto [lat, lon] = At(100, 100);
    TrafficObject* track = t_.Add(testing::kGroundList, TrackBytes()
                                                            .Position(lat, lon)
                                                            .Sample(lat, lon, 100)
                                                            .Wait(3)
                                                            .Sample(lat, lon, 200, 0)  // a speed
                                                            .End()
                                                            .Bytes());
    TrafficObject* known = t_.Add(
        testing::kGroundList, TrackBytes().Position(lat, lon).Sample(lat, lon, 100).End().Bytes());
    known->SetDuration(5);
    core_.InitialUpdate(96);

    core_.ExecuteCommand(ID_VIEW_GROUND);  // hidden: not walked
    Draw();
    EXPECT_EQ(track->Duration(), 0);
    // The same command switches the category back on, and the next drawing walks the track and
    // stores 100 + 384 + 200 = 684; each unit of the wait counts 128.
    core_.ExecuteCommand(ID_VIEW_GROUND);
    Draw();
    EXPECT_EQ(track->Duration(), 100 + 3 * 128 + 200);
    EXPECT_EQ(known->Duration(), 5);
}

// A block whose length is zero, negative, beyond the data or too small for its fields ends the
// walk, and what came before it is kept. Without this a zero length would never advance. In Raw
// the first number after the type is the length the block claims, and the last is the number of
// bytes it takes up.
TEST_F(MapCoreTest, WalkStopsOnBadLengths) {
    Open();
    const auto [lat0, lon0] = At(100, 100);
    const auto [lat1, lon1] = At(200, 100);
    const auto [lat2, lon2] = At(300, 100);
    std::vector<std::uint8_t> headerPastEnd =
        TrackBytes().Header(8).Position(lat0, lon0).End().Bytes();
    const std::uint32_t claimed = 5000;
    // Overwrites the header's length field, at byte 4, so that it points far beyond the data. With
    // no first block to reach, the track draws nothing.
    std::memcpy(headerPastEnd.data() + 4, &claimed, 4);
    const struct {
        const char* name;
        std::vector<std::uint8_t> data;
        std::size_t points;  // in the one line drawn (0: no line)
    } cases[] = {
        {"zero length",
         TrackBytes()
             .Position(lat0, lon0)
             .Sample(lat1, lon1)
             .Raw(0x999, 0, 4)
             .Sample(lat2, lon2)
             .End()
             .Bytes(),
         2},
        {"negative length",
         TrackBytes()
             .Position(lat0, lon0)
             .Sample(lat1, lon1)
             .Raw(0x999, -8, 8)
             .Sample(lat2, lon2)
             .End()
             .Bytes(),
         2},
        {"past the end of the data",
         TrackBytes().Position(lat0, lon0).Sample(lat1, lon1).Raw(0x999, 400, 8).End().Bytes(), 2},
        {"sample shorter than its fields",
         TrackBytes()
             .Position(lat0, lon0)
             .Sample(lat1, lon1)
             .Raw(kSampleBlock, 20, 20)
             .Sample(lat2, lon2)
             .End()
             .Bytes(),
         2},
        {"header length 0", TrackBytes().Header(0).Position(lat0, lon0).End().Bytes(), 0},
        {"header past the end", headerPastEnd, 0},
    };
    for (const auto& c : cases) {
        TestDocument doc{kAirportLat, kAirportLon};
        TrafficObject* track = doc.Add(testing::kApproachList, c.data);
        MapViewCore map(doc.doc);
        map.InitialUpdate(96);
        map.LayOut(800, 600);
        RecordingCanvas canvas;
        map.DrawMap(canvas);
        if (c.points == 0) {
            EXPECT_TRUE(canvas.lines.empty()) << c.name;
            EXPECT_EQ(canvas.IconCount(kIconApproach), 0) << c.name;
        } else {
            ASSERT_EQ(canvas.lines.size(), 1U) << c.name;
            // Two points show that the walk stopped in time: the sample at (300, 100) after the
            // bad block would have made a third.
            EXPECT_EQ(canvas.lines[0].points.size(), c.points) << c.name;
            // The end icon belongs to the last good sample at (200, 100), drawn 4 pixels up and
            // left of it.
            EXPECT_EQ(canvas.icons.back(), (DrawnIcon{kIconApproach, 196, 96})) << c.name;
            EXPECT_EQ(track->Duration(), 32768) << c.name << ": only the samples before it";
        }
    }
}

// Selecting a track sets the from, to and start points to its position block. The return value is
// false here because the object was already visible and no view flag had to change.
TEST_F(MapCoreTest, SelectedTrackIsBlackFromFromToTo) {
    Open();
    t_.Add(testing::kStaticList, StaticBytes(kAirportLat, kAirportLon, 1, 0));
    TrafficObject* track =
        t_.Add(testing::kApproachList,
               TrackThrough({{100, 100}, {200, 100}, {300, 100}, {400, 100}, {500, 100}}));
    core_.InitialUpdate(96);
    ASSERT_FALSE(core_.OnSelectHint(HintObject{track}, nullptr));
    EXPECT_EQ(core_.State().selectionIndex, 0);  // list 0 comes before the statics' list 2
    const std::uint8_t* data = track->Data().data();
    EXPECT_EQ(core_.State().fromPoint.block, data);
    EXPECT_EQ(core_.State().toPoint.block, data);
    EXPECT_EQ(core_.State().startPoint.block, data);
    EXPECT_EQ(core_.State().viewFlags & kSegmentMoveFlags, kFromCanAdvance | kToCanAdvance);

    // The position block takes 40 bytes and each sample 48, so the first sample starts at 40 and
    // the third at 40 + 2 * 48. The points refer to blocks inside the track's own data.
    core_.State().fromPoint.block = data + 40;     // first sample (200, 100)
    core_.State().toPoint.block = data + 40 + 96;  // third sample (400, 100)
    const RecordingCanvas canvas = Draw();
    // The pen changes at the from and to points, which splits the track into three lines. Each
    // shared point ends one line and starts the next, so the track has no gap where the colour
    // changes.
    ASSERT_EQ(canvas.lines.size(), 3U);
    EXPECT_EQ(canvas.lines[0].pen, MapPen::kApproachSelected);
    EXPECT_EQ(canvas.lines[0].points, (std::vector<MapPoint>{{100, 100}, {200, 100}}));
    EXPECT_EQ(canvas.lines[1].pen, MapPen::kBlack);
    EXPECT_EQ(canvas.lines[1].points, (std::vector<MapPoint>{{200, 100}, {300, 100}, {400, 100}}));
    EXPECT_EQ(canvas.lines[2].pen, MapPen::kApproachSelected);
    EXPECT_EQ(canvas.lines[2].points, (std::vector<MapPoint>{{400, 100}, {500, 100}}));
    EXPECT_EQ(canvas.IconCount(kIconFromMarker), 1);
    EXPECT_EQ(canvas.IconCount(kIconToMarker), 1);
    EXPECT_EQ(canvas.IconCount(kIconApproachSelected), 2);
    EXPECT_EQ(canvas.pen, MapPen::kDevice);
    // The selected object is drawn last, on top.
    EXPECT_EQ(HitIndices(), (std::vector<std::int32_t>{-1, 1, 0, 0}));
}

// A hint for a hidden object switches on what is needed to show it and returns true. The objects
// are added before Open, so its InitialUpdate already collects them.
TEST_F(MapCoreTest, SelectionHintShowsHiddenObjects) {
    TrafficObject* takeoff =
        t_.Add(testing::kTakeoffList, TrackBytes().Header(16).Position(1, 2, 300).End().Bytes());
    TrafficObject* dense = t_.Add(testing::kStaticList, StaticBytes(1, 2, 4, 0));
    TrafficObject* noPosition =
        t_.Add(testing::kGroundList, TrackBytes().Sample(1, 2).Position(1, 2).End().Bytes());
    Open();
    core_.State().viewFlags = kShowApproaches;  // takeoffs, ground and statics hidden

    EXPECT_TRUE(core_.OnSelectHint(HintObject{takeoff}, nullptr));
    EXPECT_TRUE(core_.State().AnyFlag(kShowTakeoffs));
    // The segment starts at the position block, 16 bytes in, after the header, and takes its
    // altitude from there.
    EXPECT_EQ(core_.State().fromPoint.block, takeoff->Data().data() + 16);
    EXPECT_DOUBLE_EQ(core_.State().fromPoint.altitude, 300.0);

    EXPECT_TRUE(core_.OnSelectHint(HintObject{dense}, nullptr));
    // Mask 4 shares no bit with the sparse or normal densities, so only the full density of 7
    // shows this static. Being no track, it also clears the segment left by the takeoff.
    EXPECT_EQ(core_.State().viewFlags & kStaticsDensityMask, 7U);
    EXPECT_EQ(core_.State().fromPoint.block, nullptr);

    // A track not starting with a position block is selected without a segment.
    EXPECT_FALSE(core_.OnSelectHint(HintObject{noPosition}, nullptr));
    EXPECT_EQ(core_.State().selectionIndex, 2);
    EXPECT_EQ(core_.State().fromPoint.block, nullptr);
    EXPECT_EQ(core_.State().viewFlags & kSegmentMoveFlags, 0U);

    // The airport is not in the object list, so choosing it clears the selection.
    EXPECT_FALSE(core_.OnSelectHint(HintObject{AirportNode{}}, nullptr));
    EXPECT_EQ(core_.State().selectionIndex, kNoSelection);
}

// Objects are matched by address, so a pointer that is not in the list changes nothing. Removing
// an object before the selected one moves the selection index from 2 to 1, which still names the
// same object; removing the selected object clears the selection.
TEST_F(MapCoreTest, RemovalHintKeepsTheSelectedObject) {
    TrafficObject* objects[3];
    for (auto& o : objects) {
        o = t_.Add(testing::kStaticList, StaticBytes(1, 2, 1, 0));
    }
    Open();
    core_.OnSelectHint(HintObject{objects[2]}, nullptr);
    EXPECT_FALSE(core_.OnRemoveHint(&t_));  // not in the list
    EXPECT_TRUE(core_.OnRemoveHint(objects[0]));
    EXPECT_EQ(core_.State().selectionIndex, 1);
    EXPECT_EQ(core_.Objects(), (std::vector<TrafficObject*>{objects[1], objects[2]}));
    EXPECT_TRUE(core_.OnRemoveHint(objects[2]));
    EXPECT_EQ(core_.State().selectionIndex, kNoSelection);
}

// Scroll positions are offsets of the view's left or top edge from the airport, in latitude units.
// The page is the window at the current zoom, 800 * 64 = 51200, and the range reaches half the
// window at zoom 1024 each way, 400 * 1024 = 409600. A centred view starts half a page before the
// airport, at -25600.
TEST_F(MapCoreTest, LayoutSetsEdgesAndScrollBars) {
    Open();
    const MapViewState& s = core_.State();
    EXPECT_EQ(s.longitudeScale, 152);
    EXPECT_EQ(s.leftEdge, kAirportLon - 400 * 152 * 64);
    EXPECT_EQ(s.topEdge, kAirportLat + 300 * 64);
    EXPECT_EQ(s.horizontal, (ScrollAxis{-409600, 409600, 51200, -25600}));
    EXPECT_EQ(s.vertical, (ScrollAxis{-307200, 307200, 38400, -19200}));
    EXPECT_EQ(core_.ToScreen(kAirportLat, kAirportLon), (MapPoint{400, 300}));
}

// A line is a tenth of a page and a page is the window. Targets are held between the minimum and
// the maximum less one page, so a thumb at 1 << 30 stops at 307200 - 38400 = 268800. Scroll
// returns true only if the position changed.
TEST_F(MapCoreTest, ScrollRequests) {
    const struct {
        MapAxis axis;
        ScrollRequest request;
        std::int32_t thumb;
        bool moved;
        std::int32_t position;
    } cases[] = {
        {MapAxis::kHorizontal, ScrollRequest::kLineForward, 0, true, -25600 + 5120},
        {MapAxis::kHorizontal, ScrollRequest::kLineBack, 0, true, -25600 - 5120},
        {MapAxis::kHorizontal, ScrollRequest::kPageForward, 0, true, -25600 + 51200},
        {MapAxis::kVertical, ScrollRequest::kPageBack, 0, true, -19200 - 38400},
        {MapAxis::kVertical, ScrollRequest::kThumbReleased, 1000, true, 1000},
        {MapAxis::kVertical, ScrollRequest::kThumbReleased, 1 << 30, true, 307200 - 38400},
        {MapAxis::kHorizontal, ScrollRequest::kThumbReleased, -1 << 30, true, -409600},
        {MapAxis::kHorizontal, ScrollRequest::kThumbReleased, -25600, false, -25600},
        {MapAxis::kHorizontal, ScrollRequest::kIgnored, 5000, false, -25600},
    };
    for (const auto& c : cases) {
        TestDocument doc{kAirportLat, kAirportLon};
        MapViewCore map(doc.doc);
        map.InitialUpdate(96);
        map.LayOut(800, 600);
        const MapViewState before = map.State();
        EXPECT_EQ(map.Scroll(c.axis, c.request, c.thumb), c.moved);
        const MapViewState& s = map.State();
        if (c.axis == MapAxis::kHorizontal) {
            const std::int32_t delta = c.position - before.horizontal.position;
            EXPECT_EQ(s.horizontal.position, c.position);
            // Horizontal positions are in latitude units, so the longitudes move by the scale as
            // well: a line of 5120 shifts them by 778240. Centre and edge must move together to
            // stay half a window apart.
            EXPECT_EQ(s.centreLongitude, before.centreLongitude + delta * 152);
            EXPECT_EQ(s.leftEdge, before.leftEdge + delta * 152);
        } else {
            const std::int32_t delta = c.position - before.vertical.position;
            EXPECT_EQ(s.vertical.position, c.position);
            // The vertical bar grows downwards while latitude grows upwards, so the change is
            // subtracted.
            EXPECT_EQ(s.centreLatitude, before.centreLatitude - delta);
            EXPECT_EQ(s.topEdge, before.topEdge - delta);
        }
    }
}

// A tenth of the page is rounded down to whole pixels, unless it is less than one pixel: 25664 /
// 10 = 2566, which is 40 pixels of 64, or 2560, but 716 stays as it is at 1024 per pixel. The page
// of -1 is read as 4294967295.
TEST(MapScroll, LineStepsAreWholePixels) {
    const struct {
        std::int32_t page;
        std::int32_t pixel;
        std::int32_t line;
    } cases[] = {
        {64 * 400, 64, 2560},   // a tenth of 400 pixels
        {64 * 401, 64, 2560},   // 40.1 pixels: 40
        {64 * 401, 1, 2566},    // zoom 1: every unit is a pixel
        {1024 * 7, 1024, 716},  // a tenth of a 7-pixel page is less than a pixel
        {-1, 64, 429496704},    // the page as unsigned, as the bar gives it
    };
    for (const auto& c : cases) {
        // The widest possible limits and a position of 0 make the returned target equal to the
        // step itself.
        const ScrollAxis axis{INT32_MIN, INT32_MAX, c.page, 0};
        EXPECT_EQ(ScrollTarget(axis, ScrollRequest::kLineForward, 0, c.pixel), c.line) << c.page;
        EXPECT_EQ(ScrollTarget(axis, ScrollRequest::kLineBack, 0, c.pixel), -c.line) << c.page;
    }
}

TEST_F(MapCoreTest, ResizePullsTheCentreBackIntoRange) {
    Open(800, 600);
    core_.Scroll(MapAxis::kHorizontal, ScrollRequest::kThumbReleased, 1 << 30);
    core_.Scroll(MapAxis::kVertical, ScrollRequest::kThumbReleased, -(1 << 30));
    EXPECT_EQ(core_.State().horizontal.position, 409600 - 51200);
    EXPECT_EQ(core_.State().vertical.position, -307200);

    // The smaller window shrinks the range to 100 * 1024 = 102400 and the page to 200 * 64 =
    // 12800. The old position of 358400 lies beyond the new limit of 89600 and is pulled back to
    // it.
    core_.LayOut(200, 100);
    const MapViewState& s = core_.State();
    EXPECT_EQ(s.horizontal.position, 102400 - 12800);
    EXPECT_EQ(s.vertical.position, -51200);
    EXPECT_EQ(s.leftEdge, kAirportLon + (102400 - 12800) * 152);
    // The centre is recomputed from the corrected edge, half a window of 100 pixels away.
    // Otherwise the next layout would start from a centre outside the range.
    EXPECT_EQ(s.centreLongitude, s.leftEdge + 100 * 64 * 152);
    EXPECT_EQ(s.topEdge, kAirportLat + 51200);
    EXPECT_EQ(s.centreLatitude, s.topEdge - 50 * 64);
}

// Each zoom command halves or doubles the zoom between 1 and 1024. At either limit the command is
// disabled, and executing it returns false and changes nothing.
TEST_F(MapCoreTest, ZoomAndCentreCommands) {
    Open();
    core_.Scroll(MapAxis::kHorizontal, ScrollRequest::kPageForward);
    for (std::int32_t zoom = 32; zoom >= 1; zoom /= 2) {
        EXPECT_TRUE(core_.ExecuteCommand(ID_VIEW_ZOOM_IN));
        EXPECT_EQ(core_.State().zoom, zoom);
    }
    EXPECT_FALSE(core_.IsCommandEnabled(ID_VIEW_ZOOM_IN));
    EXPECT_FALSE(core_.ExecuteCommand(ID_VIEW_ZOOM_IN));
    EXPECT_EQ(core_.State().zoom, 1);
    while (core_.IsCommandEnabled(ID_VIEW_ZOOM_OUT)) {
        EXPECT_TRUE(core_.ExecuteCommand(ID_VIEW_ZOOM_OUT));
    }
    EXPECT_EQ(core_.State().zoom, 1024);
    EXPECT_FALSE(core_.ExecuteCommand(ID_VIEW_ZOOM_OUT));
    // At 1024 the whole range is visible: the view sits at the range's start.
    EXPECT_TRUE(core_.State().horizontal.AllVisible());
    EXPECT_EQ(core_.State().horizontal.position, -409600);

    EXPECT_TRUE(core_.ExecuteCommand(ID_VIEW_CENTER_AIRPORT));
    // Bypasses the zoom command, so the edges still belong to 1024. The centre command that
    // follows must lay the view out again for the airport to project to (400, 300).
    core_.State().zoom = 64;
    EXPECT_TRUE(core_.ExecuteCommand(ID_VIEW_CENTER_AIRPORT));
    EXPECT_EQ(core_.State().centreLongitude, kAirportLon);
    EXPECT_EQ(core_.State().centreLatitude, kAirportLat);
    EXPECT_EQ(core_.ToScreen(kAirportLat, kAirportLon), (MapPoint{400, 300}));
}

// The low three flags are the density, and 0x08, 0x10 and 0x20 show approaches, takeoffs and
// ground. The statics command turns a density other than zero into 0, and 0 into 7. The density
// commands replace the bits instead of adding to them: normal turns 4 into 3, not 7.
TEST_F(MapCoreTest, CategoryAndDensityCommands) {
    Open();
    const int checks[] = {ID_VIEW_STATICS, ID_VIEW_STATICS_OFF, ID_VIEW_STATICS_SPARSE,
                          ID_VIEW_STATICS_NORMAL, ID_VIEW_STATICS_DENSE};
    const struct {
        std::uint32_t before;
        int command;
        std::uint32_t after;
        std::vector<bool> checked;  // in the order of `checks`
    } cases[] = {
        {0x3F, ID_VIEW_STATICS, 0x38, {false, true, false, false, false}},
        {0x38, ID_VIEW_STATICS, 0x3F, {true, false, false, false, true}},
        {0x3A, ID_VIEW_STATICS, 0x38, {false, true, false, false, false}},
        {0x3F, ID_VIEW_STATICS_OFF, 0x38, {false, true, false, false, false}},
        {0x3F, ID_VIEW_STATICS_SPARSE, 0x39, {true, false, true, false, false}},
        {0x38, ID_VIEW_STATICS_NORMAL, 0x3B, {true, false, false, true, false}},
        {0x3C, ID_VIEW_STATICS_NORMAL, 0x3B, {true, false, false, true, false}},
        {0x38, ID_VIEW_STATICS_DENSE, 0x3F, {true, false, false, false, true}},
        {0x3F, ID_VIEW_APPROACHES, 0x37, {true, false, false, false, true}},
        {0x3F, ID_VIEW_TAKEOFFS, 0x2F, {true, false, false, false, true}},
        {0x1F, ID_VIEW_GROUND, 0x3F, {true, false, false, false, true}},
    };
    for (const auto& c : cases) {
        core_.State().viewFlags = c.before;
        EXPECT_TRUE(core_.ExecuteCommand(c.command));
        EXPECT_EQ(core_.State().viewFlags, c.after) << c.command << " from " << c.before;
        for (std::size_t i = 0; i < std::size(checks); ++i) {
            // The statics check is set for a density other than zero, while the four density
            // checks each stand for one exact value: 0, 1, 3 or 7.
            EXPECT_EQ(core_.IsCommandChecked(checks[i]), c.checked[i])
                << c.command << " from " << c.before << ", check " << checks[i];
        }
    }
    core_.State().viewFlags = 0x28;
    EXPECT_TRUE(core_.IsCommandChecked(ID_VIEW_APPROACHES));
    EXPECT_FALSE(core_.IsCommandChecked(ID_VIEW_TAKEOFFS));
    EXPECT_TRUE(core_.IsCommandChecked(ID_VIEW_GROUND));
    EXPECT_FALSE(core_.HandlesCommand(32772));
}

TEST(MapPrintLayout, PageBoxesAndRatio) {
    const PrintPage page{4800, 6600, 600, 600};
    const struct {
        std::int32_t screen;
        double scale;
        MapRect logical;
    } cases[] = {
        {96, 6.25, {48, 80, 720, 1008}},
        {0, 3.0, {100, 166, 1500, 2100}},
        {144, 600.0 * 3600 / 144 / 3600, {72, 120, 1080, 1512}},
    };
    for (const auto& c : cases) {
        const PrintLayout layout = ComputePrintLayout(page, 50, c.screen);
        EXPECT_EQ(layout.captionBox, (MapRect{300, 300, 4500, 450}));
        EXPECT_EQ(layout.captionAt, (MapPoint{350, 350}));
        EXPECT_EQ(layout.mapBox, (MapRect{300, 500, 4500, 6300}));
        EXPECT_DOUBLE_EQ(layout.scaleX, c.scale) << c.screen;
        EXPECT_DOUBLE_EQ(layout.scaleY, c.scale) << c.screen;
        EXPECT_EQ(layout.mapBoxLogical, c.logical) << c.screen;
    }
}

TEST_F(MapCoreTest, PrintedMapIsCentredInTheMapBoxAndKeepsTheScreen) {
    // A resolution of 0 selects the print scale of 3.0, so the logical map box is (100, 166) to
    // (1500, 2100).
    core_.InitialUpdate(0);
    core_.LayOut(800, 600);
    Draw();
    // Copied after a drawing, so it holds the screen's hit list as well as its edges. Printing
    // uses edges of its own and must put these back, or later clicks would be matched against
    // positions on paper.
    const MapViewState before = core_.State();
    RecordingCanvas canvas;
    canvas.textHeight = 50;
    core_.PrintMap(canvas, {4800, 6600, 600, 600});
    ASSERT_EQ(canvas.rectangles.size(), 2U);
    ASSERT_EQ(canvas.texts.size(), 1U);
    EXPECT_EQ(canvas.texts[0].text, "TEST - Test Field");
    EXPECT_DOUBLE_EQ(canvas.scaleX, 3.0);
    EXPECT_EQ(canvas.clip, (MapRect{100, 166, 1500, 2100}));
    // The airport goes to the middle of the logical box: (100 + 1500) / 2 = 800 and (166 + 2100) /
    // 2 = 1133, less 4 for the icon's corner.
    EXPECT_EQ(canvas.icons[0], (DrawnIcon{kIconAirport, 800 - 4, 1133 - 4}));
    EXPECT_EQ(core_.State().leftEdge, before.leftEdge);
    EXPECT_EQ(core_.State().topEdge, before.topEdge);
    EXPECT_EQ(core_.HitList(), before.hitList);
}

TEST_F(MapCoreTest, CaptionReadsTheNameAsTheSystemsSingleByteText) {
    // 0xE9 and 0x80 are e-acute and the euro sign in the system's code page.
    std::memcpy(t_.doc.Header().name, "Caf\xE9 \x80", 7);
    t_.doc.SetIcaoId("\xC3\x89PHA");  // a UTF-8 file name
    EXPECT_EQ(core_.Caption(), "\xC3\x89PHA - Caf\xC3\xA9 \xE2\x82\xAC");
    // 0xC9 followed by a plain letter is not valid UTF-8, so the name is read as single bytes
    // instead, where 0xC9 is E-acute. Both spellings therefore give the same caption, in UTF-8.
    t_.doc.SetIcaoId("\xC9PHA");  // a file name in single bytes
    EXPECT_EQ(core_.Caption(), "\xC3\x89PHA - Caf\xC3\xA9 \xE2\x82\xAC");
}

}  // namespace
}  // namespace aerolane::tracksmith
