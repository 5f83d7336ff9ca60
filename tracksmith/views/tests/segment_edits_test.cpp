// The track segment edits and the Track Segment command on small tracks built
// block by block. Tracks run north along the latitude (1 unit = 1 m), so each
// step's distance is its latitude difference.
#include "tracksmith/views/segment_edits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "common/byte_order.h"
#include "common/fixed_point.h"
#include "common/units.h"
#include "tracksmith/document/track_walk.h"
#include "tracksmith/views/segment_command.h"
#include "tracksmith/views/segment_points_at.h"
#include "tracksmith/views/tests/map_test_support.h"

namespace aerolane::tracksmith {
namespace {

using testing::TestDocument;
using testing::TrackBytes;

// Builds short tracks as raw bytes, applies a segment edit between two points and reads the
// changed fields back from the bytes. Segment holds the bytes and both points for direct calls to
// the edits; CommandFixture goes through a document and the form instead, while HintLog keeps what
// an observer sees at each hint. The refusal tests compare bytes and points with copies taken
// before the edit. Step indexes count position blocks and waits as well as samples, so an index is
// not a sample number.
constexpr std::uint8_t kSpeedStep = 0x00;
// With this flag a sample's step value is a time in 1/32768 s, without it a speed in 1/65536 m/s.
constexpr std::uint8_t kTimeStep = kSampleTimeStepFlag;
// The unit of a sample's step value, not of a wait: Wait(256) is also one second.
constexpr std::uint32_t kOneSecond = 32768;
constexpr double kAltitudeUnit = 1.0 / 65536.0;  // what a stored altitude keeps of a metre

// The offsets of the step blocks, in walk order.
std::vector<std::size_t> StepOffsets(std::span<const std::uint8_t> data) {
    // Index 0 is the opening position block. Markers, headers and the end block get no index, so
    // in ThreeSamples the last sample is step 4: position, two samples, wait, sample.
    std::vector<std::size_t> offsets;
    TrackWalk walk(data);
    TrackStep step;
    while (walk.NextStep(step)) {
        offsets.push_back(step.offset);
    }
    return offsets;
}

std::uint32_t StepValueAt(std::span<const std::uint8_t> data, std::size_t offset) {
    // The load is unchecked, so the offset has to be that of a sample block inside the data, as
    // StepOffsets gives it.
    return LoadLEUnchecked<std::uint32_t>(data.data() + offset + kSampleStepOffset);
}
double AltitudeAt(std::span<const std::uint8_t> data, std::size_t offset) {
    // Altitudes are signed 32.32 fixed point in metres, at the same offset in position blocks and
    // samples.
    return FixedToDouble(
        LoadLEUnchecked<std::int64_t>(data.data() + offset + kTripleAltitudeOffset));
}
void PutAltitude(std::vector<std::uint8_t>& data, std::size_t offset, double metres) {
    // Cuts the height to 1/65536 m first and then shifts it into 32.32, which leaves the low 16
    // bits zero. 304.8 m becomes 19975372 (from 19975372.8) times 65536.
    StoreLEUnchecked<std::int64_t>(data.data() + offset + kTripleAltitudeOffset,
                                   static_cast<std::int64_t>(std::trunc(metres * 65536.0)) * 65536);
}

// A track's bytes with its From and To points standing on step blocks.
struct Segment {
    // The points belong to this buffer and not to its contents: points taken from an equal copy
    // are refused, as PointsThatAreNotOnTheTrackAreRefused shows.
    std::vector<std::uint8_t> data;
    SegmentPoint from;
    SegmentPoint to;

    Segment(std::vector<std::uint8_t> bytes, std::size_t fromIndex, std::size_t toIndex)
        : data(std::move(bytes)) {
        // Read from the member after the move, so that the points stand on the bytes the edits
        // will get. The result is dereferenced unchecked, so both indexes must name existing
        // steps. The last argument is the longitude scale, here one unit per metre.
        from = *PointOnStepIndex(data, fromIndex, 1);
        to = *PointOnStepIndex(data, toIndex, 1);
    }
    std::span<std::uint8_t> Data() { return data; }
    // Walks the track again on each call; at() throws when a test asks for a step the track does
    // not have.
    std::size_t Step(std::size_t index) const { return StepOffsets(data).at(index); }
};

// Position, then samples 100, 200 and 300 m apart with a wait of one second
// between the second and the third; every time step one second.
std::vector<std::uint8_t> ThreeSamples(std::uint8_t first, std::uint8_t second,
                                       std::uint8_t third) {
    // The steps are 0 position, 1 and 2 samples, 3 wait and 4 sample. The old times add up to 4 s
    // at the last one.
    return TrackBytes()
        .Position(0, 0)
        .Sample(100, 0, kOneSecond, first)
        .Sample(300, 0, kOneSecond, second)
        .Wait(256)
        .Marker()
        .Sample(600, 0, kOneSecond, third)
        .End()
        .Bytes();
}

TEST(SegmentEditsTest, ConstantSpeedGivesTimeSteppedSamplesDistanceOverSpeed) {
    // At 50 m/s the steps take 2, 4, 0 (the wait: no distance) and 6 s; a
    // speed-stepped sample gets 50 m/s in 1/65536 m/s instead.
    constexpr std::uint32_t kSpeed = 50 * 65536;
    // In the first case the To time starts at 4 s. The samples go from 1 s to 2, 4 and 6 s, adding
    // 1, 3 and 5, and the wait loses its second, which gives 12. The speed-stepped cases end at 12
    // as well, because their old step value also counted as one second and their new time is
    // distance over speed.
    const struct {
        const char* name;
        std::size_t from;
        std::size_t to;
        std::uint32_t expected[3];  // the three samples' step values after
        std::uint8_t flags[3];
        double toTime;  // old To time + new times - old time steps
    } cases[] = {
        {"time steps",
         0,
         4,
         {2 * kOneSecond, 4 * kOneSecond, 6 * kOneSecond},
         {kTimeStep, kTimeStep, kTimeStep},
         4 + 1 + 3 - 1 + 5},
        {"speed steps", 0, 4, {kSpeed, kSpeed, kSpeed}, {kSpeedStep, kSpeedStep, kSpeedStep}, 12},
        {"mixed",
         0,
         4,
         {2 * kOneSecond, kSpeed, 6 * kOneSecond},
         {kTimeStep, kSpeedStep, kTimeStep},
         12},
        // The From block is no step of its segment: the first sample keeps
        // its value when From stands on it.
        {"from the first sample",
         1,
         2,
         {kOneSecond, 4 * kOneSecond, kOneSecond},
         {kTimeStep, kTimeStep, kTimeStep},
         2 + 3},
        {"to the wait",
         1,
         3,
         {kOneSecond, 4 * kOneSecond, kOneSecond},
         {kTimeStep, kTimeStep, kTimeStep},
         3 + 3 - 1},
    };
    for (const auto& c : cases) {
        // Each case gets new bytes, since a successful edit overwrites them in place.
        Segment s(ThreeSamples(c.flags[0], c.flags[1], c.flags[2]), c.from, c.to);
        ASSERT_EQ(SetConstantSpeed(s.Data(), s.from, s.to, 50.0, 1), SegmentEditError::kNone)
            << c.name;
        EXPECT_EQ(StepValueAt(s.data, s.Step(1)), c.expected[0]) << c.name;
        EXPECT_EQ(StepValueAt(s.data, s.Step(2)), c.expected[1]) << c.name;
        // The third sample is step 4 because the wait takes index 3.
        EXPECT_EQ(StepValueAt(s.data, s.Step(4)), c.expected[2]) << c.name;
        EXPECT_DOUBLE_EQ(s.to.time, c.toTime) << c.name;
        // Holds for the case that ends on the wait too: the To point takes the set speed although
        // its own block covers no distance.
        EXPECT_DOUBLE_EQ(s.to.speed, 50.0) << c.name;
    }
}

TEST(SegmentEditsTest, ConstantSpeedCountsEastWestDistanceInLongitudeScaleUnits) {
    // 3 m north and 4 m east (400 longitude units at a scale of 100): 5 m.
    Segment s(TrackBytes().Position(0, 0).Sample(3, 400).End().Bytes(), 0, 1);
    // Without the scale the step would be about 400 m long and take some 80 s.
    ASSERT_EQ(SetConstantSpeed(s.Data(), s.from, s.to, 5.0, 100), SegmentEditError::kNone);
    EXPECT_EQ(StepValueAt(s.data, s.Step(1)), kOneSecond);
}

TEST(SegmentEditsTest, TargetSpeedChangesEvenlyPerMetre) {
    // Four steps of 100 m. From the position block the speed starts at the
    // first step's old speed: 100 m in 10 s. Towards 30 m/s over 400 m the
    // midpoint speeds are 12.5, 17.5, 22.5 and 27.5 m/s.
    const double middles[] = {12.5, 17.5, 22.5, 27.5};
    // The first sample stays time-stepped in both rounds, so that its 10 s give the starting speed
    // of 10 m/s; only the other three change their kind.
    for (const std::uint8_t flags : {kTimeStep, kSpeedStep}) {
        Segment s(TrackBytes()
                      .Position(0, 0)
                      .Sample(100, 0, 10 * kOneSecond, kTimeStep)
                      .Sample(200, 0, kOneSecond, flags)
                      .Sample(300, 0, kOneSecond, flags)
                      .Sample(400, 0, kOneSecond, flags)
                      .End()
                      .Bytes(),
                  0, 4);
        ASSERT_EQ(BringToTargetSpeed(s.Data(), s.from, s.to, 30.0, 1), SegmentEditError::kNone);
        // The old To time, 10 + 1 + 1 + 1 s. The loop then adds each step's new time and takes off
        // its old one.
        double toTime = 13.0;
        for (std::size_t i = 0; i < 4; ++i) {
            const double seconds = 100.0 / middles[i];
            const bool time = i == 0 || flags == kTimeStep;
            // The casts cut the fraction off as the stored value does: 100 m at 17.5 m/s are
            // 187245.7 units and are stored as 187245.
            EXPECT_EQ(StepValueAt(s.data, s.Step(i + 1)),
                      time ? static_cast<std::uint32_t>(seconds * kOneSecond)
                           : static_cast<std::uint32_t>(middles[i] * 65536))
                << "step " << i + 1 << " flags " << int{flags};
            toTime += seconds - (i == 0 ? 10.0 : 1.0);
        }
        EXPECT_NEAR(s.to.time, toTime, 1e-9);
        // The To point carries the middle speed of its last step, not the target of 30 m/s, which
        // is reached only where that step ends.
        EXPECT_DOUBLE_EQ(s.to.speed, 27.5);
    }
}

TEST(SegmentEditsTest, TargetSpeedFromASampleStartsAtTheFromSpeed) {
    // From stands on a sample at 10 m/s (100 m in 10 s); to 20 m/s over two
    // steps of 100 m: midpoints 12.5 and 17.5 m/s.
    Segment s(TrackBytes()
                  .Position(0, 0)
                  .Sample(100, 0, 10 * kOneSecond)
                  .Sample(200, 0, kOneSecond)
                  .Sample(300, 0, kOneSecond)
                  .End()
                  .Bytes(),
              1, 3);
    // The ramp starts from this value, so it is checked before the edit: 10 m/s more over 200 m is
    // again 0.05 m/s per metre, giving 12.5 after 50 m and 17.5 after 150 m.
    ASSERT_DOUBLE_EQ(s.from.speed, 10.0);
    ASSERT_EQ(BringToTargetSpeed(s.Data(), s.from, s.to, 20.0, 1), SegmentEditError::kNone);
    EXPECT_EQ(StepValueAt(s.data, s.Step(1)), 10 * kOneSecond) << "From keeps its step";
    // 100 m at 12.5 m/s take 8 s.
    EXPECT_EQ(StepValueAt(s.data, s.Step(2)), static_cast<std::uint32_t>(8.0 * kOneSecond));
    EXPECT_EQ(StepValueAt(s.data, s.Step(3)),
              static_cast<std::uint32_t>(100.0 / 17.5 * kOneSecond));
    EXPECT_DOUBLE_EQ(s.to.speed, 17.5);
}

TEST(SegmentEditsTest, ConstantHeightWritesTheSamplesAndAFromPositionBlock) {
    // Position, sample, wait, position (a new piece), sample.
    const auto bytes = TrackBytes()
                           .Position(0, 0, 7)
                           .Sample(100, 0)
                           .Wait(256)
                           .Position(200, 0, 9)
                           .Sample(300, 0)
                           .End()
                           .Bytes();
    const double height = FeetToMetres(2500);
    // The bytes keep the height cut to 1/65536 m while the points keep it uncut, so blocks are
    // compared with this value and points with height.
    const double stored = std::trunc(height * 65536.0) / 65536.0;
    {
        // Steps 0 and 3 are position blocks, 1 and 4 samples and 2 the wait. Only a position block
        // that From stands on is written; the one at step 3 keeps its 9 m though it lies inside
        // the segment.
        Segment s(bytes, 0, 4);
        ASSERT_EQ(SetConstantHeight(s.Data(), s.from, s.to, height), SegmentEditError::kNone);
        EXPECT_DOUBLE_EQ(AltitudeAt(s.data, s.Step(0)), stored) << "From position block";
        EXPECT_DOUBLE_EQ(AltitudeAt(s.data, s.Step(1)), stored);
        EXPECT_DOUBLE_EQ(AltitudeAt(s.data, s.Step(3)), 9.0) << "later position blocks stay";
        EXPECT_DOUBLE_EQ(AltitudeAt(s.data, s.Step(4)), stored);
        EXPECT_DOUBLE_EQ(s.from.altitude, height);
        EXPECT_DOUBLE_EQ(s.to.altitude, height);
    }
    {
        Segment s(bytes, 1, 4);
        ASSERT_EQ(SetConstantHeight(s.Data(), s.from, s.to, height), SegmentEditError::kNone);
        EXPECT_DOUBLE_EQ(AltitudeAt(s.data, s.Step(0)), 7.0);
        EXPECT_DOUBLE_EQ(AltitudeAt(s.data, s.Step(1)), 0.0) << "a From sample is not written";
        EXPECT_DOUBLE_EQ(AltitudeAt(s.data, s.Step(4)), stored);
        // The From point reports the new height even though the sample under it keeps its old one.
        EXPECT_DOUBLE_EQ(s.from.altitude, height);
    }
}

TEST(SegmentEditsTest, TargetHeightGrowsWithTimeToTheToPoint) {
    // Ten samples of 10 s from 1000 ft: towards 3000 ft the sample 50 s
    // after From is at 2000 ft, the last at 3000 ft; From keeps its height.
    TrackBytes track;
    track.Position(0, 0);
    for (int i = 1; i <= 10; ++i) {
        track.Sample(i * 100, 0, 10 * kOneSecond);
    }
    std::vector<std::uint8_t> bytes = track.End().Bytes();
    // Has to come before Segment is built, because the From point takes its altitude from the
    // bytes at that moment and the climb starts there.
    PutAltitude(bytes, 0, FeetToMetres(1000));
    Segment s(bytes, 0, 10);
    ASSERT_DOUBLE_EQ(s.to.time, 100.0);
    ASSERT_EQ(BringToTargetHeight(s.Data(), s.from, s.to, FeetToMetres(3000)),
              SegmentEditError::kNone);
    // The climb is 2000 ft in 100 s, or 20 ft per second: 200 ft after the first sample and 1000
    // ft after the fifth. The tolerance of one unit allows for the cut in the stored altitude.
    EXPECT_NEAR(AltitudeAt(s.data, s.Step(5)), FeetToMetres(2000), kAltitudeUnit);
    EXPECT_NEAR(AltitudeAt(s.data, s.Step(10)), FeetToMetres(3000), kAltitudeUnit);
    EXPECT_NEAR(AltitudeAt(s.data, s.Step(1)), FeetToMetres(1200), kAltitudeUnit);
    EXPECT_NEAR(AltitudeAt(s.data, s.Step(0)), FeetToMetres(1000), kAltitudeUnit);
    EXPECT_DOUBLE_EQ(s.to.altitude, FeetToMetres(3000));
}

using Edit = std::function<SegmentEditError(Segment&)>;

Edit ConstantSpeed(double v) {
    // The speed edits need the longitude scale, here 1, because they measure distance.
    return [v](Segment& s) { return SetConstantSpeed(s.Data(), s.from, s.to, v, 1); };
}
Edit TargetSpeed(double v) {
    return [v](Segment& s) { return BringToTargetSpeed(s.Data(), s.from, s.to, v, 1); };
}
Edit ConstantHeight(double h) {
    // No scale is passed here: a height edit works with heights and times and measures no
    // distance.
    return [h](Segment& s) { return SetConstantHeight(s.Data(), s.from, s.to, h); };
}
Edit TargetHeight(double h) {
    return [h](Segment& s) { return BringToTargetHeight(s.Data(), s.from, s.to, h); };
}

TEST(SegmentEditsTest, RefusedEditsChangeNoByteAndNoPoint) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const auto plain = ThreeSamples(kTimeStep, kTimeStep, kTimeStep);
    const auto speeds = ThreeSamples(kSpeedStep, kSpeedStep, kSpeedStep);
    // Samples and wait all stand at latitude 50, so the segment has a duration but no length for a
    // speed to act on.
    const auto still =
        TrackBytes().Position(50, 0).Sample(50, 0).Wait(256).Sample(50, 0).End().Bytes();
    // A short step that would pass, then one too long for its field.
    const auto farJump =
        TrackBytes().Position(0, 0).Sample(1, 0).Sample(100'000'000, 0).End().Bytes();
    // Both steps take 0 s. The first then yields no starting speed, and the segment has no
    // duration over which a height could change.
    const auto noTime =
        TrackBytes().Position(0, 0).Sample(100, 0, 0).Sample(200, 0, 0).End().Bytes();
    // The limits behind the storage errors: a 32-bit step value holds less than 131072 s as a time
    // and less than 65536 m/s as a speed, so 70,000 m/s does not fit, while 1e-6 m/s would be cut
    // to 0. A signed 32.32 height stays below 2^31 m, about 2.1e9, so 3e9 is out of range. The
    // long jump at 0.5 m/s would need about 2e8 s.
    const struct {
        const char* name;
        // A reference to one of the tracks above, which outlive the table. Segment takes its own
        // copy, so this one remains the untouched bytes to compare with.
        const std::vector<std::uint8_t>& bytes;
        std::size_t from;
        std::size_t to;
        Edit edit;
        SegmentEditError error;
    } cases[] = {
        {"constant speed 0", plain, 0, 4, ConstantSpeed(0.0), SegmentEditError::kSpeedNotPositive},
        {"constant speed below 0", plain, 0, 4, ConstantSpeed(-5.0),
         SegmentEditError::kSpeedNotPositive},
        {"constant speed NaN", plain, 0, 4, ConstantSpeed(kNaN),
         SegmentEditError::kSpeedNotPositive},
        {"target speed 0", plain, 0, 4, TargetSpeed(0.0), SegmentEditError::kSpeedNotPositive},
        {"target speed below 0", plain, 1, 4, TargetSpeed(-1.0),
         SegmentEditError::kSpeedNotPositive},
        {"constant speed at one place", still, 0, 3, ConstantSpeed(10.0),
         SegmentEditError::kNoDistance},
        {"target speed at one place", still, 1, 3, TargetSpeed(10.0),
         SegmentEditError::kNoDistance},
        {"target speed after a step of no time", noTime, 0, 2, TargetSpeed(10.0),
         SegmentEditError::kUnknownStartSpeed},
        {"time step past 32 bits", farJump, 0, 2, ConstantSpeed(0.5),
         SegmentEditError::kStepTooLong},
        {"target time step past 32 bits", farJump, 0, 2, TargetSpeed(1e-6),
         SegmentEditError::kStepTooLong},
        {"speed past 32 bits", speeds, 0, 4, ConstantSpeed(70'000.0),
         SegmentEditError::kSpeedUnstorable},
        {"speed stored as 0", speeds, 0, 4, ConstantSpeed(1e-6),
         SegmentEditError::kSpeedUnstorable},
        {"target height over no time", noTime, 0, 2, TargetHeight(100.0),
         SegmentEditError::kZeroDuration},
        {"target height past 32.32", plain, 0, 4, TargetHeight(3e9),
         SegmentEditError::kHeightUnstorable},
        {"target height NaN", plain, 0, 4, TargetHeight(kNaN), SegmentEditError::kHeightUnstorable},
        {"constant height past 32.32", plain, 0, 4, ConstantHeight(-3e9),
         SegmentEditError::kHeightUnstorable},
        {"constant height infinite", plain, 0, 4,
         ConstantHeight(std::numeric_limits<double>::infinity()),
         SegmentEditError::kHeightUnstorable},
        {"same point", plain, 2, 2, ConstantSpeed(10.0), SegmentEditError::kSamePoint},
        {"From after To", plain, 3, 1, ConstantHeight(10.0), SegmentEditError::kNotASegment},
    };
    for (const auto& c : cases) {
        Segment s(c.bytes, c.from, c.to);
        // Copied because the edit takes the segment's points by reference and changes them when it
        // succeeds.
        const SegmentPoint from = s.from;
        const SegmentPoint to = s.to;
        EXPECT_EQ(c.edit(s), c.error) << c.name;
        // Comparing all bytes also catches a partial write. In the long jump cases the first step
        // of 1 m would fit, so an edit that wrote while it checked would show here.
        EXPECT_EQ(s.data, c.bytes) << c.name;
        EXPECT_EQ(s.from.altitude, from.altitude) << c.name;
        EXPECT_EQ(s.to.time, to.time) << c.name;
        EXPECT_EQ(s.to.speed, to.speed) << c.name;
        EXPECT_EQ(s.to.altitude, to.altitude) << c.name;
        EXPECT_FALSE(SegmentEditMessage(c.error).empty()) << c.name;
    }
}

TEST(SegmentEditsTest, PointsThatAreNotOnTheTrackAreRefused) {
    const auto bytes = ThreeSamples(kTimeStep, kTimeStep, kTimeStep);
    Segment s(bytes, 0, 4);
    // The same bytes in a second buffer, so its points match in content and differ only in the
    // memory they stand on.
    Segment other(bytes, 0, 4);
    SegmentPoint notAStep = s.to;
    // Four bytes past a block's start is no place where a walk over the track stops.
    notAStep.block += 4;  // inside the last sample
    SegmentPoint none;
    const struct {
        const char* name;
        SegmentPoint from;
        SegmentPoint to;
    } cases[] = {
        {"another track's points", other.from, other.to},
        {"To between blocks", s.from, notAStep},
        {"no From", none, s.to},
    };
    for (const auto& c : cases) {
        // The edit needs points it can change, and the table's entries are const.
        SegmentPoint from = c.from;
        SegmentPoint to = c.to;
        EXPECT_EQ(SetConstantHeight(s.Data(), from, to, 10.0), SegmentEditError::kNotASegment)
            << c.name;
        EXPECT_EQ(s.data, bytes) << c.name;
    }
}

// Records the hints the document sends, with the track's bytes at that time.
class HintLog final : public DocumentObserver {
public:
    explicit HintLog(const TrafficObject* track) : track_(track) {}
    void OnUpdate(DocumentObserver* /*sender*/, int hint, const HintObject& object) override {
        hints.push_back(hint);
        objects.push_back(HintTrafficObject(object));
        // A copy, because the track's bytes are live: the second edit of a command would otherwise
        // overwrite what the first hint showed. The three vectors grow together, so one index
        // reads the same hint in each.
        snapshots.emplace_back(track_->Data().begin(), track_->Data().end());
    }
    std::vector<int> hints;
    std::vector<const TrafficObject*> objects;
    std::vector<std::vector<std::uint8_t>> snapshots;

private:
    // Not owned; the track has to outlive the log, as the fixture's document sees to.
    const TrafficObject* track_;
};

// An approach of three samples 100, 200 and 300 m apart, one second each;
// From on its start, To on its end.
struct CommandFixture {
    CommandFixture()
        : track(document.Add(testing::kApproachList, TrackBytes()
                                                         .Position(0, 0)
                                                         .Sample(100, 0)
                                                         .Sample(300, 0)
                                                         .Sample(600, 0)
                                                         .End()
                                                         .Bytes())),
          log(track),
          from(*PointOnStepIndex(std::as_const(*track).Data(), 0, 1)),
          to(*PointOnStepIndex(std::as_const(*track).Data(), 3, 1)),
          before(Bytes()) {
        // Registered last, when the track has already been added, so the log holds only what the
        // command sends.
        document.doc.AddObserver(&log);
    }
    // Runs before the members are destroyed, so the document does not keep a pointer to a log that
    // is gone.
    ~CommandFixture() { document.doc.RemoveObserver(&log); }
    // A copy's track pointer would still lead into the first fixture's document.
    CommandFixture(const CommandFixture&) = delete;
    CommandFixture& operator=(const CommandFixture&) = delete;

    SegmentCommandResult Run(const std::function<bool(SegmentForm&)>& ask) {
        // Hands over the fixture's own from and to, which the command updates, so tests read the
        // results from f.to. The callback plays the dialog: it may change the form, and returns
        // true for OK or false for Cancel.
        return RunTrackSegmentCommand(document.doc, nullptr, *track, from, to, 1, ask);
    }
    std::vector<std::uint8_t> Bytes() const { return {track->Data().begin(), track->Data().end()}; }

    // Members are built in the order declared here, whatever the initializer list says. The track
    // comes out of the document, and log, from, to and before all need the track, so the order
    // must stay.
    TestDocument document;
    TrafficObject* track;
    HintLog log;
    SegmentPoint from;
    SegmentPoint to;
    std::vector<std::uint8_t> before;
};

TEST(SegmentCommandTest, FillsTheFormFromTheToPoint) {
    CommandFixture f;
    // Values off a whole number show that the form rounds to the nearest: 141.6 knots becomes 142
    // and 2499.4 ft becomes 2499.
    f.to.speed = KnotsToMetresPerSecond(141.6);
    f.to.altitude = FeetToMetres(2499.4);
    SegmentForm shown;
    const SegmentCommandResult result = f.Run([&](SegmentForm& form) {
        shown = form;
        return false;
    });
    // The two change boxes are left at their defaults, so the comparison also checks that the
    // command does not tick them.
    SegmentForm expected;
    expected.speedKnots = 142;
    expected.speedMode = kSegmentConstant;
    expected.heightFeet = 2499;
    expected.heightMode = kSegmentConstant;
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(f.Bytes(), f.before) << "Cancel changes nothing";
    EXPECT_TRUE(f.log.hints.empty());
}

TEST(SegmentCommandTest, OkWithNeitherBoxChangesNothingAndSendsNoHint) {
    CommandFixture f;
    const SegmentCommandResult result = f.Run([](SegmentForm& form) {
        // The values differ from the ones shown, but neither change box is set, so they must have
        // no effect.
        form.speedKnots = 300;
        form.heightFeet = 9000;
        return true;
    });
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.editsApplied, 0);
    EXPECT_EQ(f.Bytes(), f.before);
    EXPECT_TRUE(f.log.hints.empty());
    EXPECT_FALSE(f.document.doc.IsModified());
}

TEST(SegmentCommandTest, BothBoxesApplySpeedThenHeightEachWithItsHint) {
    CommandFixture f;
    const HintLog& log = f.log;
    const SegmentCommandResult result = f.Run([](SegmentForm& form) {
        form.changeSpeed = true;
        form.speedKnots = MetresPerSecondToKnots(50.0);
        form.changeHeight = true;
        form.heightMode = kSegmentTarget;
        form.heightFeet = 1000;
        return true;
    });
    EXPECT_EQ(result.refusal, SegmentEditError::kNone);
    EXPECT_EQ(result.editsApplied, 2);
    ASSERT_EQ(log.hints, (std::vector<int>{HINT_OBJECT_CHANGED, HINT_OBJECT_CHANGED}));
    EXPECT_EQ(log.objects[0], f.track);
    // Taken from the old bytes, yet valid in both snapshots, since the edits overwrite values in
    // place and move no block.
    const std::size_t last = StepOffsets(f.before).back();
    // The first hint sees the new times only; the second the new heights.
    const double speed = KnotsToMetresPerSecond(MetresPerSecondToKnots(50.0));
    // Uses the speed after the trip through knots, as the command does. The cast cuts the
    // fraction, so a speed a hair above 50 m/s stores one unit less than the exact 6 s.
    EXPECT_EQ(StepValueAt(log.snapshots[0], last),
              static_cast<std::uint32_t>(300.0 / speed * kOneSecond));
    // Still the old height: the first hint goes out before the height edit has written anything.
    EXPECT_EQ(AltitudeAt(log.snapshots[0], last), 0.0);
    EXPECT_NEAR(AltitudeAt(log.snapshots[1], last), FeetToMetres(1000), kAltitudeUnit);
    // 600 m at 50 m/s.
    EXPECT_NEAR(f.to.time, 12.0, 1e-9);
    EXPECT_NEAR(f.to.speed, 50.0, 1e-9);
    EXPECT_DOUBLE_EQ(f.to.altitude, FeetToMetres(1000));
    EXPECT_TRUE(f.document.doc.IsModified());
}

TEST(SegmentCommandTest, ARefusedEditStopsTheWholeCommandBeforeAnythingIsWritten) {
    const struct {
        const char* name;
        // The values in order: change speed, speed mode, knots, change height, height mode, feet.
        SegmentForm form;
        SegmentEditError error;
    } cases[] = {
        {"speed 0 with a good height",
         {true, kSegmentConstant, 0, true, kSegmentConstant, 500},
         SegmentEditError::kSpeedNotPositive},
        {"good speed with a height past 32.32",
         {true, kSegmentTarget, 120, true, kSegmentTarget, 1e10},
         SegmentEditError::kHeightUnstorable},
    };
    // The second case matters most: its speed edit alone would succeed, so bytes left as they were
    // prove that both edits are checked before either is written. 1e10 ft is about 3.05e9 m, past
    // the 2^31 m limit.
    for (const auto& c : cases) {
        CommandFixture f;
        const HintLog& log = f.log;
        const SegmentPoint to = f.to;
        const SegmentCommandResult result = f.Run([&](SegmentForm& form) {
            form = c.form;
            return true;
        });
        EXPECT_EQ(result.refusal, c.error) << c.name;
        EXPECT_EQ(result.editsApplied, 0) << c.name;
        EXPECT_EQ(f.Bytes(), f.before) << c.name;
        EXPECT_TRUE(log.hints.empty()) << c.name;
        EXPECT_EQ(f.to.time, to.time) << c.name;
        EXPECT_EQ(f.to.speed, to.speed) << c.name;
        EXPECT_FALSE(f.document.doc.IsModified()) << c.name;
    }
}

TEST(SegmentPointsAtTest, StepsFollowTheTimeAndSpeedRules) {
    // Position 12 m up, a time-stepped sample at 0 m (100 m north, so
    // hypot(100, 12) m in 2 s), a wait of 1.5 s, a speed-stepped sample at
    // 7.25 m/s (its step still counts as time).
    const auto bytes = TrackBytes()
                           .Header(16)
                           .Position(0, 0, 12)
                           .Sample(100, 0, 2 * kOneSecond)
                           .Wait(384)
                           .Sample(200, 0, 475136, kSpeedStep)
                           .End()
                           .Bytes();
    // The last sample's 475136 is read in two ways: divided by 65536 it is the speed of 7.25 m/s,
    // divided by 32768 it is the 14.5 s added to the time. The wait moves the time on to 3.5 s and
    // has speed 0.
    const struct {
        std::size_t index;
        double time;
        double speed;
    } cases[] = {
        {0, 0, 0}, {1, 2, std::hypot(100.0, 12.0) / 2}, {2, 3.5, 0}, {3, 3.5 + 14.5, 7.25}};
    for (const auto& c : cases) {
        // The header in front of the position block takes no index, so index 0 is still the
        // position.
        const auto point = PointOnStepIndex(bytes, c.index, 1);
        ASSERT_TRUE(point) << c.index;
        EXPECT_DOUBLE_EQ(point->time, c.time) << c.index;
        EXPECT_DOUBLE_EQ(point->speed, c.speed) << c.index;
    }
    EXPECT_DOUBLE_EQ(PointOnStepIndex(bytes, 0, 1)->altitude, 12.0);
    EXPECT_EQ(PointOnStepIndex(bytes, 2, 1)->position, PointOnStepIndex(bytes, 1, 1)->position)
        << "a wait stands where the step before it is";
    // Four steps end at index 3; the end block does not count as one, and an index past the last
    // step gives no point.
    EXPECT_FALSE(PointOnStepIndex(bytes, 4, 1));
    EXPECT_FALSE(PointOnStepIndex(TrackBytes().Sample(0, 0).Position(1, 1).End().Bytes(), 0, 1))
        << "no start: the track does not begin with a position block";
}

}  // namespace
}  // namespace aerolane::tracksmith
