// A full map drawing pass over a generated airport of a million samples into
// a 1920 x 1080 image, against the floor: one QPainter::drawPolyline through
// the same projected points. The "ratio" counter is pass time / floor time.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <memory>
#include <vector>

#include "samples/generator/airport_generator.h"
#include "tracksmith/document/airport_file.h"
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

// Gathers every line point the pass draws.
class PointCollector final : public MapCanvas {
public:
    MapPen SelectPen(MapPen pen) override { return std::exchange(pen_, pen); }
    void DrawPolyline(std::span<const MapPoint> points) override {
        for (const MapPoint& p : points) {
            points_.emplace_back(p.x, p.y);
        }
    }
    void DrawEllipse(const MapRect&) override {}
    void DrawIcon(int, int, int) override {}
    void DrawRectangle(const MapRect&) override {}
    void DrawText(int, int, std::string_view) override {}
    int TextHeight(std::string_view) override { return 0; }
    void SetScale(double, double) override {}
    void SetClip(const MapRect&) override {}
    std::vector<QPoint>& Points() { return points_; }

private:
    MapPen pen_ = MapPen::kDevice;
    std::vector<QPoint> points_;
};

struct Fixture {
    Fixture() {
        const std::vector<std::uint8_t> bytes = aerolane::samples::GenerateAirportFile(
            aerolane::samples::AirportWithSamples(1'000'000, 7));
        aerolane::MemorySource source(bytes);
        aerolane::tracksmith::ReadAirportFile(source, "EDDF.st", doc);
        core = std::make_unique<MapViewCore>(doc);
        core->InitialUpdate(96);
        core->State().zoom = 32;
        core->LayOut(kWidth, kHeight);
        PointCollector collector;
        core->DrawMap(collector);
        floorPoints = std::move(collector.Points());
    }
    CTracksmithDoc doc;
    std::unique_ptr<MapViewCore> core;
    std::vector<QPoint> floorPoints;
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_MapDrawPass(benchmark::State& state) {
    static Fixture fixture;
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    double passTotal = 0.0;
    double floorTotal = 0.0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        image.fill(Qt::white);
        const auto t0 = std::chrono::steady_clock::now();
        {
            QPainter painter(&image);
            aerolane::tracksmith::PainterCanvas canvas(painter);
            fixture.core->DrawMap(canvas);
        }
        const auto t1 = std::chrono::steady_clock::now();
        image.fill(Qt::white);
        const auto t2 = std::chrono::steady_clock::now();
        {
            QPainter painter(&image);
            painter.setPen(aerolane::tracksmith::MapPenFor(MapPen::kApproach));
            painter.drawPolyline(fixture.floorPoints.data(),
                                 static_cast<int>(fixture.floorPoints.size()));
        }
        const auto t3 = std::chrono::steady_clock::now();
        state.SetIterationTime(Seconds(t1 - t0));
        passTotal += Seconds(t1 - t0);
        floorTotal += Seconds(t3 - t2);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = static_cast<double>(fixture.floorPoints.size());
    state.counters["floor_ms"] =
        benchmark::Counter(floorTotal * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = floorTotal > 0.0 ? passTotal / floorTotal : 0.0;
}
BENCHMARK(BM_MapDrawPass)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    aerolane::tracksmith::CreateMapPens();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
