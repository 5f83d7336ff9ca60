// A full map drawing pass over a generated airport of a million samples into
// a 1920 x 1080 image, against the floor: the same track lines drawn as plain
// QPainter polylines, one per track (one per piece where a track breaks),
// with the tracks' pens and nothing else. All three in each iteration:
// "ratio" is the pass on the image canvas / floor, "painter_ratio" the pass
// on the plain QPainter canvas / floor; "differing_pixels" counts where the
// two passes' pictures differ.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <memory>
#include <vector>

#include "samples/generator/airport_generator.h"
#include "tracksmith/document/airport_file.h"
#include "tracksmith/views/image_canvas.h"
#include "tracksmith/views/map_pens.h"
#include "tracksmith/views/map_view_core.h"
#include "tracksmith/views/painter_canvas.h"

namespace {

using aerolane::tracksmith::CTracksmithDoc;
using aerolane::tracksmith::MapCanvas;
using aerolane::tracksmith::MapPen;
using aerolane::tracksmith::MapPoint;
using aerolane::tracksmith::MapRect;
using aerolane::tracksmith::MapViewCore;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Points are stored as QPoint ahead of time, so DrawFloor can pass them straight to QPainter and
// no conversion is timed.
struct FloorLine {
    MapPen pen = MapPen::kDevice;
    std::vector<QPoint> points;
};

// Gathers the lines of each track into one polyline: a track's pieces between
// its markers continue from each other's last point.
class TrackLineCollector final : public MapCanvas {
public:
    MapPen SelectPen(MapPen pen) override {
        // Every track selects its pen first and puts the device's back last.
        newTrack_ = newTrack_ || (pen_ == MapPen::kDevice && pen != MapPen::kDevice);
        // Hands back the pen that was selected before, which lets the caller restore it
        // afterwards.
        return std::exchange(pen_, pen);
    }
    // Appends to the last line when the piece starts on that line's end point, and otherwise opens
    // a new line with the current pen. For example (0,0),(5,0) followed by (5,0),(9,3) becomes
    // (0,0),(5,0),(9,3): the loop starts at 1 so the shared point is not stored twice. A new track
    // gets its own line even if it starts exactly where the previous one ended.
    void DrawPolyline(std::span<const MapPoint> points) override {
        const bool continues = !newTrack_ && !lines_.empty() && !points.empty() &&
                               lines_.back().points.back() == QPoint(points[0].x, points[0].y);
        if (!continues) {
            lines_.push_back({pen_, {}});
        }
        for (std::size_t i = continues ? 1 : 0; i < points.size(); ++i) {
            lines_.back().points.emplace_back(points[i].x, points[i].y);
        }
        newTrack_ = false;
    }
    // Markers, icons, text, scale and clip are dropped, as the floor consists of track lines only;
    // points are kept just as the pass hands them over.
    void DrawEllipse(const MapRect&) override {}
    void DrawIcon(int, int, int) override {}
    void DrawRectangle(const MapRect&) override {}
    void DrawText(int, int, std::string_view) override {}
    int TextHeight(std::string_view) override { return 0; }
    void SetScale(double, double) override {}
    void SetClip(const MapRect&) override {}
    std::vector<FloorLine>& Lines() { return lines_; }

private:
    MapPen pen_ = MapPen::kDevice;
    bool newTrack_ = false;
    std::vector<FloorLine> lines_;
};

struct Fixture {
    Fixture() {
        const std::vector<std::uint8_t> bytes = aerolane::samples::GenerateAirportFile(
            aerolane::samples::AirportWithSamples(1'000'000, 7));
        aerolane::MemorySource source(bytes);
        aerolane::tracksmith::ReadAirportFile(source, "EDDF.st", doc);
        core = std::make_unique<MapViewCore>(doc);
        core->InitialUpdate(96);
        // Zoom is set before LayOut and the recording pass, and the benchmark leaves it alone
        // afterwards, so the floor's points match what the timed passes draw.
        core->State().zoom = 32;
        core->LayOut(kWidth, kHeight);
        TrackLineCollector collector;
        core->DrawMap(collector);
        floor = std::move(collector.Lines());
        for (const FloorLine& line : floor) {
            floorPoints += line.points.size();
        }
    }
    // Declared before core, which is built on it: members are destroyed in reverse order, so the
    // document outlives the view core.
    CTracksmithDoc doc;
    std::unique_ptr<MapViewCore> core;
    std::vector<FloorLine> floor;
    std::size_t floorPoints = 0;
};

// Built on the first call and then kept, because the framework may run the benchmark function
// several times while it settles on an iteration count. That first call must come after main has
// created the pens.
Fixture& SharedFixture() {
    static Fixture fixture;
    return fixture;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Seconds `paint` takes on a freshly whitened image.
template <typename Paint>
double TimePaint(QImage& image, Paint&& paint) {
    image.fill(Qt::white);
    const auto start = std::chrono::steady_clock::now();
    // Painters and canvases are created inside the callable, so their setup and destruction count
    // towards the measured time, while the whitening above does not.
    paint();
    return Seconds(std::chrono::steady_clock::now() - start);
}

void DrawFloor(QImage& image, const std::vector<FloorLine>& lines) {
    QPainter painter(&image);
    MapPen pen = MapPen::kDevice;
    for (const FloorLine& line : lines) {
        if (line.pen != pen) {
            pen = line.pen;
            painter.setPen(aerolane::tracksmith::MapPenFor(pen));
        }
        painter.drawPolyline(line.points.data(), static_cast<int>(line.points.size()));
    }
}

// Compares whole 32-bit pixels, so the slightest colour difference counts. Both images must be of
// equal size and in a 32-bit format, as the two made in BM_MapDrawPass are.
int DifferingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            count += p[x] != q[x] ? 1 : 0;
        }
    }
    return count;
}

void BM_MapDrawPass(benchmark::State& state) {
    Fixture& fixture = SharedFixture();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QImage painterImage(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    double passTotal = 0.0;
    double painterTotal = 0.0;
    double floorTotal = 0.0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        // The floor shares its image with the image canvas pass and has to run before it: the
        // later pass whitens the image and leaves its own picture there for DifferingPixels. The
        // painter pass needs a separate image for the same comparison.
        const double floor = TimePaint(image, [&] { DrawFloor(image, fixture.floor); });
        const double painterPass = TimePaint(painterImage, [&] {
            QPainter painter(&painterImage);
            aerolane::tracksmith::PainterCanvas canvas(painter);
            fixture.core->DrawMap(canvas);
        });
        const double pass = TimePaint(image, [&] {
            aerolane::tracksmith::ImageCanvas canvas(image);
            fixture.core->DrawMap(canvas);
        });
        // Only the image canvas pass is reported as the iteration's time; the other two appear in
        // the counters alone.
        state.SetIterationTime(pass);
        passTotal += pass;
        painterTotal += painterPass;
        floorTotal += floor;
        benchmark::DoNotOptimize(image.constBits());
        benchmark::DoNotOptimize(painterImage.constBits());
    }
    // Looks at the pictures left by the last iteration, outside the timing.
    state.counters["differing_pixels"] = DifferingPixels(image, painterImage);
    state.counters["points"] = static_cast<double>(fixture.floorPoints);
    state.counters["floor_lines"] = static_cast<double>(fixture.floor.size());
    // The framework divides this total by the iteration count: 0.5 s over 10 iterations is given
    // as 500 / 10 = 50 ms.
    state.counters["floor_ms"] =
        benchmark::Counter(floorTotal * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = floorTotal > 0.0 ? passTotal / floorTotal : 0.0;
    state.counters["painter_ratio"] = floorTotal > 0.0 ? painterTotal / floorTotal : 0.0;
}
// The two seconds are counted in reported pass time, so the real run lasts longer by the floor and
// painter passes.
BENCHMARK(BM_MapDrawPass)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the application object exists, since Qt picks its platform plugin while
    // constructing it. With "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    aerolane::tracksmith::CreateMapPens();
    // Comes after QGuiApplication, which has by then taken the options it recognises out of argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
