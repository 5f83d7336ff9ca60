// Reading and writing a large airport file, each against the plain read or
// write of the same bytes measured in the same run (the floor). Counters:
// floor_ratio = floor time / our time (1 = as fast as the bare I/O; the read
// floor reads into memory already faulted in), and
// peak_memory_ratio = heap in use at the peak of a read / file size.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "samples/generator/airport_generator.h"
#include "tracksmith/document/airport_file.h"

// Counting allocator: every operator new of the process goes through here, so
// a read's peak heap use can be measured.
namespace {
std::atomic<std::size_t> gInUse{0};
std::atomic<std::size_t> gPeak{0};

void* CountedAlloc(std::size_t size) noexcept {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p != nullptr) {
        const std::size_t now = gInUse += malloc_usable_size(p);
        std::size_t peak = gPeak.load();
        while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
        }
    }
    return p;
}

void CountedFree(void* p) noexcept {
    if (p != nullptr) {
        gInUse -= malloc_usable_size(p);
        std::free(p);
    }
}
}  // namespace

void* operator new(std::size_t size) {
    void* p = CountedAlloc(size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size);
}
void operator delete(void* p) noexcept {
    CountedFree(p);
}
void operator delete[](void* p) noexcept {
    CountedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    CountedFree(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    CountedFree(p);
}

namespace {

namespace fs = std::filesystem;
using aerolane::tracksmith::CTracksmithDoc;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kObjects = 100000;

struct Fixture {
    fs::path folder;
    fs::path file;
    std::size_t size = 0;

    Fixture() {
        folder = fs::temp_directory_path() / ("airport_file_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        file = folder / "_bench_large.st";
        const std::vector<std::uint8_t> bytes =
            aerolane::samples::GenerateAirportFile(aerolane::samples::LargeAirport(kObjects, 1));
        size = bytes.size();
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The floor of a read: the whole file into one buffer whose pages are
// already faulted in, so that only the reading is timed.
void PlainRead(const fs::path& path, std::vector<std::uint8_t>& buffer) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
    std::fclose(in);
    benchmark::DoNotOptimize(got);
}

std::vector<std::uint8_t> ReadWhole(const fs::path& path, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    PlainRead(path, bytes);
    return bytes;
}

// The floor of a save: the same bytes to a new file, flushed to disk, renamed
// into place.
void PlainWrite(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    const fs::path temporary = path.string() + ".plain";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fflush(out);
    ::fsync(fileno(out));
    std::fclose(out);
    fs::rename(temporary, path);
}

void BM_ReadAirportFile(benchmark::State& state) {
    Fixture& f = Shared();
    double ours = 0;
    double floor = 0;
    double peakRatio = 0;
    // Written through once here: the floor's page faults are not timed.
    std::vector<std::uint8_t> plain(f.size, 0);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        const auto t0 = Clock::now();
        PlainRead(f.file, plain);
        benchmark::DoNotOptimize(plain.data());
        const auto t1 = Clock::now();

        CTracksmithDoc doc;
        const std::size_t before = gInUse.load();
        gPeak = before;
        const auto t2 = Clock::now();
        const auto result = aerolane::tracksmith::ReadAirportFile(f.file, doc);
        const auto t3 = Clock::now();
        if (!result.Opened() || result.damaged || result.objectsRead != kObjects) {
            state.SkipWithError("the generated file did not read cleanly");
            return;
        }
        // The floor's buffer is in use throughout and not counted.
        peakRatio = static_cast<double>(gPeak.load() - before) / static_cast<double>(f.size);
        floor += Seconds(t1 - t0);
        ours += Seconds(t3 - t2);
    }
    state.counters["floor_ratio"] = floor / ours;
    state.counters["peak_memory_ratio"] = peakRatio;
    state.counters["MB/s"] =
        static_cast<double>(f.size) * static_cast<double>(state.iterations()) / ours / 1e6;
    state.counters["floor_MB/s"] =
        static_cast<double>(f.size) * static_cast<double>(state.iterations()) / floor / 1e6;
    state.counters["file_MB"] = static_cast<double>(f.size) / 1e6;
}

void BM_SaveAirportFile(benchmark::State& state) {
    Fixture& f = Shared();
    CTracksmithDoc doc;
    aerolane::tracksmith::ReadAirportFile(f.file, doc);
    const std::vector<std::uint8_t> bytes = ReadWhole(f.file, f.size);
    const fs::path target = f.folder / "written.st";
    double ours = 0;
    double floor = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        const auto t0 = Clock::now();
        PlainWrite(target, bytes);
        const auto t1 = Clock::now();
        const auto saved = aerolane::tracksmith::SaveAirportFile(target, doc);
        const auto t2 = Clock::now();
        if (!saved.ok) {
            state.SkipWithError(saved.error.c_str());
            return;
        }
        floor += Seconds(t1 - t0);
        ours += Seconds(t2 - t1);
    }
    state.counters["floor_ratio"] = floor / ours;
    state.counters["MB/s"] =
        static_cast<double>(f.size) * static_cast<double>(state.iterations()) / ours / 1e6;
    state.counters["floor_MB/s"] =
        static_cast<double>(f.size) * static_cast<double>(state.iterations()) / floor / 1e6;
}

BENCHMARK(BM_ReadAirportFile)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_SaveAirportFile)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
