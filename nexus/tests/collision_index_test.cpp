/*
 * Checks that CollisionIndex gives the same yield decisions as the plain MustYield loop, which
 * serves as the reference. RandomFrames draws scenes from a seeded generator and places movers
 * through a TestHost, whose EastUnitsPerMetre has to agree with its own DistanceAndBearing for
 * offsets in metres to come out right. In a frame the index is built once; then both answers are
 * taken for a mover before that mover advances and the index is told through Moved. A second test
 * uses fixed rows of movers to pin down when Build indexes and when it declines, comparing the
 * answers either way.
 */
#include "nexus/scene/collision_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "common/units.h"
#include "nexus/tests/scene_fakes.h"

namespace aerolane::nexus {
namespace {

// Two to the 32nd: dividing a 32.32 coordinate by it gives units with their fraction, multiplying
// goes back.
constexpr double kFixed = 4294967296.0;

// The offset between two coordinates, in units. The subtraction is unsigned because it may wrap,
// which is undefined for signed integers; read back as signed, it is the short way round. From
// 0x7FFFFFFF00000000 to 0x8000000000000000 the difference is 0x100000000, so 1 unit and not nearly
// a full turn back.
double Wrapped(std::int64_t to, std::int64_t from) {
    return static_cast<double>(static_cast<std::int64_t>(static_cast<std::uint64_t>(to) -
                                                         static_cast<std::uint64_t>(from))) /
           kFixed;
}

// Turns plane offsets into a bearing in 1/65536 turns clockwise from north and a whole distance.
// For 0 north and 40 east atan2 gives a quarter turn, so the answer is 16384 and 40. Westerly
// offsets come out of atan2 negative, hence the added turn.
DistanceBearing Answer(double north, double east, double distance) {
    double turns = std::atan2(east, north) / (2 * std::numbers::pi);
    if (turns < 0) {
        turns += 1;
    }
    // A bearing just short of north, such as 0.999999 turns, rounds to 65536, and the mask brings
    // it back to 0. The distance is capped before the cast because converting a double beyond the
    // 32-bit range is undefined.
    return {static_cast<std::uint32_t>(std::lround(turns * 65536)) & 0xFFFFU,
            static_cast<std::uint32_t>(std::min(std::round(distance), 4294967295.0))};
}

// Hosts of other shapes than the flat fake; each also says how far a metre
// north or east is in its units, so one scene generator serves them all.
class TestHost : public SceneHost {
public:
    aerolane::MutableByteSpan DataBlock() override { return {}; }
    void DrawModel(const void*, const aerolane::PositionRecord&) override {}
    void SinCos(std::uint32_t, std::int32_t& sine, std::int32_t& cosine) override {
        sine = 0, cosine = 32768;
    }
    std::int64_t EastToLongitude(std::int64_t east, const aerolane::PositionRecord&) override {
        return east;
    }
    std::uint32_t Random16() override { return 0; }
    // Longitude units (32.32) of one metre east at `latitude`.
    virtual double EastUnitsPerMetre(std::int64_t latitude) const = 0;
};

// A round earth: latitude units are metres, longitude shrinks with the
// cosine of the mean latitude, the short way round.
class RoundHost final : public TestHost {
public:
    DistanceBearing DistanceAndBearing(const aerolane::PositionRecord& from,
                                       const aerolane::PositionRecord& to) override {
        const double north = Wrapped(to.latitude, from.latitude);
        const double mean = (Radians(from.latitude) + Radians(to.latitude)) / 2;
        // At 60 degrees the cosine is 0.5, so a longitude offset worth 100 m at the equator counts
        // as 50 m here. The floor of 1e-3 matches the one in EastUnitsPerMetre, where it keeps the
        // divisor away from zero at a pole.
        const double east = Wrapped(to.longitude, from.longitude) /
                            aerolane::kLongitudeUnitsPerMetreAtEquator *
                            std::max(std::cos(mean), 1e-3);
        return Answer(north, east, std::hypot(north, east));
    }
    double EastUnitsPerMetre(std::int64_t latitude) const override {
        return kFixed * aerolane::kLongitudeUnitsPerMetreAtEquator /
               std::max(std::cos(Radians(latitude)), 1e-3);
    }

private:
    static double Radians(std::int64_t latitude) {
        return static_cast<double>(latitude) / kFixed / aerolane::kLatitudeUnitsPer90Degrees *
               (std::numbers::pi / 2);
    }
};

// Distance as the larger of the two offsets: 1/sqrt(2) of the plane distance
// on the diagonals, and east units counted at 0.7 of north ones.
class SquareHost final : public TestHost {
public:
    DistanceBearing DistanceAndBearing(const aerolane::PositionRecord& from,
                                       const aerolane::PositionRecord& to) override {
        const double north = Wrapped(to.latitude, from.latitude);
        const double east = Wrapped(to.longitude, from.longitude) * 0.7;
        return Answer(north, east, std::max(std::abs(north), std::abs(east)));
    }
    // Undoes the 0.7 above: 10 m east becomes about 14.29 longitude units, which
    // DistanceAndBearing counts as 10 again.
    double EastUnitsPerMetre(std::int64_t) const override { return kFixed / 0.7; }
};

// The project's flat fake: whole units only.
class FlatHost final : public TestHost {
public:
    DistanceBearing DistanceAndBearing(const aerolane::PositionRecord& from,
                                       const aerolane::PositionRecord& to) override {
        return flat_.DistanceAndBearing(from, to);
    }
    double EastUnitsPerMetre(std::int64_t) const override { return kFixed; }

private:
    // Declared in the order they depend on each other: memory_ is built from journal_, and flat_
    // from both.
    testing::Journal journal_;
    testing::FakeMemory memory_{journal_};
    testing::FakeSceneHost flat_{journal_, memory_};
};

// Random frames: movers in clusters or spread wide, near the antimeridian
// or a pole now and then, flags, headings and the user at random; between
// frames movers come and go. Every decision of the index is compared with
// the plain loop's, mover by mover, while the movers advance.
class RandomFrames {
public:
    // The host is held by reference and must outlive this object. All randomness comes from the
    // one generator, so adding, removing or reordering a draw changes every scene after it for the
    // same seed.
    RandomFrames(TestHost& host, std::uint32_t seed) : host_(host), random_(seed) {}

    // Sums over one Run. A decision is one mover in one sub-step, null entries included; yields
    // counts the plain loop's yes answers, whatever the index said.
    struct Totals {
        int frames = 0;
        int indexedFrames = 0;
        int decisions = 0;
        int yields = 0;
        int mismatches = 0;
    };

    // Frame 0 has to start with NewScene, since ComeAndGo adds movers around centres_ and with
    // settings that only NewScene fills. A run of 1500 frames therefore plays 30 scenes, each
    // changed step by step over 49 further frames.
    Totals Run(int frames) {
        Totals totals;
        for (int f = 0; f < frames; ++f) {
            if (f % 50 == 0) {
                NewScene();
            } else {
                ComeAndGo();
            }
            Frame(totals);
        }
        return totals;
    }

private:
    using Position = aerolane::PositionRecord;

    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    double Real(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    bool Chance(double p) { return Real(0, 1) < p; }

    Position Offset(const Position& at, double northMetres, double eastMetres) const {
        Position p = at;
        p.latitude += static_cast<std::int64_t>(northMetres * kFixed);
        // The sum is unsigned so that a mover pushed east across the antimeridian wraps to the
        // negative side instead of overflowing. The scale is taken at the starting latitude, and
        // the heading is carried over from the start.
        p.longitude =
            static_cast<std::int64_t>(static_cast<std::uint64_t>(p.longitude) +
                                      static_cast<std::uint64_t>(static_cast<std::int64_t>(
                                          eastMetres * host_.EastUnitsPerMetre(at.latitude))));
        return p;
    }

    Position Centre() {
        Position p{};
        const double degrees =
            Chance(0.1) ? Real(79.0, 89.9) * (Chance(0.5) ? 1 : -1) : Real(-70.0, 70.0);
        p.latitude = static_cast<std::int64_t>(aerolane::DegreesToLatitudeUnits(degrees) * kFixed);
        // The largest whole unit before the sign changes: one more unit east wraps to the most
        // negative longitude, so a cluster around this centre has movers on both sides of the
        // seam.
        p.longitude = Chance(0.2) ? static_cast<std::int64_t>(0x7FFFFFFF00000000)  // antimeridian
                                  : static_cast<std::int64_t>(std::uint64_t{random_()} << 32U);
        return p;
    }

    // The bits are drawn independently, so about 72 in 100 movers (0.85 times 0.85) have both
    // class 1 and drawn-near, and the rest lack one or both.
    std::uint16_t Flags() {
        std::uint16_t flags = 0;
        if (Chance(0.85)) {
            flags |= object_flags::kCollisionClass1;
        }
        if (Chance(0.15)) {
            flags |= object_flags::kCollisionClass2;
        }
        if (Chance(0.85)) {
            flags |= object_flags::kDrawnNear;
        }
        return flags;
    }

    ObjectBlock NewObject() {
        ObjectBlock b{};
        b.objectFlags = Flags();
        const Position& centre =
            centres_[static_cast<std::size_t>(Uniform(0, static_cast<int>(centres_.size()) - 1))];
        // The distance from the centre is drawn evenly, not the area, so movers crowd towards the
        // middle of a cluster.
        const double spread = spread_ * Real(0, 1);
        const double angle = Real(0, 2 * std::numbers::pi);
        b.position = Offset(centre, spread * std::cos(angle), spread * std::sin(angle));
        b.position.heading = static_cast<std::uint32_t>(random_());
        return b;
    }

    void NewScene() {
        const std::uint32_t radii[] = {0, 1, 20, 85, 85, 85, 200, 500};
        // The radius is stored first because the next statement copies it into whichever mode is
        // chosen. 85 is listed three times and so comes up in 3 of 8 scenes; 0 and 1 try reaches
        // in which hardly anything lies.
        settings_.radius = radii[Uniform(0, 7)];
        settings_ = Chance(0.8) ? CollisionSettings{1, kCollisionMaskMode1, settings_.radius}
                                : CollisionSettings{2, kCollisionMaskMode2, settings_.radius};
        centres_.clear();
        const Position first = Centre();
        centres_.push_back(first);
        for (int c = Uniform(0, 4); c > 0; --c) {  // other airports, up to 100 km off
            centres_.push_back(Offset(first, Real(-1e5, 1e5), Real(-1e5, 1e5)));
        }
        // Dense clusters within a few radii, airport-wide, or spread out.
        const double spreads[] = {2.0 * settings_.radius + 5, 4.0 * settings_.radius + 5, 2000,
                                  20000};
        // With a radius of 85 the choices are 175, 345, 2000 and 20000 metres. NewObject reads
        // spread_ and centres_, so both are set before the movers are made.
        spread_ = spreads[Uniform(0, 3)];
        blocks_.clear();
        for (int n = Uniform(0, 80); n > 0; --n) {
            blocks_.push_back(std::make_unique<ObjectBlock>(NewObject()));
        }
    }

    void ComeAndGo() {
        for (int k = Uniform(0, 3); k > 0; --k) {
            const auto at =
                static_cast<std::ptrdiff_t>(Uniform(0, static_cast<int>(blocks_.size())));
            // The drawn position may equal the size, which is a valid place to insert but not to
            // erase; in that case, or with no movers left, a new one is inserted. Changes in the
            // middle shift the indices of the movers behind them.
            if (Chance(0.5) && !blocks_.empty() &&
                at < static_cast<std::ptrdiff_t>(blocks_.size())) {
                blocks_.erase(blocks_.begin() + at);
            } else {
                blocks_.insert(blocks_.begin() + at, std::make_unique<ObjectBlock>(NewObject()));
            }
        }
        for (auto& b : blocks_) {
            if (Chance(0.05)) {
                b->objectFlags = Flags();
            }
        }
    }

    CollisionUser User() {
        CollisionUser user;
        user.onGround = Chance(0.5);
        const Position near = blocks_.empty() ? Centre() : blocks_[0]->position;
        // Mostly within about two radii of the first mover, so that frames with the user in reach
        // and just out of reach both occur; otherwise up to 5 km off along each axis.
        const double off = Chance(0.7) ? Real(0, 2.0 * settings_.radius + 2) : Real(0, 5000);
        user.position = Offset(near, off * Real(-1, 1), off * Real(-1, 1));
        user.position.heading = static_cast<std::uint32_t>(random_());
        return user;
    }

    // A mover's sub-step: mostly a few metres, now and then a jump across
    // cells, and a turn.
    void Advance(ObjectBlock& b) {
        const double metres = Chance(0.05) ? Real(-3000, 3000) : Real(-30, 30);
        b.position = Offset(b.position, metres * Real(-1, 1), metres * Real(-1, 1));
        // A turn of at most 0x10000000, a sixteenth of a circle or 22.5 degrees, either way. A
        // negative turn converts to unsigned and wraps, as headings do.
        if (Chance(0.3)) {
            b.position.heading += static_cast<std::uint32_t>(Uniform(-0x10000000, 0x10000000));
        }
    }

    // Plays one frame: the index is built from the starting positions and then has to stay right
    // through one to three sub-steps on Moved calls alone, with no rebuild.
    void Frame(Totals& totals) {
        std::vector<const ObjectBlock*> objects;
        for (const auto& b : blocks_) {
            // A null entry keeps its slot, so index i means the same mover in objects and blocks_;
            // the advance below relies on that.
            objects.push_back(Chance(0.03) ? nullptr : b.get());
        }
        const CollisionUser user = User();
        CollisionIndex index(Uniform(0, 1) == 0 ? 0 : 8);
        index.Build(objects, settings_, host_);
        ++totals.frames;
        totals.indexedFrames += index.Indexed() ? 1 : 0;
        for (int sub = Uniform(1, 3); sub > 0; --sub) {
            for (std::size_t i = 0; i < objects.size(); ++i) {
                // Both answers are taken from the same positions, before mover i moves. Movers
                // with lower indices have already advanced in this sub-step, those with higher
                // ones have not.
                const bool plain = MustYield(objects, i, user, settings_, host_);
                const bool indexed = index.MustYield(i, user);
                ++totals.decisions;
                totals.yields += plain ? 1 : 0;
                if (plain != indexed) {
                    ++totals.mismatches;
                    ADD_FAILURE() << "mover " << i << " of " << objects.size() << ": plain "
                                  << plain << ", index " << indexed << ", radius "
                                  << settings_.radius;
                }
                if (objects[i] != nullptr) {
                    Advance(*blocks_[i]);
                }
                // Has to come after Advance and before the next mover is decided, because the
                // plain loop reads the new position at once. It is called for null entries too.
                index.Moved(i);
            }
        }
    }

    TestHost& host_;
    std::mt19937 random_;
    CollisionSettings settings_{};
    std::vector<Position> centres_;
    double spread_ = 0;
    std::vector<std::unique_ptr<ObjectBlock>> blocks_;
};

TEST(CollisionIndexTest, AnswersAsThePlainLoopOnRandomFramesOnEveryHostShape) {
    struct Case {
        const char* name;
        std::unique_ptr<TestHost> host;
    };
    Case cases[] = {{"round", std::make_unique<RoundHost>()},
                    {"square", std::make_unique<SquareHost>()},
                    {"flat", std::make_unique<FlatHost>()}};
    // Each host shape gets its own fixed seed, 12, 13 and 14, and so its own scenes.
    std::uint32_t seed = 12;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RandomFrames::Totals t = RandomFrames(*c.host, seed++).Run(1500);
        EXPECT_EQ(t.mismatches, 0);
        // Not vacuous: the index answered most frames, and both answers came.
        EXPECT_GT(t.indexedFrames, t.frames / 2);
        EXPECT_GT(t.yields, t.decisions / 100);
        EXPECT_LT(t.yields, t.decisions / 2);
    }
}

// The cases where the assumption cannot be trusted answer by the plain loop.
TEST(CollisionIndexTest, FallsBackWhereTheHostsScaleCannotBeTrusted) {
    RoundHost host;
    // A line of movers running north from the given latitude, all on longitude 0 and heading
    // north. Latitude units are metres on RoundHost, so the spacing is added directly: 40 movers
    // 50 m apart span 1950 m.
    const auto row = [](double degrees, double metresApart, int count) {
        std::vector<ObjectBlock> blocks(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            blocks[i].objectFlags = kYieldedTo;
            blocks[i].position.latitude = static_cast<std::int64_t>(
                (aerolane::DegreesToLatitudeUnits(degrees) + metresApart * static_cast<double>(i)) *
                kFixed);
        }
        return blocks;
    };
    struct Case {
        const char* what;
        std::vector<ObjectBlock> blocks;
        CollisionSettings settings;
        bool indexed;
    };
    const CollisionSettings mode1{1, kCollisionMaskMode1, 85};
    // The first row is the one expected to be indexed, and the others each change one thing about
    // it. With a radius of 85 its movers reach the neighbours 50 m away but not those at 100 m. In
    // the equator row, 39 gaps of 170 km make 6630 km, about 60 degrees of latitude.
    Case cases[] = {
        {"an airport's worth", row(45, 50, 40), mode1, true},
        {"few movers", row(45, 50, 10), mode1, false},
        {"near a pole", row(85, 50, 40), mode1, false},
        {"from the equator to 60 degrees", row(0, 1.7e5, 40), mode1, false},
        {"collision off", row(45, 50, 40), CollisionSettings{}, false},
        {"a radius that reaches everything", row(45, 50, 40),
         CollisionSettings{1, kCollisionMaskMode1, 0xFFFFFFFFU}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<const ObjectBlock*> objects;
        for (const ObjectBlock& b : c.blocks) {
            objects.push_back(&b);
        }
        CollisionIndex index;
        index.Build(objects, c.settings, host);
        EXPECT_EQ(index.Indexed(), c.indexed);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // Declining to index must not change the outcome, so the answers are compared in the
            // fallback cases as well.
            EXPECT_EQ(index.MustYield(i, {}), MustYield(objects, i, {}, c.settings, host));
        }
    }
}

}  // namespace
}  // namespace aerolane::nexus
