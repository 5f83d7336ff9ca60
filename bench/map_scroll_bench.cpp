// Scrolling the map pane by one line step against a full drawing pass of the
// same pane, at 100,000 objects (1920 x 1080, the opening zoom). Each
// iteration repaints the whole map once and then scrolls one line (right,
// down, left, up in turn, so the map stays in place over four); "ratio" is
// the mean scroll / the mean full pass, "scroll_full_passes" how many of the
// scrolls had to draw everything anyway. The argument is how many zoom steps
// in from the opening zoom: at 0 most steps are a pixel or less; further in
// most are longer, and tens of thousands of them cross the panes' edges each
// scroll. QPainter's clipping at the picture's edge moves pixels anywhere
// along such a step, so each is drawn again whole, and a pass over part of
// the pane costs what the length of the steps it draws costs: at 2 the plan
// still asks for full passes (--benchmark_filter=/0/ runs the first alone).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <chrono>
#include <memory>

#include "samples/generator/airport_generator.h"
#include "tracksmith/commands/command_ids.h"
#include "tracksmith/document/airport_file.h"
#include "tracksmith/views/map_pens.h"
#include "tracksmith/views/st_graph_view.h"

namespace {

using aerolane::tracksmith::CSTGraphView;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Fixture {
    Fixture() {
        const std::vector<std::uint8_t> bytes =
            aerolane::samples::GenerateAirportFile(aerolane::samples::LargeAirport(100'000, 7));
        aerolane::MemorySource source(bytes);
        aerolane::tracksmith::ReadAirportFile(source, "EDDF.st", doc);
        view = std::make_unique<CSTGraphView>(doc);
        view->viewport()->resize(kWidth, kHeight);
        view->resize(kWidth + view->verticalScrollBar()->sizeHint().width() + 2,
                     kHeight + view->horizontalScrollBar()->sizeHint().height() + 2);
        view->show();
        QApplication::processEvents();
    }
    aerolane::tracksmith::CTracksmithDoc doc;
    std::unique_ptr<CSTGraphView> view;
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

template <typename Run>
double Time(Run&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return Seconds(std::chrono::steady_clock::now() - start);
}

// Made in main and gone before the application: it holds a widget.
Fixture* sharedFixture = nullptr;

void BM_MapLineScroll(benchmark::State& state) {
    CSTGraphView& view = *sharedFixture->view;
    const auto zoomIns = static_cast<int>(state.range(0));
    for (int i = 0; i < zoomIns; ++i) {
        view.ExecuteCommand(aerolane::tracksmith::ID_VIEW_ZOOM_IN);
    }
    const struct {
        QScrollBar* bar;
        QAbstractSlider::SliderAction action;
    } steps[] = {
        {view.horizontalScrollBar(), QAbstractSlider::SliderSingleStepAdd},
        {view.verticalScrollBar(), QAbstractSlider::SliderSingleStepAdd},
        {view.horizontalScrollBar(), QAbstractSlider::SliderSingleStepSub},
        {view.verticalScrollBar(), QAbstractSlider::SliderSingleStepSub},
    };
    // Idle before the first scroll, as a user's pane is: the view measures
    // the objects' boxes and makes its scroll pictures then.
    QApplication::processEvents();
    double fullTotal = 0.0;
    double scrollTotal = 0.0;
    double scrollMax = 0.0;
    std::size_t scrollFullPasses = 0;
    std::size_t turn = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        fullTotal += Time([&] { view.RepaintMap(); });
        const auto& step = steps[turn++ % std::size(steps)];
        const std::size_t before = view.FullPasses();
        const double scroll = Time([&] { step.bar->triggerAction(step.action); });
        scrollFullPasses += view.FullPasses() - before;
        state.SetIterationTime(scroll);
        scrollTotal += scroll;
        scrollMax = std::max(scrollMax, scroll);
        benchmark::DoNotOptimize(view.Picture().constBits());
    }
    for (int i = 0; i < zoomIns; ++i) {
        view.ExecuteCommand(aerolane::tracksmith::ID_VIEW_ZOOM_OUT);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(view.Core().Objects().size());
    state.counters["full_ms"] = fullTotal * 1000.0 / n;
    state.counters["scroll_max_ms"] = scrollMax * 1000.0;
    state.counters["scroll_full_passes"] = static_cast<double>(scrollFullPasses);
    state.counters["ratio"] = fullTotal > 0.0 ? scrollTotal / fullTotal : 0.0;
}
BENCHMARK(BM_MapLineScroll)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    aerolane::tracksmith::CreateMapPens();
    benchmark::Initialize(&argc, argv);
    auto fixture = std::make_unique<Fixture>();
    sharedFixture = fixture.get();
    benchmark::RunSpecifiedBenchmarks();
    fixture.reset();
    benchmark::Shutdown();
    return 0;
}
