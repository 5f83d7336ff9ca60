// Moving the From and To points and hit-testing on a track of 100,000
// steps, against the baseline of one walk over the same track's blocks,
// timed in the same iterations. The ratio counters are move (or hit test)
// time / walk time: "back" and "forward" for each move of a pair that puts
// the To point back where it was, at the end of the track, where a move
// back costs the most.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "tracksmith/commands/command_ids.h"
#include "tracksmith/document/track_blocks.h"
#include "tracksmith/document/track_walk.h"
#include "tracksmith/views/map_view_core.h"

namespace {

using aerolane::tracksmith::CTracksmithDoc;
using aerolane::tracksmith::MapCanvas;
using aerolane::tracksmith::MapPen;
using aerolane::tracksmith::MapPoint;
using aerolane::tracksmith::MapRect;
using aerolane::tracksmith::MapViewCore;
using aerolane::tracksmith::TrackStep;
using aerolane::tracksmith::TrackWalk;
using aerolane::tracksmith::TrafficObject;
using aerolane::tracksmith::TrafficObjectPtr;
using Clock = std::chrono::steady_clock;

constexpr int kSteps = 100'000;
constexpr std::int32_t kLatitude = 5'000'000;
constexpr std::int32_t kLongitude = 100'000'000;

class NullCanvas final : public MapCanvas {
public:
    MapPen SelectPen(MapPen pen) override { return std::exchange(pen_, pen); }
    void DrawPolyline(std::span<const MapPoint>) override {}
    void DrawEllipse(const MapRect&) override {}
    void DrawIcon(int, int, int) override {}
    void DrawRectangle(const MapRect&) override {}
    void DrawText(int, int, std::string_view) override {}
    int TextHeight(std::string_view) override { return 0; }
    void SetScale(double, double) override {}
    void SetClip(const MapRect&) override {}

private:
    MapPen pen_ = MapPen::kDevice;
};

template <typename T>
void Put(std::vector<std::uint8_t>& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A position block, then one time-stepped sample a second (a marker every
// hundredth), then the 32 bytes the walk never visits.
std::vector<std::uint8_t> LongTrack() {
    std::vector<std::uint8_t> bytes;
    const auto block = [&](std::uint16_t type, std::int16_t length, std::int32_t metres) {
        const std::size_t at = bytes.size();
        bytes.resize(at + static_cast<std::size_t>(length), 0);
        Put(bytes, at, type);
        Put(bytes, at + 2, length);
        if (type == aerolane::tracksmith::kMarkerBlock) {
            return at;
        }
        Put<std::int64_t>(bytes, at + 4, std::int64_t{kLatitude + metres} << 32);
        Put<std::int64_t>(bytes, at + 12, std::int64_t{kLongitude} << 32);
        Put<std::int64_t>(bytes, at + 20, std::int64_t{300} << 32);
        return at;
    };
    block(aerolane::tracksmith::kPositionBlock, 40, 0);
    for (int i = 1; i <= kSteps; ++i) {
        const std::size_t at = block(aerolane::tracksmith::kSampleBlock, 48, i * 50);
        Put<std::uint32_t>(bytes, at + aerolane::tracksmith::kSampleStepOffset, 32768);
        bytes[at + aerolane::tracksmith::kSampleFlagsOffset] =
            aerolane::tracksmith::kSampleTimeStepFlag;
        if (i % 100 == 0) {
            block(aerolane::tracksmith::kMarkerBlock, 4, 0);
        }
    }
    bytes.resize(bytes.size() + aerolane::tracksmith::kTrackDataReserve, 0);
    return bytes;
}

struct Fixture {
    Fixture() {
        aerolane::AirportHeader& header = doc.Header();
        header.latitude = kLatitude;
        header.longitude = kLongitude;
        header.runwaySlots[0] = 9 << 8;
        const std::vector<std::uint8_t> data = LongTrack();
        TrafficObjectPtr object = TrafficObject::Create(static_cast<std::uint32_t>(data.size()));
        std::memcpy(object->Data().data(), data.data(), data.size());
        track = object.get();
        doc.AppendToList(0, std::move(object));
        ++header.counts[0];
        core.InitialUpdate(96);
        core.State().zoom = 1024;
        core.LayOut(1920, 1080);
        NullCanvas canvas;
        core.DrawMap(canvas);
        core.OnSelectHint(aerolane::tracksmith::HintObject{track}, nullptr);
        // The To point on the last step.
        // (A marker ends the track, so the move stays enabled there.)
        const std::uint8_t* before = nullptr;
        while (core.State().toPoint.block != before) {
            before = core.State().toPoint.block;
            core.MoveSegmentPoint(aerolane::tracksmith::ID_TO_FORWARD_MINUTE);
        }
    }
    // The baseline: one walk over every block of the track.
    std::int64_t Walk() const {
        TrackWalk walk(std::as_const(*track).Data());
        TrackStep step;
        std::int64_t sum = 0;
        while (walk.Next(step)) {
            sum += step.timeStep;
        }
        return sum;
    }

    CTracksmithDoc doc;
    TrafficObject* track = nullptr;
    MapViewCore core{doc};
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One pair of moves: `back` then `forward`, each timed on its own.
void MovePair(benchmark::State& state, int back, int forward) {
    Fixture& f = TheFixture();
    double walkTotal = 0.0;
    double backTotal = 0.0;
    double forwardTotal = 0.0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(f.Walk());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(f.core.MoveSegmentPoint(back));
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(f.core.MoveSegmentPoint(forward));
        const auto t3 = Clock::now();
        walkTotal += Seconds(t1 - t0);
        backTotal += Seconds(t2 - t1);
        forwardTotal += Seconds(t3 - t2);
        state.SetIterationTime(Seconds(t3 - t1));
    }
    state.counters["walk_us"] =
        benchmark::Counter(walkTotal * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["back"] = walkTotal > 0.0 ? backTotal / walkTotal : 0.0;
    state.counters["forward"] = walkTotal > 0.0 ? forwardTotal / walkTotal : 0.0;
}

void BM_MoveOneStep(benchmark::State& state) {
    MovePair(state, aerolane::tracksmith::ID_TO_BACK, aerolane::tracksmith::ID_TO_FORWARD);
}
BENCHMARK(BM_MoveOneStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MoveOneMinute(benchmark::State& state) {
    MovePair(state, aerolane::tracksmith::ID_TO_BACK_MINUTE,
             aerolane::tracksmith::ID_TO_FORWARD_MINUTE);
}
BENCHMARK(BM_MoveOneMinute)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A hit test on empty map, which looks at every entry of the hit list; a
// thousand of them per walk, to be measurable.
void BM_HitTest(benchmark::State& state) {
    constexpr int kHitTests = 1000;
    Fixture& f = TheFixture();
    double walkTotal = 0.0;
    double hitTotal = 0.0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(f.Walk());
        const auto t1 = Clock::now();
        for (int i = 0; i < kHitTests; ++i) {
            benchmark::DoNotOptimize(f.core.HitTestMap({3 + (i & 1), 3}));
        }
        const auto t2 = Clock::now();
        walkTotal += Seconds(t1 - t0);
        hitTotal += Seconds(t2 - t1) / kHitTests;
        state.SetIterationTime(Seconds(t2 - t0));
    }
    state.counters["hit_entries"] = static_cast<double>(f.core.HitList().size());
    state.counters["ratio"] = walkTotal > 0.0 ? hitTotal / walkTotal : 0.0;
}
BENCHMARK(BM_HitTest)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
