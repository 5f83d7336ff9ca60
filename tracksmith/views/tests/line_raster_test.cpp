// The line rasteriser against QPainter's own one-pixel polylines on images of
// the same size and format, pixel for pixel: every slope and direction, every
// join of short steps, random lines inside, across and far beyond the edges.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tracksmith/views/line_raster.h"

namespace aerolane::tracksmith {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFFU;
constexpr QRgb kPen = 0xFF2080C0U;

using Line = std::vector<MapPoint>;

PixelRows RowsOf(QImage& image) {
    return {reinterpret_cast<std::uint32_t*>(image.bits()), image.bytesPerLine() / 4, image.width(),
            image.height()};
}

std::string Describe(const Line& line) {
    std::ostringstream out;
    for (const MapPoint& p : line) {
        out << " (" << p.x << "," << p.y << ")";
    }
    return out.str();
}

// Draws each line alone on a white image both ways, as the map's canvas does
// for QPainter (a pen of its colour, a clip at the image's bounds), and
// reports the first few lines that differ.
class Comparer {
public:
    Comparer(int width, int height, QImage::Format format)
        : mine_(width, height, format), painter_(width, height, format) {}

    void Check(const Line& line) {
        mine_.fill(kWhite);
        painter_.fill(kWhite);
        RasterPolyline(RowsOf(mine_), kPen, line);
        {
            QPainter painter(&painter_);
            painter.setClipRect(painter_.rect());
            painter.setPen(QPen(QColor::fromRgb(kPen), 1));
            std::vector<QPoint> points;
            for (const MapPoint& p : line) {
                points.emplace_back(p.x, p.y);
            }
            painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        }
        ++lines_;
        painted_ += Count(painter_) > 0 ? 1 : 0;
        if (mine_ != painter_) {
            if (++differing_ <= 5) {
                ADD_FAILURE() << "differs:" << Describe(line) << " on " << mine_.width() << "x"
                              << mine_.height() << " format " << mine_.format();
            }
        }
    }

    int Lines() const { return lines_; }
    int Painted() const { return painted_; }
    int Differing() const { return differing_; }

private:
    static int Count(const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += image.pixel(x, y) != kWhite ? 1 : 0;
            }
        }
        return count;
    }

    QImage mine_;
    QImage painter_;
    int lines_ = 0;
    int painted_ = 0;
    int differing_ = 0;
};

constexpr QImage::Format kFormats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied};

TEST(LineRaster, EverySlopeAndDirectionOfOneStep) {
    // From the middle to every point of squares around it, and back; the
    // largest square reaches beyond the image.
    for (const QImage::Format format : kFormats) {
        Comparer comparer(41, 33, format);
        const MapPoint centre{20, 16};
        for (const int r : {1, 2, 3, 7, 16, 30}) {
            for (int i = -r; i <= r; ++i) {
                for (const MapPoint d :
                     {MapPoint{i, -r}, MapPoint{i, r}, MapPoint{-r, i}, MapPoint{r, i}}) {
                    const MapPoint end{centre.x + d.x, centre.y + d.y};
                    comparer.Check({centre, end});
                    comparer.Check({end, centre});
                }
            }
        }
        EXPECT_EQ(comparer.Differing(), 0) << format;
        EXPECT_EQ(comparer.Painted(), comparer.Lines());
    }
}

TEST(LineRaster, EveryJoinOfTwoShortSteps) {
    // Turns, turns back, repeats and steps of a pixel, which decide where a
    // pixel is dropped or put in between steps; also closed lines.
    Comparer comparer(20, 20, QImage::Format_RGB32);
    const MapPoint start{9, 9};
    for (int ax = -3; ax <= 3; ++ax) {
        for (int ay = -3; ay <= 3; ++ay) {
            for (int bx = -3; bx <= 3; ++bx) {
                for (int by = -3; by <= 3; ++by) {
                    const MapPoint a{start.x + ax, start.y + ay};
                    const MapPoint b{a.x + bx, a.y + by};
                    comparer.Check({start, a, b});
                    comparer.Check({start, a, b, start});
                }
            }
        }
    }
    EXPECT_EQ(comparer.Differing(), 0);
}

TEST(LineRaster, RandomLinesInsideAcrossAndBeyondTheEdges) {
    // Walks of short steps from inside, and lines whose every other point is
    // near the image (so that they cross it) and the others up to `reach`
    // outside it.
    const struct {
        const char* name;
        int reach;
        int walkStep;  // 0: points apart as above
        int maxPoints;
    } cases[] = {
        {"walks of short steps", 0, 3, 8},
        {"walks of longer steps", 4, 12, 6},
        {"inside", 0, 0, 5},
        {"near the edges", 8, 0, 5},
        {"beyond the edges", 200, 0, 4},
        {"far beyond", 30000, 0, 4},
        {"very far beyond", 2'000'000, 0, 3},
    };
    for (const auto& c : cases) {
        for (const QImage::Format format : kFormats) {
            for (const auto& size : {std::pair{64, 48}, std::pair{7, 90}}) {
                const int width = size.first;
                const int height = size.second;
                std::uint32_t seed = 2024;
                const auto next = [&](int low, int high) {
                    seed = seed * 1664525U + 1013904223U;
                    const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
                    return low + static_cast<int>((seed >> 4) % span);
                };
                const auto around = [&](int reach) {
                    return MapPoint{next(-reach, width + reach), next(-reach, height + reach)};
                };
                Comparer comparer(width, height, format);
                for (int n = 0; n < 3000; ++n) {
                    Line line;
                    const int count = next(2, c.maxPoints);
                    while (static_cast<int>(line.size()) < count) {
                        if (c.walkStep == 0 || line.empty()) {
                            line.push_back(around(line.size() % 2 == 0 ? c.reach : 8));
                        } else {
                            const MapPoint last = line.back();
                            line.push_back({last.x + next(-c.walkStep, c.walkStep),
                                            last.y + next(-c.walkStep, c.walkStep)});
                        }
                    }
                    if (n % 10 == 0) {
                        line.push_back(line.front());
                    }
                    comparer.Check(line);
                }
                EXPECT_EQ(comparer.Differing(), 0) << c.name << " " << width << "x" << height;
                EXPECT_GT(comparer.Painted(), comparer.Lines() / 3) << c.name;
            }
        }
    }
}

TEST(LineRaster, WritesOnlyInsideItsRows) {
    // Rows of a part of a larger buffer: pixels beside and below them stay.
    QImage whole(30, 20, QImage::Format_RGB32);
    whole.fill(kWhite);
    PixelRows part = RowsOf(whole);
    part.pixels += 2 * part.stride + 3;
    part.width = 10;
    part.height = 8;
    const Line line{{-50, -40}, {60, 40}, {5, -3}, {5, 30}, {-9, 4}, {40, 4}};
    RasterPolyline(part, kPen, line);
    QImage alone(10, 8, QImage::Format_RGB32);
    alone.fill(kWhite);
    RasterPolyline(RowsOf(alone), kPen, line);
    EXPECT_EQ(whole.copy(3, 2, 10, 8), alone);
    int outside = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const bool inPart = x >= 3 && x < 13 && y >= 2 && y < 10;
            outside += !inPart && whole.pixel(x, y) != kWhite ? 1 : 0;
        }
    }
    EXPECT_EQ(outside, 0);
    // Nothing to draw on: no rows, or fewer than two points.
    RasterPolyline(PixelRows{}, kPen, line);
    RasterPolyline(RowsOf(alone), kPen, Line{{4, 4}});
    RasterPolyline(RowsOf(alone), kPen, Line{});
}

}  // namespace
}  // namespace aerolane::tracksmith
