// Opening a large airport file as the editor does, from the read to the first
// complete paint of its document window (the object tree and the map),
// against the read of the same file alone, measured in the same iteration.
// "ratio" = (read + window + first paint) / read; the goal is at most 5.
// tree_paint_ms and map_paint_ms are each pane's paint on its own;
// image_pass_ms is the same map drawn through the image canvas, and
// image_ratio the ratio with that pass in place of the pane's own;
// step_*_ms split the open into the read, making the window, showing it
// and the first paint.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QMdiArea>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "samples/generator/airport_generator.h"
#include "tracksmith/app/ui/child_frame.h"
#include "tracksmith/app/ui/document_dialogs.h"
#include "tracksmith/app/ui/user_prompts.h"
#include "tracksmith/document/airport_file.h"
#include "tracksmith/views/image_canvas.h"
#include "tracksmith/views/map_pens.h"
#include "tracksmith/views/st_ed_view.h"
#include "tracksmith/views/st_graph_view.h"

namespace {

namespace fs = std::filesystem;
using aerolane::tracksmith::CChildFrame;
using aerolane::tracksmith::CTracksmithDoc;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kObjects = 100000;

struct Fixture {
    fs::path folder;
    fs::path file;

    Fixture() {
        folder = fs::temp_directory_path() / ("open_paint_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        file = folder / "_bench_large.st";
        const std::vector<std::uint8_t> bytes =
            aerolane::samples::GenerateAirportFile(aerolane::samples::LargeAirport(kObjects, 1));
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// Nothing is asked while a generated file opens.
class NoPrompts final : public aerolane::tracksmith::UserPrompts {
public:
    aerolane::tracksmith::PromptAnswer Ask(QWidget* /*parent*/, const QString& /*text*/,
                                           aerolane::tracksmith::PromptButtons /*buttons*/,
                                           aerolane::tracksmith::PromptIcon /*icon*/) override {
        return aerolane::tracksmith::PromptAnswer::kOk;
    }
};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

std::unique_ptr<CTracksmithDoc> Read(const fs::path& file) {
    auto doc = std::make_unique<CTracksmithDoc>();
    const auto result = aerolane::tracksmith::ReadAirportFile(file, *doc);
    if (!result.Opened() || result.objectsRead != kObjects) {
        return nullptr;
    }
    return doc;
}

void BM_OpenToFirstPaint(benchmark::State& state) {
    static Fixture fixture;
    NoPrompts prompts;
    aerolane::tracksmith::QtDocumentDialogs dialogs;
    const QString path = QString::fromStdString(fixture.file.string());
    // The main frame's window area at a usual size; the document window
    // opens maximised in it.
    QMdiArea area;
    area.resize(1280, 800);
    area.show();
    double read = 0;
    double total = 0;
    double tree = 0;
    double map = 0;
    double imagePass = 0;
    double openRead = 0;
    double make = 0;
    double show = 0;
    double paint = 0;
    int width = 0;
    int height = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        // The read alone: the floor.
        const auto r0 = Clock::now();
        std::unique_ptr<CTracksmithDoc> baseline = Read(fixture.file);
        const auto r1 = Clock::now();
        if (!baseline) {
            state.SkipWithError("the generated file did not read cleanly");
            return;
        }
        baseline.reset();

        const auto t0 = Clock::now();
        std::unique_ptr<CTracksmithDoc> doc = Read(fixture.file);
        const auto t0b = Clock::now();
        auto* window = new CChildFrame(std::move(doc), path, prompts, dialogs);
        area.addSubWindow(window);
        const auto t0c = Clock::now();
        window->show();
        const auto t0d = Clock::now();
        window->repaint();  // paints the tree and the map before it returns
        const auto t1 = Clock::now();
        openRead += Seconds(t0b - t0);
        make += Seconds(t0c - t0b);
        show += Seconds(t0d - t0c);
        paint += Seconds(t1 - t0d);

        // The two panes' shares, each painted again on its own.
        const auto p0 = Clock::now();
        window->TreeView()->viewport()->repaint();
        const auto p1 = Clock::now();
        window->MapView()->RepaintMap();
        const auto p2 = Clock::now();
        QImage image(window->MapView()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const auto i0 = Clock::now();
        {
            aerolane::tracksmith::ImageCanvas canvas(image);
            window->MapView()->Core().DrawMap(canvas);
        }
        const auto i1 = Clock::now();
        benchmark::DoNotOptimize(image.constBits());
        benchmark::DoNotOptimize(window->MapView()->Picture().constBits());
        width = window->MapView()->viewport()->width();
        height = window->MapView()->viewport()->height();
        delete window;
        imagePass += Seconds(i1 - i0);

        read += Seconds(r1 - r0);
        total += Seconds(t1 - t0);
        tree += Seconds(p1 - p0);
        map += Seconds(p2 - p1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ratio"] = read > 0 ? total / read : 0;
    state.counters["read_ms"] = read * 1000 / n;
    state.counters["tree_paint_ms"] = tree * 1000 / n;
    state.counters["map_paint_ms"] = map * 1000 / n;
    state.counters["image_pass_ms"] = imagePass * 1000 / n;
    // The steps of the open: read, make the window, show it, first paint.
    state.counters["step_read_ms"] = openRead * 1000 / n;
    state.counters["step_make_ms"] = make * 1000 / n;
    state.counters["step_show_ms"] = show * 1000 / n;
    state.counters["step_paint_ms"] = paint * 1000 / n;
    state.counters["image_ratio"] = read > 0 ? (total - map + imagePass) / read : 0;
    state.counters["map_width"] = width;
    state.counters["map_height"] = height;
}
BENCHMARK(BM_OpenToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The tree's part alone: read, build the tree and paint it at the size it
// has in a document window, against the read. "ratio" = that / read.
void BM_OpenToFirstTreePaint(benchmark::State& state) {
    static Fixture fixture;
    double read = 0;
    double total = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        const auto r0 = Clock::now();
        std::unique_ptr<CTracksmithDoc> baseline = Read(fixture.file);
        const auto r1 = Clock::now();
        if (!baseline) {
            state.SkipWithError("the generated file did not read cleanly");
            return;
        }
        baseline.reset();

        const auto t0 = Clock::now();
        std::unique_ptr<CTracksmithDoc> doc = Read(fixture.file);
        auto tree = std::make_unique<aerolane::tracksmith::CSTEdView>(*doc);
        tree->OnInitialUpdate();
        tree->resize(200, 756);
        tree->show();
        tree->repaint();
        const auto t1 = Clock::now();
        tree.reset();

        read += Seconds(r1 - r0);
        total += Seconds(t1 - t0);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    state.counters["ratio"] = read > 0 ? total / read : 0;
    state.counters["read_ms"] = read * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenToFirstTreePaint)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    aerolane::tracksmith::CreateMapPens();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
