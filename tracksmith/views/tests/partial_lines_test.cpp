// Lines drawn only where a partial pass needs them: in the marked tiles the
// picture is that of the whole line, on the image canvas and on QPainter.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <random>
#include <vector>

#include "tracksmith/views/image_canvas.h"
#include "tracksmith/views/map_pens.h"
#include "tracksmith/views/map_tile_grid.h"
#include "tracksmith/views/painter_canvas.h"

namespace aerolane::tracksmith {
namespace {

// Draws random polylines twice per kind of canvas, once whole and once as the runs that
// ForEachRunReaching picks for randomly marked tiles, and compares the pixels inside those tiles.
// Drawn starts each picture on a fresh white image, so nothing carries over between the two. One
// seeded generator feeds marks and points alike, so adding or moving a random draw changes the
// rounds after it.
constexpr int kWidth = 5 * TileGrid::kTile;
constexpr int kHeight = 4 * TileGrid::kTile;

// A wandering track: steps of one pixel, longer ones, and points repeated.
std::vector<MapPoint> RandomLine(std::mt19937& random) {
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> unit(-1, 1);
    std::uniform_int_distribution<int> longer(-12, 12);
    std::uniform_int_distribution<int> start(-20, kWidth + 20);
    // The remainder keeps its sign, so y runs from -20 to kHeight + 19 and a line can begin off
    // the picture on either axis.
    std::vector<MapPoint> points{{start(random), start(random) % (kHeight + 20)}};
    for (int i = 0; i < 400; ++i) {
        MapPoint p = points.back();
        const int k = kind(random);
        if (k < 2) {
            // the same pixel again
        } else if (k < 6) {
            p.x += unit(random);
            p.y += unit(random);
        } else {
            p.x += longer(random);
            p.y += longer(random);
        }
        points.push_back(p);
    }
    return points;
}

template <typename Draw>
QImage Drawn(bool painter, Draw&& draw) {
    // The canvas and the QPainter live only inside their branch, so painting has ended before the
    // image is returned.
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    if (painter) {
        QPainter device(&image);
        PainterCanvas canvas(device);
        canvas.SelectPen(MapPen::kApproach);
        draw(static_cast<MapCanvas&>(canvas));
    } else {
        ImageCanvas canvas(image);
        canvas.SelectPen(MapPen::kApproach);
        draw(static_cast<MapCanvas&>(canvas));
    }
    return image;
}

TEST(PartialLines, TheMarkedTilesShowTheWholeLine) {
    CreateMapPens();
    std::mt19937 random(11);
    std::bernoulli_distribution marked(0.4);
    int keptLess = 0;
    for (int round = 0; round < 60; ++round) {
        TileGrid grid(kWidth, kHeight);
        for (int y = 0; y < kHeight; y += TileGrid::kTile) {
            for (int x = 0; x < kWidth; x += TileGrid::kTile) {
                if (marked(random)) {
                    grid.Mark({x, y, x + 1, y + 1});
                }
            }
        }
        grid.Seal();
        const std::vector<MapPoint> line = RandomLine(random);
        std::vector<char> keep;
        std::size_t kept = 0;
        for (const bool painter : {false, true}) {
            const QImage whole =
                Drawn(painter, [&](MapCanvas& canvas) { canvas.DrawPolyline(line); });
            const QImage part = Drawn(painter, [&](MapCanvas& canvas) {
                ForEachRunReaching(grid, line, keep, [&](std::span<const MapPoint> run) {
                    // A run of n points has n - 1 steps. The sum covers both canvases, hence the 2
                    // * (line.size() - 1) below: 800 for the 401 points of a line.
                    kept += run.size() - 1;
                    canvas.DrawPolyline(run);
                });
            });
            int differing = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    // Outside the marked tiles the partial picture may lack parts of the line, so
                    // those pixels are left out.
                    if (grid.Touches(x, y, x, y) && whole.pixel(x, y) != part.pixel(x, y)) {
                        ++differing;
                    }
                }
            }
            EXPECT_EQ(differing, 0) << "round " << round << (painter ? " on QPainter" : "");
        }
        keptLess += kept < 2 * (line.size() - 1) ? 1 : 0;
    }
    // Passing the whole line on as one run would satisfy the pixel check too; this count shows
    // that steps really are dropped.
    EXPECT_GT(keptLess, 40) << "most lines lose some steps";
}

}  // namespace
}  // namespace aerolane::tracksmith
