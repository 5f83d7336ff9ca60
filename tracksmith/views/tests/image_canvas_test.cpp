// The image canvas against the plain QPainter canvas: the same pictures of
// whole maps (within a thousandth of the pixels), the same icons, and the
// QPainter path wherever pixels cannot be written directly.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "samples/generator/airport_generator.h"
#include "tracksmith/document/airport_file.h"
#include "tracksmith/document/track_walk.h"
#include "tracksmith/views/image_canvas.h"
#include "tracksmith/views/map_icons.h"
#include "tracksmith/views/map_render.h"
#include "tracksmith/views/map_view_core.h"
#include "tracksmith/views/painter_canvas.h"

namespace aerolane::tracksmith {
namespace {

// The background of every test picture, with full alpha as QImage::pixel returns it for opaque
// formats. Whatever differs from it counts as drawn, so drawing in white would go unnoticed.
constexpr QRgb kWhite = 0xFFFFFFFFU;

QImage WhiteImage(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(Qt::white);
    return image;
}

// Takes the image by value: painting detaches the copy, so a caller can hand the same blank image
// to both canvases. The painter is ended before the return because the image must not be handed on
// while a painter is still active on it.
template <typename Draw>
QImage WithPainterCanvas(QImage image, Draw&& draw) {
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    draw(static_cast<MapCanvas&>(canvas));
    painter.end();
    return image;
}

// Counterpart of WithPainterCanvas for the canvas under test. The inner scope destroys the canvas
// before the image is returned. wrotePixels is filled after the drawing, not before, because a
// drawing can itself move the canvas off direct pixel writing, as SetScale does in a later test.
template <typename Draw>
QImage WithImageCanvas(QImage image, Draw&& draw, bool* wrotePixels = nullptr) {
    {
        ImageCanvas canvas(image);
        draw(static_cast<MapCanvas&>(canvas));
        if (wrotePixels != nullptr) {
            *wrotePixels = canvas.WritesPixels();
        }
    }
    return image;
}

using PixelSet = std::set<std::pair<int, int>>;

// Collects the coordinates of all pixels that are not background. The set is ordered by x and then
// y, which gives std::includes the sorted ranges it needs.
PixelSet Painted(const QImage& image) {
    PixelSet pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kWhite) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

// Counts the positions whose colours differ. Both images are brought to RGB32 first, so that rows
// can be read as QRgb whatever the format was. The loops run over the size of the first image, so
// both must have the same size.
int DifferingPixels(const QImage& a, const QImage& b) {
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            count += p[x] != q[x] ? 1 : 0;
        }
    }
    return count;
}

// Gives the previous pen back after the line, so that a drawing made of several calls does not
// pass its pen on to the next one.
void DrawLine(MapCanvas& canvas, MapPen pen, const std::vector<MapPoint>& points) {
    const MapPen previous = canvas.SelectPen(pen);
    canvas.DrawPolyline(points);
    canvas.SelectPen(previous);
}

// Each step here moves by at most one pixel on either axis, so the points themselves are the whole
// line and nothing has to be filled in between. Expected pixels are a set, so repeats collapse:
// the six points of the turn back give just (5,5), (6,6) and (5,6).
TEST(ImageCanvas, StepsOfOnePixelCoverExactlyTheirPoints) {
    const struct {
        const char* name;
        std::vector<MapPoint> points;
    } cases[] = {
        {"east", {{5, 5}, {6, 5}, {7, 5}}},
        {"west", {{7, 5}, {6, 5}, {5, 5}}},
        {"north", {{5, 7}, {5, 6}, {5, 5}}},
        {"south", {{5, 5}, {5, 6}, {5, 7}}},
        {"north-east", {{5, 7}, {6, 6}, {7, 5}}},
        {"south-west", {{7, 5}, {6, 6}, {5, 7}}},
        {"north-west", {{7, 7}, {6, 6}, {5, 5}}},
        {"south-east", {{5, 5}, {6, 6}, {7, 7}}},
        {"repeats and a turn back", {{5, 5}, {5, 5}, {6, 6}, {6, 6}, {5, 6}, {5, 5}}},
        {"a curve", {{2, 8}, {3, 7}, {4, 7}, {5, 6}, {6, 6}, {7, 6}, {8, 5}, {8, 4}}},
    };
    for (const auto& c : cases) {
        const auto draw = [&](MapCanvas& canvas) { DrawLine(canvas, MapPen::kGround, c.points); };
        bool wrote = false;
        const PixelSet mine = Painted(WithImageCanvas(WhiteImage(12, 12), draw, &wrote));
        EXPECT_TRUE(wrote) << c.name;
        PixelSet expected;
        for (const MapPoint& p : c.points) {
            expected.insert({p.x, p.y});
        }
        EXPECT_EQ(mine, expected) << c.name;
        // QPainter leaves out the first or last pixel of some lines,
        // depending on their direction; nothing else.
        const PixelSet painter = Painted(WithPainterCanvas(WhiteImage(12, 12), draw));
        EXPECT_TRUE(std::includes(mine.begin(), mine.end(), painter.begin(), painter.end()))
            << c.name;
        // The sizes are unsigned: if the painter had drawn more pixels than the image canvas, the
        // difference would wrap to a huge number and fail here too.
        EXPECT_LE(mine.size() - painter.size(), 2U) << c.name;
    }
}

// A repeated point counts as a pixel only in a line that moves somewhere. With one, two or three
// equal points both canvases must leave the image blank, so a lone point must not become a dot.
TEST(ImageCanvas, LinesThatNeverLeaveTheirPixelShowNothing) {
    for (const std::vector<MapPoint>& points :
         {std::vector<MapPoint>{{3, 3}}, {{3, 3}, {3, 3}}, {{3, 3}, {3, 3}, {3, 3}}}) {
        const auto draw = [&](MapCanvas& canvas) { DrawLine(canvas, MapPen::kApproach, points); };
        EXPECT_TRUE(Painted(WithImageCanvas(WhiteImage(8, 8), draw)).empty()) << points.size();
        EXPECT_TRUE(Painted(WithPainterCanvas(WhiteImage(8, 8), draw)).empty()) << points.size();
    }
}

// Mixes long and one-pixel steps, inside and across the edges of a 16 x 16 image. Lines without
// visible one-pixel steps must match the painter exactly; the others may differ in at most two
// pixels.
TEST(ImageCanvas, LongerStepsAndClippedPointsAreThePaintersOwn) {
    const struct {
        const char* name;
        std::vector<MapPoint> points;
        std::size_t mayDiffer;  // end pixels of one-pixel steps
    } cases[] = {
        {"long steps only", {{1, 1}, {14, 6}, {3, 13}, {1, 2}}, 0},
        {"long then short", {{1, 1}, {9, 5}, {10, 6}, {11, 6}}, 2},
        {"short then long", {{10, 6}, {11, 6}, {12, 7}, {2, 13}}, 2},
        {"leaves the image", {{14, 2}, {15, 2}, {16, 3}, {17, 3}, {40, 9}, {8, 9}}, 2},
        {"outside", {{-5, -5}, {-4, -4}, {-3, -3}}, 0},
        {"far outside", {{-30000, 4}, {30000, 5}}, 0},
    };
    for (const auto& c : cases) {
        const auto draw = [&](MapCanvas& canvas) { DrawLine(canvas, MapPen::kTakeoff, c.points); };
        const QImage mine = WithImageCanvas(WhiteImage(16, 16), draw);
        const QImage painter = WithPainterCanvas(WhiteImage(16, 16), draw);
        EXPECT_LE(static_cast<std::size_t>(DifferingPixels(mine, painter)), c.mayDiffer) << c.name;
        for (const MapPoint& p : c.points) {
            // Points outside the image, such as (16,3), have no pixel to read and are skipped.
            // Each one inside must have the takeoff pen's colour, which also covers end pixels the
            // painter may leave out.
            if (mine.valid(p.x, p.y)) {
                EXPECT_EQ(mine.pixel(p.x, p.y), qRgb(0, 192, 0)) << c.name;
            }
        }
    }
}

TEST(ImageCanvas, LongStepsAcrossTheEdgesAreThePaintersToThePixel) {
    // Steps of more than a pixel only, so every line goes to QPainter whole;
    // they start and end inside, beside and far outside each edge.
    const struct {
        const char* name;
        int reach;  // how far outside the image the points may lie
    } cases[] = {{"near the edges", 8}, {"beyond the edges", 200}, {"far beyond", 30000}};
    constexpr int kWidth = 64;
    constexpr int kHeight = 48;
    for (const auto& c : cases) {
        // A fixed seed, set anew for each case, gives the same lines on every run, so a failure
        // can be repeated. The unsigned arithmetic wraps by design.
        std::uint32_t seed = 12345;
        const auto next = [&](int low, int high) {
            seed = seed * 1664525U + 1013904223U;
            // Both ends are included: next(-8, 72) picks one of 81 values. The low eight bits are
            // dropped because in a generator of this kind they repeat after short cycles.
            return low + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(high - low + 1));
        };
        std::vector<std::vector<MapPoint>> lines;
        while (lines.size() < 300) {
            std::vector<MapPoint> line;
            for (int i = 0; i < 4; ++i) {
                // Every other point near the image, so that the lines cross it.
                const int reach = i % 2 == 0 ? c.reach : 8;
                const MapPoint p{next(-reach, kWidth + reach), next(-reach, kHeight + reach)};
                // Drops a point at most one pixel from the last one kept, on both axes, since a
                // short step would bring in the end pixels on which the canvases may differ. The
                // point is not drawn again, so a line can have fewer than four points.
                if (!line.empty() && std::abs(p.x - line.back().x) <= 1 &&
                    std::abs(p.y - line.back().y) <= 1) {
                    continue;
                }
                line.push_back(p);
            }
            lines.push_back(std::move(line));
        }
        const auto draw = [&](MapCanvas& canvas) {
            for (const std::vector<MapPoint>& line : lines) {
                DrawLine(canvas, MapPen::kApproach, line);
            }
        };
        for (const QImage::Format format :
             {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            bool wrote = false;
            const QImage mine = WithImageCanvas(WhiteImage(kWidth, kHeight, format), draw, &wrote);
            EXPECT_TRUE(wrote) << c.name;
            const QImage painter = WithPainterCanvas(WhiteImage(kWidth, kHeight, format), draw);
            // Two blank pictures would also be equal, so the painter must have drawn a fair amount
            // before the comparison below means anything.
            EXPECT_GT(Painted(painter).size(), 100U) << c.name;
            EXPECT_EQ(DifferingPixels(mine, painter), 0) << c.name << " " << format;
        }
    }
}

TEST(ImageCanvas, LinesAndRingsTakeThePenSelectedLast) {
    // Pens selected and given back between drawings, as the map does for
    // each object; on both canvases, through QPainter (long steps, rings).
    const auto draw = [](MapCanvas& canvas) {
        canvas.SelectPen(MapPen::kApproach);
        canvas.DrawPolyline(std::vector<MapPoint>{{1, 1}, {20, 1}});
        // previous is kApproach here, and giving it back must undo the takeoff pen completely: the
        // line in row 4 has to come out in the approach colour, not in green.
        const MapPen previous = canvas.SelectPen(MapPen::kTakeoff);
        canvas.SelectPen(previous);
        canvas.DrawPolyline(std::vector<MapPoint>{{1, 4}, {20, 4}});
        canvas.SelectPen(MapPen::kGround);
        // The ground pen is replaced before anything is drawn with it, so no trace of its colour
        // may appear in the ring.
        canvas.SelectPen(MapPen::kBlack);
        canvas.DrawEllipse({2, 8, 12, 18});
        canvas.SelectPen(MapPen::kApproach);
        canvas.SelectPen(MapPen::kTakeoff);
        canvas.DrawPolyline(std::vector<MapPoint>{{1, 20}, {20, 20}});
    };
    const struct {
        const char* name;
        QImage image;
    } cases[] = {{"painter", WithPainterCanvas(WhiteImage(24, 24), draw)},
                 {"image", WithImageCanvas(WhiteImage(24, 24), draw)}};
    const QRgb approach = qRgb(255, 128, 0);
    for (const auto& c : cases) {
        EXPECT_EQ(c.image.pixel(10, 1), approach) << c.name;
        EXPECT_EQ(c.image.pixel(10, 4), approach) << c.name;
        EXPECT_EQ(c.image.pixel(10, 20), qRgb(0, 192, 0)) << c.name;
        std::set<QRgb> ring;
        for (int y = 8; y < 18; ++y) {
            for (int x = 2; x < 12; ++x) {
                ring.insert(c.image.pixel(x, y));
            }
        }
        // Equality of the sets checks several things at once: black must appear, so the ring was
        // drawn; white must remain, so it was not filled over the whole box; and no third colour
        // may show, such as a smoothed edge or an earlier pen.
        EXPECT_EQ(ring, (std::set<QRgb>{kWhite, qRgb(0, 0, 0)})) << c.name;
    }
}

TEST(ImageCanvas, IconsAreThePaintersToThePixel) {
    // Every icon, inside and half outside each edge, over a line and under
    // the next one, in both 32-bit formats a map image may have.
    const auto draw = [](MapCanvas& canvas) {
        DrawLine(canvas, MapPen::kGround, {{0, 0}, {40, 21}});
        // Runs one index past each end of the icon range, so both canvases must also agree on what
        // an invalid index shows. The grid starts above and left of the image: index 0 lands at
        // (-4,-3), index 9 at (1,3).
        for (int index = -1; index <= kIconCount; ++index) {
            canvas.DrawIcon(index, (index % 8) * 5 - 4, (index / 8) * 6 - 3);
        }
        canvas.DrawIcon(kIconAirport, 36, 18);
        // Just outside each edge, and far outside.
        for (const auto& [left, top] :
             {std::pair{-9, 5}, std::pair{40, 5}, std::pair{5, -9}, std::pair{5, 21},
              std::pair{-8, -8}, std::pair{39, 20}, std::pair{-100000, 5}, std::pair{5, 100000}}) {
            canvas.DrawIcon(kIconFromMarker, left, top);
        }
        DrawLine(canvas, MapPen::kBlack, {{40, 0}, {0, 21}});
    };
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        bool wrote = false;
        const QImage mine = WithImageCanvas(WhiteImage(40, 21, format), draw, &wrote);
        EXPECT_TRUE(wrote) << format;
        EXPECT_EQ(DifferingPixels(mine, WithPainterCanvas(WhiteImage(40, 21, format), draw)), 0)
            << format;
    }
}

TEST(ImageCanvas, OtherImagesAndTransformsGoThroughThePainter) {
    const auto draw = [](MapCanvas& canvas) {
        DrawLine(canvas, MapPen::kApproach, {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}});
        DrawLine(canvas, MapPen::kDevice, {{1, 5}, {2, 5}, {3, 6}});
        canvas.DrawIcon(kIconApproach, 2, 2);
    };
    QImage scaled = WhiteImage(16, 16);
    // With this ratio QPainter maps one map unit to two image pixels, so writing straight to pixel
    // (x, y) would put the drawing in the wrong place and at half the size.
    scaled.setDevicePixelRatio(2.0);
    const struct {
        const char* name;
        QImage image;
        bool writes;
    } cases[] = {
        {"16-bit pixels", WhiteImage(16, 16, QImage::Format_RGB16), false},
        {"device pixel ratio 2", scaled, false},
        {"plain", WhiteImage(16, 16), true},
    };
    for (const auto& c : cases) {
        bool wrote = false;
        const QImage mine = WithImageCanvas(c.image, draw, &wrote);
        EXPECT_EQ(wrote, c.writes) << c.name;
        if (!c.writes) {
            // Where the painter does all the work the images must be identical, line ends
            // included. The plain case checks the flag alone, as its one-pixel steps may differ
            // from the painter's at the ends.
            EXPECT_EQ(mine, WithPainterCanvas(c.image, draw)) << c.name;
        }
    }
    // Printing sets a scale: from then on the painter draws.
    const auto scaledDraw = [&](MapCanvas& canvas) {
        // The scale is set on a canvas that began on a plain image, so this covers the change to
        // the painter during a drawing, not just the choice made at construction.
        canvas.SetScale(2.0, 2.0);
        draw(canvas);
    };
    // Starts as true so that the false expected below must have come from the canvas.
    bool wrote = true;
    const QImage mine = WithImageCanvas(WhiteImage(16, 16), scaledDraw, &wrote);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(mine, WithPainterCanvas(WhiteImage(16, 16), scaledDraw));
}

// Whole maps of generated airports, drawn as a freshly opened pane would draw
// them, on the plain QPainter canvas and on the image canvas.
struct MapCase {
    // Also becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    samples::AirportDescription airport;
    std::int32_t zoom;
    bool selectTrack;
};

// GoogleTest finds this by argument lookup when it reports a parameter; without it the struct
// would be printed as raw bytes.
void PrintTo(const MapCase& c, std::ostream* os) {
    *os << c.name;
}

class ImageCanvasMapTest : public ::testing::TestWithParam<MapCase> {};

// Selects the object's track with From and To a third and two thirds along.
void SelectMiddleOfATrack(MapViewCore& core) {
    // Tries the objects in order, skipping statics, and stops at the first track with at least
    // three blocks. Ten blocks give From index 3 and To index 6; three give 1 and 2, so From comes
    // before To. A shorter track is selected too, but the search goes on. If no track is long
    // enough, the points are not set here.
    for (TrafficObject* object : core.Objects()) {
        if (ObjectKindOf(object->SlotEntry(), object->ListIndex()) == ObjectKind::kStatic) {
            continue;
        }
        core.OnSelectHint(HintObject{object}, nullptr);
        std::vector<const std::uint8_t*> blocks;
        TrackWalk walk(std::as_const(*object).Data());
        TrackStep step;
        while (walk.Next(step)) {
            blocks.push_back(step.block);
        }
        if (blocks.size() >= 3) {
            core.State().fromPoint.block = blocks[blocks.size() / 3];
            core.State().toPoint.block = blocks[blocks.size() * 2 / 3];
            return;
        }
    }
}

TEST_P(ImageCanvasMapTest, SamePictureAsThePainter) {
    const MapCase& c = GetParam();
    CTracksmithDoc doc;
    const std::vector<std::uint8_t> bytes = samples::GenerateAirportFile(c.airport);
    MemorySource source(bytes);
    ASSERT_TRUE(ReadAirportFile(source, "TEST.st", doc).Opened());
    MapRenderOptions options;
    options.width = 1920;
    options.height = 1080;
    options.zoom = c.zoom;
    MapViewCore core(doc);
    PrepareMapCore(core, options);
    if (c.selectTrack) {
        SelectMiddleOfATrack(core);
        // Stops the case if no track was selected, as it would otherwise pass without testing the
        // selected drawing.
        ASSERT_GE(core.State().selectionIndex, 0);
    }
    // Both canvases are fed from the same prepared core, one after the other, so zoom, scroll
    // position and selection are the same and a difference comes from the canvas.
    const auto draw = [&](MapCanvas& canvas) { core.DrawMap(canvas); };
    bool wrote = false;
    const QImage mine = WithImageCanvas(WhiteImage(options.width, options.height), draw, &wrote);
    const QImage painter = WithPainterCanvas(WhiteImage(options.width, options.height), draw);
    EXPECT_TRUE(wrote);

    const int differing = DifferingPixels(mine, painter);
    const int drawn = static_cast<int>(Painted(painter).size());
    RecordProperty("differing_pixels", differing);
    RecordProperty("drawn_pixels", drawn);
    EXPECT_GT(drawn, 1000) << "the map must show something to compare";
    // Allows one pixel in a thousand: of 2,073,600 pixels at most 2073 may differ, since 2074 *
    // 1000 is already above the total. Even if every pixel differed, the product would still fit
    // in an int.
    EXPECT_LE(differing * 1000, options.width * options.height) << differing << " pixels differ";
    // RenderMapImage gets just the document and the options and so knows nothing of the selection
    // made on this core; its picture can be compared only when no track is selected. That match
    // must be exact.
    if (!c.selectTrack) {
        EXPECT_EQ(RenderMapImage(doc, options), mine);
    }
}

// Covers zooms from 1 to 512, with selected and unselected maps, because the zoom decides how far
// apart neighbouring track points fall and so how the lines divide into one-pixel and longer
// steps.
INSTANTIATE_TEST_SUITE_P(
    GeneratedAirports, ImageCanvasMapTest,
    ::testing::Values(
        MapCase{"LIPZ_zoom1", samples::SampleAirport("LIPZ"), 1, false},
        MapCase{"LIPZ_zoom4_selected", samples::SampleAirport("LIPZ"), 4, true},
        MapCase{"EDDF_zoom2", samples::SampleAirport("EDDF"), 2, false},
        MapCase{"EDDF_zoom64_selected", samples::SampleAirport("EDDF"), 64, true},
        MapCase{"samples_zoom32", samples::AirportWithSamples(200'000, 7), 32, false},
        MapCase{"samples_zoom8_selected", samples::AirportWithSamples(200'000, 7), 8, true},
        MapCase{"samples_zoom512", samples::AirportWithSamples(200'000, 7), 512, false}),
    [](const ::testing::TestParamInfo<MapCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace aerolane::tracksmith
