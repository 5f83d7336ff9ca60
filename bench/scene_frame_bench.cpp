// One frame step of the hub's scene: 1,000 moving objects of collision
// class 1, all drawn near, on the stand-in host's geometry and record lists,
// in collision mode 1 (radius 85) against the same frame with collision off.
// Each object taxis along a 3 km segment at 5 m/s from a random point of a
// square airport (`--spread` metres wide, 3000 unless told), heading
// anywhere; the user aircraft stands on the ground in the middle. A frame
// is 1/60 s (546 motion clock units, one sub-step).
//
// Two identical scenes step in turns, one with collision and one without;
// each run times `--frames` frames of each, after `--warmup` untimed ones,
// and the medians over `--runs` runs are compared. The last line is
// "ratio=X share=Y": X = frame with collision / frame without, Y = frame
// with collision / 16.7 ms. Google Benchmark is not built for the Windows
// target, hence the small harness.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "common/byte_order.h"
#include "common/units.h"
#include "nexus/layout/motion_instructions.h"
#include "nexus/scene/collision_check.h"
#include "nexus/scene/collision_index.h"
#include "nexus/scene/module_memory_win32.h"
#include "nexus/scene/motion_program.h"
#include "nexus/scene/scene_objects.h"
#include "simhost/core/geometry.h"
#include "simhost/core/record_lists.h"
#include "siminterface/data_block.h"

namespace aerolane::nexus {
namespace {

using aerolane::PositionRecord;
namespace data = aerolane::sim::data;
namespace op = aerolane::nexus::motion::op;
using Clock = std::chrono::steady_clock;

constexpr int kObjects = 1000;
constexpr double kSegmentMetres = 3000;
constexpr std::int32_t kSegmentClock = 600 * 32768;  // 10 minutes
constexpr std::uint16_t kFrameClock = 546;           // 1/60 s
constexpr double kFrameMicroseconds = 1e6 / 60;
constexpr CollisionSettings kCollisionOn{1, kCollisionMaskMode1, kDefaultRadius};
constexpr CollisionSettings kCollisionOffSettings{};
constexpr double kFixed = 4294967296.0;

// The stand-in host's geometry, called directly as its services would be.
class StandInHost final : public SceneHost {
public:
    StandInHost() : data_(0x2000) {}
    aerolane::MutableByteSpan DataBlock() override { return data_; }
    DistanceBearing DistanceAndBearing(const PositionRecord& from,
                                       const PositionRecord& to) override {
        ++distanceCalls;
        const aerolane::simhost::DistanceBearing r =
            aerolane::simhost::DistanceAndBearing(from, to);
        return {r.bearing, r.distance};
    }
    void DrawModel(const void*, const PositionRecord&) override {}
    void SinCos(std::uint32_t angle16, std::int32_t& sine, std::int32_t& cosine) override {
        aerolane::simhost::SinCos(angle16, &sine, &cosine);
    }
    std::int64_t EastToLongitude(std::int64_t east, const PositionRecord& at) override {
        return aerolane::simhost::EastToLongitude(east, at);
    }
    std::uint32_t Random16() override { return random_.Next(); }
    long long distanceCalls = 0;

    template <typename T>
    void Put(std::size_t offset, T value) {
        aerolane::StoreLEUnchecked(data_.data() + offset, value);
    }
    void PutPosition(std::size_t offset, const PositionRecord& p) {
        aerolane::StorePositionRecord(data_, offset, p);
    }

private:
    std::vector<std::uint8_t> data_;
    aerolane::simhost::Random16 random_;
};

// The stand-in host's record lists behind the scene's seam.
class StandInList final : public RecordStore {
public:
    StandInList(aerolane::simhost::RecordLists& lists, std::uint32_t size) : lists_(lists) {
        list_.elementSize = size;
    }
    ~StandInList() override { lists_.Free(&list_); }
    StandInList(const StandInList&) = delete;
    StandInList& operator=(const StandInList&) = delete;
    std::uint32_t Count() const override { return list_.count; }
    std::uint8_t* At(std::uint32_t index) override {
        return index < list_.count ? list_.elements + std::size_t{index} * list_.elementSize
                                   : nullptr;
    }
    std::uint8_t* Append() override { return static_cast<std::uint8_t*>(lists_.Append(&list_)); }
    void Remove(std::uint32_t index) override {
        if (std::uint8_t* e = At(index)) {
            lists_.Remove(&list_, e);
        }
    }
    void Clear() override { lists_.Clear(&list_); }
    void Free() override { lists_.Free(&list_); }

private:
    aerolane::simhost::RecordLists& lists_;
    aerolane::sim::RecordList list_{};
};

class NoEvents final : public HostEvents {
public:
    void Add(std::uint32_t, aerolane::sim::EventHandler) override {}
    void Remove(std::uint32_t, aerolane::sim::EventHandler) override {}
};

void SIMCALL NoHandler() {}

// A client's object: the block, a model, and its program: one segment, then
// the end.
struct ClientObject {
    ObjectBlock block;
    std::uint8_t variables[72];
    std::uint8_t model[16];
    std::uint8_t program[52];
};
constexpr std::size_t kModelOffset = offsetof(ClientObject, model);
constexpr std::size_t kProgramOffset = offsetof(ClientObject, program);

PositionRecord AirportCentre() {
    PositionRecord p{};
    p.latitude = static_cast<std::int64_t>(aerolane::DegreesToLatitudeUnits(45.0) * kFixed);
    p.longitude = static_cast<std::int64_t>(7.0 * aerolane::kAngle32PerDegree * kFixed);
    return p;
}

class Scene {
public:
    Scene(std::uint32_t seed, double spread)
        : objects_(lists_, kObjectEntrySize),
          movers_(lists_, kMoverSize),
          list_(SceneParts{objects_, movers_, memory_, host_, events_, &NoHandler, &NoHandler}),
          motion_(list_, host_, memory_, effects_),
          clients_(kObjects) {
        list_.UseMotionPrograms(motion_);
        const PositionRecord centre = AirportCentre();
        host_.Put<std::uint16_t>(data::kRate, 256);
        host_.Put<std::uint16_t>(data::kFrameTime, kFrameClock);
        host_.Put<std::uint8_t>(data::kUserOnGround, 1);
        host_.PutPosition(data::kUserPosition, centre);
        host_.PutPosition(data::kViewpointPosition, centre);
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> place(-spread / 2, spread / 2);
        for (ClientObject& c : clients_) {
            Fill(c, Offset(centre, place(random), place(random)),
                 static_cast<std::uint32_t>(random()));
            list_.AddSceneObject(AddressOf(c));
        }
        list_.OnSceneDraw();
        list_.OnFrame(kCollisionOffSettings);  // the programs start their segments
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void Frame(const CollisionSettings& collision) { list_.OnFrame(collision); }

    // Every object moving and drawn near, as the benchmark means it.
    bool AsMeant() {
        if (movers_.Count() != kObjects) {
            return false;
        }
        for (std::uint32_t i = 0; i < movers_.Count(); ++i) {
            const auto* mover = reinterpret_cast<const Mover*>(movers_.At(i));
            const auto* block = reinterpret_cast<const ObjectBlock*>(
                memory_.Bytes(mover->object, kObjectBlockSize));
            if ((mover->moverFlags & mover_flags::kMoving) == 0 ||
                (block->objectFlags & kCollisionMaskMode1) != kCollisionMaskMode1) {
                return false;
            }
        }
        return true;
    }

    std::vector<const ObjectBlock*> Blocks() const {
        std::vector<const ObjectBlock*> blocks;
        for (const ClientObject& c : clients_) {
            blocks.push_back(&c.block);
        }
        return blocks;
    }
    CollisionUser User() {
        return {true, aerolane::LoadPositionRecord(host_.DataBlock(), data::kUserPosition).value()};
    }
    StandInHost& Host() { return host_; }

private:
    static Address AddressOf(const ClientObject& c) {
        return static_cast<Address>(reinterpret_cast<std::uintptr_t>(&c));
    }

    PositionRecord Offset(const PositionRecord& at, double north, double east) {
        PositionRecord p = at;
        p.latitude += static_cast<std::int64_t>(north * kFixed);
        p.longitude += host_.EastToLongitude(static_cast<std::int64_t>(east * kFixed), at);
        return p;
    }

    void Fill(ClientObject& c, const PositionRecord& at, std::uint32_t heading) {
        std::memset(&c, 0, sizeof c);
        c.block.nearModel = kModelOffset;
        c.block.farModel = kModelOffset;
        c.block.visibleRange = 20000;
        c.block.nearRange = 10000;
        c.block.objectFlags = object_flags::kCollisionClass1;
        c.block.motion = kProgramOffset;
        c.block.position = at;
        c.block.position.heading = heading;
        // 0x0207: to current + increments, the speed field a duration (0x80).
        const double turn = static_cast<double>(heading) / kFixed * 2 * 3.14159265358979;
        const PositionRecord end =
            Offset(at, kSegmentMetres * std::cos(turn), kSegmentMetres * std::sin(turn));
        PositionRecord by{};
        by.latitude = end.latitude - at.latitude;
        by.longitude = end.longitude - at.longitude;
        std::uint8_t* p = c.program;
        aerolane::StoreLEUnchecked<std::uint16_t>(p, op::kSegmentByFlags);
        aerolane::StoreLEUnchecked<std::uint16_t>(p + 2, 48);
        aerolane::StorePositionRecord({p + 4, aerolane::kPositionRecordSize}, 0, by);
        aerolane::StoreLEUnchecked<std::int32_t>(p + 40, kSegmentClock);
        aerolane::StoreLEUnchecked<std::uint32_t>(p + 44, 0x80);
        aerolane::StoreLEUnchecked<std::uint16_t>(p + 48, op::kEnd);
        aerolane::StoreLEUnchecked<std::uint16_t>(p + 50, 4);
    }

    StandInHost host_;
    aerolane::simhost::RecordLists lists_;
    StandInList objects_;
    StandInList movers_;
    ModuleMemory memory_;
    NoEvents events_;
    MotionEffects effects_;
    SceneObjectList list_;
    MotionInterpreter motion_;
    std::vector<ClientObject> clients_;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename F>
double MicrosecondsPer(int times, F&& f) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < times; ++i) {
        f();
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / times;
}

// How many host answers any check that keeps the plain loop's answer needs
// at least: one for each mover with another (or the user) within the
// radius, whose bearing only the host gives.
int LeastHostAnswers(std::span<const ObjectBlock* const> blocks, const CollisionUser& user,
                     SceneHost& host) {
    int least = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const ObjectBlock* own = blocks[i];
        if ((own->objectFlags & kCollisionOn.mask) != kCollisionOn.mask) {
            continue;
        }
        bool near =
            user.onGround &&
            host.DistanceAndBearing(own->position, user.position).distance <= kCollisionOn.radius;
        for (std::size_t j = 0; j < blocks.size() && !near; ++j) {
            near = j != i && (blocks[j]->objectFlags & kYieldedTo) == kYieldedTo &&
                   host.DistanceAndBearing(own->position, blocks[j]->position).distance <=
                       kCollisionOn.radius;
        }
        least += near ? 1 : 0;
    }
    return least;
}

// The index against the plain loop on the scene as it stands: every decision
// the same, and what each costs for all movers.
bool CompareChecks(Scene& scene) {
    const std::vector<const ObjectBlock*> blocks = scene.Blocks();
    const CollisionUser user = scene.User();
    CollisionIndex index;
    index.Build(blocks, kCollisionOn, scene.Host());
    int yields = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const bool plain = MustYield(blocks, i, user, kCollisionOn, scene.Host());
        if (plain != index.MustYield(i, user)) {
            std::printf("FAILED: the index and the plain loop differ for mover %u\n",
                        static_cast<unsigned>(i));
            return false;
        }
        yields += plain ? 1 : 0;
    }
    const double plainTime = MicrosecondsPer(3, [&] {
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            (void)MustYield(blocks, i, user, kCollisionOn, scene.Host());
        }
    });
    const double indexTime = MicrosecondsPer(30, [&] {
        index.Build(blocks, kCollisionOn, scene.Host());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            (void)index.MustYield(i, user);
        }
    });
    std::printf(
        "collision check of %d movers (%d held back, indexed: %s): plain loop %.1f us, "
        "index %.1f us\n",
        kObjects, yields, index.Indexed() ? "yes" : "no", plainTime, indexTime);
    return true;
}

int Argument(int argc, char** argv, const char* name, int fallback) {
    // Whole numbers of at least 1.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            return std::max(1, std::atoi(argv[i + 1]));
        }
    }
    return fallback;
}

int BenchMain(int argc, char** argv) {
    const int runs = Argument(argc, argv, "--runs", 31);
    const int frames = Argument(argc, argv, "--frames", 20);
    const int warmup = Argument(argc, argv, "--warmup", 20);
    const int spread = Argument(argc, argv, "--spread", 3000);

    auto withCollision = std::make_unique<Scene>(7, spread);
    auto without = std::make_unique<Scene>(7, spread);
    if (!withCollision->AsMeant() || !without->AsMeant()) {
        std::printf("FAILED: not every object moves and is drawn near\n");
        return 1;
    }
    if (!CompareChecks(*withCollision)) {
        return 1;
    }
    for (int i = 0; i < warmup; ++i) {
        withCollision->Frame(kCollisionOn);
        without->Frame(kCollisionOffSettings);
    }
    std::vector<double> on;
    std::vector<double> off;
    for (int r = 0; r < runs; ++r) {
        on.push_back(MicrosecondsPer(frames, [&] { withCollision->Frame(kCollisionOn); }));
        off.push_back(MicrosecondsPer(frames, [&] { without->Frame(kCollisionOffSettings); }));
    }
    if (!withCollision->AsMeant() || !without->AsMeant()) {
        std::printf("FAILED: objects stopped or left during the runs\n");
        return 1;
    }
    // What the host's distance costs, against which the check's share reads.
    StandInHost& host = withCollision->Host();
    host.distanceCalls = 0;
    withCollision->Frame(kCollisionOn);
    const long long calls = host.distanceCalls;
    const std::vector<const ObjectBlock*> blocks = withCollision->Blocks();
    unsigned sink = 0;
    const double callTime = MicrosecondsPer(20000, [&, n = std::size_t{0}]() mutable {
        sink += host.DistanceAndBearing(blocks[n % blocks.size()]->position,
                                        blocks[(n * 7 + 1) % blocks.size()]->position)
                    .distance;
        ++n;
    });
    std::printf("host distance calls in a frame with collision: %lld, %.0f ns each%s\n", calls,
                callTime * 1000, sink == 0 ? " " : "");
    const int least = LeastHostAnswers(blocks, withCollision->User(), host);
    const double onMedian = Median(on);
    const double offMedian = Median(off);
    std::printf(
        "frame step of %d movers on %d m, median of %d runs of %d frames: with collision "
        "%.1f us, without %.1f us (60 Hz frame: %.0f us)\n",
        kObjects, spread, runs, frames, onMedian, offMedian, kFrameMicroseconds);
    // What no check that keeps the host's answer can go below, and what is
    // left for the check's own work.
    const double floor = offMedian + least * callTime;
    std::printf(
        "at least %d host answers a frame (movers with another within the radius): floor "
        "%.1f us (ratio %.3f, share %.4f); the check's own work %.1f us\n",
        least, floor, floor / offMedian, floor / kFrameMicroseconds,
        onMedian - offMedian - static_cast<double>(calls) * callTime);
    std::printf("ratio=%.3f share=%.4f\n", onMedian / offMedian, onMedian / kFrameMicroseconds);
    return 0;
}

}  // namespace
}  // namespace aerolane::nexus

int main(int argc, char** argv) {
    return aerolane::nexus::BenchMain(argc, argv);
}
