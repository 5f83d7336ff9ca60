// Opening a large airport file as the editor does, through the main frame's
// open (the read with its messages, the document window, its maximised
// showing), until the event loop has painted both panes at the window's
// final size, against the read of the same file alone in the same iteration.
// "ratio" = (open + first paint) / read; the goal is at most 5.
// tree_paint_ms and map_paint_ms are each pane's paint on its own;
// image_pass_ms is the same map drawn through the image canvas;
// step_*_ms split the open into the main frame's open (read, window,
// showing) and the first paint; map_passes is the map's drawing passes
// until then (1: drawn once, at its final size); map_start_ms and
// tree_start_ms are when each pane's first paint began, counted from the
// main frame's open returning.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMdiArea>
#include <QSettings>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "samples/generator/airport_generator.h"
#include "tracksmith/app/core/wine_simulator_registry.h"
#include "tracksmith/app/ui/child_frame.h"
#include "tracksmith/app/ui/document_dialogs.h"
#include "tracksmith/app/ui/main_frame.h"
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
        // A simulator for the main frame to find: a Wine prefix whose
        // registry names a folder with the traffic folder in it.
        fs::create_directories(folder / "drive/FS98/ORB/Common");
        fs::create_directories(folder / "prefix/dosdevices");
        fs::create_directory_symlink(folder / "drive", folder / "prefix/dosdevices/f:");
        std::ofstream(folder / "prefix/system.reg")
            << "WINE REGISTRY Version 2\n\n"
               "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\6.1] 1\n"
               "\"InstalledTo\"=\"F:\\\\FS98\"\n\n";
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// The one file and simulator folder both benchmarks open.
Fixture& SharedFixture() {
    static Fixture fixture;
    return fixture;
}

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

// Counts the paints of the widgets it watches and notes when the first began.
class PaintCounter final : public QObject {
public:
    int paints = 0;
    Clock::time_point first;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (paints == 0) {
                first = Clock::now();
            }
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Runs the event loop until `done`, for at most ten seconds.
bool ProcessEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 10000) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void BM_OpenToFirstPaint(benchmark::State& state) {
    Fixture& fixture = SharedFixture();
    NoPrompts prompts;
    aerolane::tracksmith::QtDocumentDialogs dialogs;
    const QString path = QString::fromStdString(fixture.file.string());
    QSettings settings(QString::fromStdString((fixture.folder / "settings.ini").string()),
                       QSettings::IniFormat);
    const aerolane::tracksmith::WineSimulatorRegistry registry(fixture.folder / "prefix");
    aerolane::tracksmith::CMainFrame frame(settings, registry, prompts, &dialogs);
    if (!frame.Create()) {
        state.SkipWithError("the main frame found no simulator");
        return;
    }
    // The window area at a usual size; the document window opens maximised
    // in it.
    frame.resize(1280, 800);
    frame.show();
    if (!ProcessEventsUntil([&] { return frame.windowHandle()->isExposed(); })) {
        state.SkipWithError("the main frame was never shown");
        return;
    }
    frame.resize(frame.size() + QSize(1280, 800) - frame.MdiArea()->size());
    QApplication::processEvents();
    double read = 0;
    double total = 0;
    double tree = 0;
    double map = 0;
    double imagePass = 0;
    double open = 0;
    double paint = 0;
    double mapStart = 0;
    double treeStart = 0;
    std::size_t passes = 0;
    int threads = 0;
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

        PaintCounter treePaints;
        PaintCounter mapPaints;
        const auto t0 = Clock::now();
        CChildFrame* window = frame.OpenDocumentFile(path);
        const auto t0b = Clock::now();
        if (window == nullptr) {
            state.SkipWithError("the file did not open");
            return;
        }
        window->TreeView()->viewport()->installEventFilter(&treePaints);
        window->MapView()->viewport()->installEventFilter(&mapPaints);
        // The paints come from the event loop, as they do in the editor.
        const bool painted =
            ProcessEventsUntil([&] { return treePaints.paints > 0 && mapPaints.paints > 0; });
        const auto t1 = Clock::now();
        if (!painted) {
            state.SkipWithError("the panes were never painted");
            return;
        }
        passes = window->MapView()->FullPasses();
        threads = window->MapView()->PassThreads();
        if (window->MapView()->Picture().size() != window->MapView()->viewport()->size()) {
            state.SkipWithError("the map was not painted at its final size");
            return;
        }
        open += Seconds(t0b - t0);
        mapStart += Seconds(mapPaints.first - t0b);
        treeStart += Seconds(treePaints.first - t0b);
        paint += Seconds(t1 - t0b);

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
        window->TreeView()->viewport()->removeEventFilter(&treePaints);
        window->MapView()->viewport()->removeEventFilter(&mapPaints);
        delete window;
        QApplication::processEvents();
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
    // The steps of the open: the main frame's open, then the first paint.
    state.counters["step_open_ms"] = open * 1000 / n;
    state.counters["step_paint_ms"] = paint * 1000 / n;
    state.counters["map_start_ms"] = mapStart * 1000 / n;
    state.counters["tree_start_ms"] = treeStart * 1000 / n;
    state.counters["map_passes"] = static_cast<double>(passes);
    state.counters["map_threads"] = threads;
    state.counters["map_width"] = width;
    state.counters["map_height"] = height;
}
BENCHMARK(BM_OpenToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The tree's part alone: read, build the tree and paint it at the size it
// has in a document window, against the read. "ratio" = that / read.
void BM_OpenToFirstTreePaint(benchmark::State& state) {
    Fixture& fixture = SharedFixture();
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
