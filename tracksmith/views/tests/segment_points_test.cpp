// The From and To points of the selected track: the walks, the eight moves
// with their times, speeds and permissions, the dragging of the other point,
// the marker redraw and the status pane texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tracksmith/commands/command_ids.h"
#include "tracksmith/views/map_icons.h"
#include "tracksmith/views/map_view_core.h"
#include "tracksmith/views/segment_points.h"
#include "tracksmith/views/status_texts.h"
#include "tracksmith/views/tests/map_test_support.h"

namespace aerolane::tracksmith {
namespace {

using testing::RecordingCanvas;
using testing::TestDocument;
using testing::TrackBytes;

// Latitude counts whole metres, while 152 longitude units make one metre at this latitude. A point
// 12 m east of the airport therefore lies at kAirportLon + 152 * 12.
constexpr std::int32_t kAirportLat = 5'000'000;  // longitude scale 152
constexpr std::int32_t kAirportLon = 100'000'000;
// Time steps in a track count 1/32768 s, so this value is a step of one second and kSecond / 2 is
// exactly half a second.
constexpr std::uint32_t kSecond = 32768;
// Expected offsets in the tests rest on these two block lengths. In a track of one position block
// and samples, the second sample starts at 40 + 48 = 88.
constexpr std::size_t kPositionSize = 40;
constexpr std::size_t kSampleSize = 48;
// Stands for a null block. Zero would not do, because offset 0 is a real place: the position block
// at the start of a plain track.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// A track of a position block and one time-stepped sample per step, each
// `metres` north of the one before; `steps` in seconds.
TrackBytes SteppedTrack(const std::vector<double>& steps, std::int32_t metres = 10) {
    // No end block is written here, so a test can still append blocks such as a marker. Select
    // closes the track.
    TrackBytes bytes;
    std::int32_t lat = kAirportLat;
    bytes.Position(lat, kAirportLon, 300);
    for (const double s : steps) {
        lat += metres;
        // The cast cuts the product to whole ticks. Steps must not be negative, since converting a
        // negative double to an unsigned type is undefined.
        bytes.Sample(lat, kAirportLon, static_cast<std::uint32_t>(s * kSecond));
    }
    return bytes;
}

// Offset of sample `i` (1-based; 0 is the position block) in SteppedTrack.
constexpr std::size_t StepOffset(std::size_t i) {
    // StepOffset(3) is 40 + 2 * 48 = 136. This holds as long as nothing but samples follows the
    // position block; a marker after the last sample shifts none of them.
    return i == 0 ? 0 : kPositionSize + (i - 1) * kSampleSize;
}

// Runs the tests on a MapViewCore without any widget. Select builds a document object from track
// bytes, lays the core out and selects the track; Move then sends the move commands straight to
// the core. From and To turn the block pointers kept in the view state into byte offsets, so that
// a test can compare them with StepOffset or with literal offsets. A test may call Select
// repeatedly: each call adds another track, and track_ follows the newest.
class SegmentTest : public ::testing::Test {
protected:
    TrafficObject* Select(TrackBytes bytes, int list = testing::kApproachList) {
        // The bytes are taken by value because End() still appends to them; the caller's copy
        // stays open.
        track_ = t_.Add(list, bytes.End().Bytes());
        core_.InitialUpdate(96);
        core_.LayOut(800, 600);
        // The hint goes directly to the core, with no document notification in between. Afterwards
        // both points stand on the first step of the track, if it has one.
        core_.OnSelectHint(HintObject{track_}, nullptr);
        return track_;
    }
    std::size_t OffsetOf(const std::uint8_t* block) const {
        // The pointer must lie inside the current data of track_, or the subtraction means
        // nothing. That is why track_ has to be the selected track whenever From() or To() is
        // read.
        return block == nullptr ? kNone : static_cast<std::size_t>(block - track_->Data().data());
    }
    std::size_t From() const { return OffsetOf(core_.State().fromPoint.block); }
    std::size_t To() const { return OffsetOf(core_.State().toPoint.block); }
    // The permissions share one flag word with other view flags, so the mask is needed before
    // comparing for equality.
    std::uint32_t Permissions() const { return core_.State().viewFlags & kSegmentMoveFlags; }
    // Repeats one command and reports the result of the last try alone. With times = 0 it does
    // nothing and returns false, which the tables use for a point that should stay at the start.
    bool Move(int id, int times = 1) {
        bool moved = false;
        for (int i = 0; i < times; ++i) {
            moved = core_.MoveSegmentPoint(id).moved;
        }
        return moved;
    }

    TestDocument t_{kAirportLat, kAirportLon};
    // Built from t_.doc, so it has to be declared after t_: members are constructed in this order
    // and destroyed in reverse.
    MapViewCore core_{t_.doc};
    TrafficObject* track_ = nullptr;
};

// The expected step is the first one at least 60 s away, or the end of the track if none is that
// far. Going back from 70 s in 7 s steps, 14 s is only 56 s away, so the point goes on to 7 s,
// which is 63 s away.
TEST_F(SegmentTest, MinuteMovesLandWhereRepeatedStepsWould) {
    const struct {
        const char* name;
        std::vector<double> steps;
        bool markerAtEnd;
        int stepsForward;  // of the To point before the move
        int command;
        std::size_t expectedStep;
        double expectedTime;
    } cases[] = {
        {"back from 59 s lands on the start", std::vector<double>(59, 1.0), false, 59,
         ID_TO_BACK_MINUTE, 0, 0.0},
        {"back from 90 s lands on 30 s", std::vector<double>(90, 1.0), false, 90, ID_TO_BACK_MINUTE,
         30, 30.0},
        {"back from 70 s in 7 s steps stops at 7 s", std::vector<double>(10, 7.0), false, 10,
         ID_TO_BACK_MINUTE, 1, 7.0},
        {"forward stops on the first step 60 s later", std::vector<double>(20, 7.0), false, 0,
         ID_TO_FORWARD_MINUTE, 9, 63.0},
        {"forward from 3 s stops at 63 s", std::vector<double>(30, 3.0), false, 1,
         ID_TO_FORWARD_MINUTE, 21, 63.0},
        {"forward stops on the last step", std::vector<double>(8, 5.0), false, 2,
         ID_TO_FORWARD_MINUTE, 8, 40.0},
        // Only a marker follows: the point stays, its time is taken again
        // (whole 1/32768 s).
        {"forward at the last step stays", std::vector<double>(3, 5.0), true, 3,
         ID_TO_FORWARD_MINUTE, 3, 15.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrackBytes bytes = SteppedTrack(c.steps);
        if (c.markerAtEnd) {
            bytes.Marker();
        }
        Select(bytes);
        // Single steps bring To to its starting place, and From stays on the start throughout,
        // which the last check confirms.
        Move(ID_TO_FORWARD, c.stepsForward);
        // A microsecond is far less than one tick of about 30.5 microseconds. The exact times
        // expected below show that a minute move drops such a remainder instead of carrying it
        // along.
        core_.State().toPoint.time += 1e-6;
        // The move counts as made even where the point ends on the step it came from, as in the
        // case with the trailing marker.
        EXPECT_TRUE(Move(c.command));
        EXPECT_EQ(To(), StepOffset(c.expectedStep));
        EXPECT_DOUBLE_EQ(core_.State().toPoint.time, c.expectedTime);
        EXPECT_EQ(From(), 0U);
    }
}

// Checks the minute search in TrackStepWalks against a plain loop over StepBefore, from every step
// of one irregular track and with three reference times each. Both must agree on the block, its
// time and both positions, or both must find nothing.
TEST_F(SegmentTest, MinuteBackMatchesRepeatedStepBefore) {
    // Irregular times, waits (one negative), markers and an unknown block.
    TrackBytes bytes;
    bytes.Position(kAirportLat, kAirportLon, 100);
    const std::uint32_t steps[] = {5, 40, 1, 1, 30, 2, 70, 3, 3, 3, 25, 61, 1};
    std::int32_t lat = kAirportLat;
    int i = 0;
    for (const std::uint32_t s : steps) {
        lat += 7;
        bytes.Sample(lat, kAirportLon, s * kSecond);
        if (++i % 4 == 0) {
            // After the fourth and twelfth samples comes a wait of 9 s, after the eighth one of
            // -20 s, as waits count in 1/256 s. The time therefore need not rise steadily along
            // the track.
            bytes.Wait(i % 8 == 0 ? -256 * 20 : 256 * 9).Marker().Raw(0x0A01, 12, 12);
        }
    }
    // Must outlive the walks: the blocks in the collected steps are compared as addresses within
    // this one buffer.
    const std::vector<std::uint8_t> data = bytes.End().Bytes();
    const TrackStepWalks walks(data);
    std::vector<TrackStep> all;
    TrackWalk walk(data);
    for (TrackStep s; walk.NextStep(s);) {
        all.push_back(s);
    }
    // The position block and the samples make 14 steps, so this passes only if the waits are
    // reported as steps too.
    ASSERT_GT(all.size(), 15U);
    const std::uint8_t* start = all[0].block;
    // Take the sample at 88 s. With its own time as t0 the search runs back to 5 s, the first step
    // at least a minute earlier. With 30 s added it already stops at the wait that ends at 56 s.
    // With t0 = 0 no step at a time of zero or later is a minute earlier, so it runs to the start.
    for (std::size_t k = 0; k < all.size(); ++k) {
        for (const std::int64_t t0 :
             {all[k].time, all[k].time + std::int64_t{30} * kSecond, std::int64_t{0}}) {
            // The search one step at a time, as the moves are defined.
            std::optional<StepCursor> naive;
            const std::uint8_t* target = all[k].block;
            while (const std::optional<StepCursor> before = walks.StepBefore(target, start)) {
                // Kept before the test for a minute, so when no step is far enough away the result
                // is the last one reached, the start. From the start itself there is no step
                // before, and naive stays empty.
                naive = before;
                target = before->step.block;
                if (t0 - before->step.time >= kMinuteTicks) {
                    break;
                }
            }
            const std::optional<StepCursor> fast = walks.MinuteBefore(all[k].block, start, t0);
            ASSERT_EQ(fast.has_value(), naive.has_value()) << k;
            if (fast) {
                EXPECT_EQ(fast->step.block, naive->step.block) << k << " at " << t0;
                EXPECT_EQ(fast->step.time, naive->step.time) << k;
                EXPECT_EQ(fast->step.position, naive->step.position) << k;
                EXPECT_EQ(fast->step.previousPosition, naive->step.previousPosition) << k;
            }
        }
    }
}

// Sets the 32-bit length of the header block at `at`.
std::vector<std::uint8_t> WithHeaderLength(std::vector<std::uint8_t> data, std::size_t at,
                                           std::uint32_t length) {
    // memcpy writes the field without asking for alignment at this offset. There is no bounds
    // check: the four bytes must lie inside the data.
    std::memcpy(data.data() + at + kHeaderLengthOffset, &length, sizeof length);
    return data;
}

// The moves must visit the same steps as TrackWalk, in both directions. The offsets in the table
// pin TrackWalk itself first, so that the two cannot agree on a wrong list. In the first case the
// header at 40 has the 32-bit length 56 and leads to 96, past the sample at 48.
TEST_F(SegmentTest, StepsVisitWhatTheMapDraws) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> data;
        std::vector<std::size_t> steps;
    } cases[] = {
        // A header before any sample is stepped over by its 32-bit length,
        // here past a sample that its 16-bit length would lead to.
        {"first header after the position block",
         WithHeaderLength(TrackBytes()
                              .Position(kAirportLat, kAirportLon)
                              .Raw(kHeaderBlock, 8, 8)
                              .Sample(kAirportLat + 1, kAirportLon)
                              .Sample(kAirportLat + 2, kAirportLon)
                              .End()
                              .Bytes(),
                          kPositionSize, 8 + 48),
         {0, 96}},
        // After a sample every header counts by its 16-bit length.
        {"header after a sample",
         WithHeaderLength(TrackBytes()
                              .Header(16)
                              .Position(kAirportLat, kAirportLon)
                              .Sample(kAirportLat + 1, kAirportLon)
                              .Raw(kHeaderBlock, 8, 8)
                              .Sample(kAirportLat + 2, kAirportLon)
                              .Wait(256)
                              .Marker()
                              .Position(kAirportLat + 9, kAirportLon)
                              .Sample(kAirportLat + 10, kAirportLon)
                              .End()
                              .Bytes(),
                          16 + 40 + 48, 1000),
         {16, 56, 112, 160, 172, 212}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        track_ = t_.Add(testing::kApproachList, c.data);
        core_.InitialUpdate(96);
        core_.LayOut(800, 600);
        core_.OnSelectHint(HintObject{track_}, nullptr);

        std::vector<std::size_t> drawn;
        TrackWalk walk(std::as_const(*track_).Data());
        for (TrackStep s; walk.NextStep(s);) {
            drawn.push_back(s.offset);
        }
        // An assertion that ends the test on failure, because drawn is the measure for all that
        // follows and drawn[1] must exist.
        ASSERT_EQ(drawn, c.steps);
        std::vector<std::size_t> forward{To()};
        // Ends when the command is refused on the last step, so forward holds each place To stood
        // on.
        while (Move(ID_TO_FORWARD)) {
            forward.push_back(To());
        }
        EXPECT_EQ(forward, drawn);
        // One try more than there are steps to take. The last is refused and leaves From on the
        // last step, and To is already there, so nothing is dragged.
        Move(ID_FROM_FORWARD, static_cast<int>(drawn.size()));
        std::vector<std::size_t> back{From()};
        while (Move(ID_FROM_BACK)) {
            back.insert(back.begin(), From());
        }
        EXPECT_EQ(back, drawn);
        // Going on from a point found by a walk back.
        ASSERT_TRUE(Move(ID_FROM_FORWARD));
        EXPECT_EQ(From(), drawn[1]);
    }
}

// Walks one track with each kind of step forward and back. Time adds up over samples and waits, a
// position block adds none, and speed is the distance in space over the time of the step. The last
// step covers 12 m east and 50 m down in 0.5 s: sqrt(144 + 2500) / 0.5, about 102.8 m/s.
TEST_F(SegmentTest, TimeAndSpeedRules) {
    TrackBytes bytes;
    bytes.Position(kAirportLat, kAirportLon)
        .Sample(kAirportLat + 30, kAirportLon, 2 * kSecond)   // 30 m in 2 s
        .Sample(kAirportLat + 40, kAirportLon, 5 * 65536, 0)  // 5 m/s; also 10 s as a time step
        .Wait(256 * 4)                                        // 4 s standing
        .Position(kAirportLat + 90, kAirportLon, 50)          // a jump: no time, no speed
        .Sample(kAirportLat + 90, kAirportLon + 152 * 12, kSecond / 2);  // 12 m east, 50 m down
    Select(bytes);
    const struct {
        double time;
        double speed;
        double altitude;
    } expected[] = {
        {2.0, 15.0, 0.0},
        {12.0, 5.0, 0.0},
        {16.0, 0.0, 0.0},
        {16.0, 0.0, 50.0},
        {16.5, std::sqrt(144.0 + 2500.0) / 0.5, 0.0},
    };
    // A reference, so each check below reads the state as the latest move left it.
    const MapViewState& s = core_.State();
    std::vector<const std::uint8_t*> positions;
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Move(ID_TO_FORWARD));
        EXPECT_DOUBLE_EQ(s.toPoint.time, expected[i].time);
        EXPECT_NEAR(s.toPoint.speed, expected[i].speed, 1e-9);
        EXPECT_DOUBLE_EQ(s.toPoint.altitude, expected[i].altitude);
        positions.push_back(s.toPoint.position);
    }
    EXPECT_EQ(positions[2], positions[1]);  // the wait stands where the sample before it is
    // To stands on the last entry, so the first step back lands on the one before it. The loop
    // ends on entry 0, where the checks after it start.
    for (std::size_t i = std::size(expected) - 1; i-- > 0;) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Move(ID_TO_BACK));
        EXPECT_DOUBLE_EQ(s.toPoint.time, expected[i].time);
        EXPECT_NEAR(s.toPoint.speed, expected[i].speed, 1e-9);
        EXPECT_EQ(s.toPoint.position, positions[i]);
    }
    // A step forward adds to the point's own time; a step back takes the
    // time from the track again.
    core_.State().toPoint.time = 100.0;
    ASSERT_TRUE(Move(ID_TO_FORWARD));
    EXPECT_DOUBLE_EQ(s.toPoint.time, 110.0);
    ASSERT_TRUE(Move(ID_TO_BACK));
    EXPECT_DOUBLE_EQ(s.toPoint.time, 2.0);
}

// From may not stand behind To. Each move that would break this takes the other point along to the
// same step, with all its values. With eight steps of 10 s, a minute forward from step 1 goes from
// 10 s to 70 s, step 7, and To follows from step 3.
TEST_F(SegmentTest, TheOtherPointIsDraggedAlong) {
    const struct {
        const char* name;
        int fromForward;
        int toForward;
        int command;
        std::size_t expectedFrom;
        std::size_t expectedTo;
    } cases[] = {
        {"From past To drags To", 2, 2, ID_FROM_FORWARD, 3, 3},
        {"From a minute past To drags To", 1, 3, ID_FROM_FORWARD_MINUTE, 7, 7},
        {"From before To stays alone", 0, 4, ID_FROM_FORWARD, 1, 4},
        {"To before From drags From", 3, 3, ID_TO_BACK, 2, 2},
        {"To a minute back drags From to the start", 4, 5, ID_TO_BACK_MINUTE, 0, 0},
        {"To back onto From leaves it", 2, 3, ID_TO_BACK, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(SteppedTrack(std::vector<double>(8, 10.0)));
        // To goes first. If From went first, it would drag To along, and To's own steps would then
        // start from there.
        Move(ID_TO_FORWARD, c.toForward);
        Move(ID_FROM_FORWARD, c.fromForward);
        ASSERT_TRUE(Move(c.command));
        EXPECT_EQ(From(), StepOffset(c.expectedFrom));
        EXPECT_EQ(To(), StepOffset(c.expectedTo));
        const MapViewState& s = core_.State();
        if (c.expectedFrom == c.expectedTo) {
            EXPECT_DOUBLE_EQ(s.fromPoint.time, s.toPoint.time);
            EXPECT_EQ(s.fromPoint.position, s.toPoint.position);
            EXPECT_DOUBLE_EQ(s.fromPoint.speed, s.toPoint.speed);
        }
        EXPECT_LE(From(), To());
        // The dragged point goes on from where it now stands.
        ASSERT_TRUE(Move(ID_TO_FORWARD));
        EXPECT_EQ(To(), StepOffset(c.expectedTo + 1));
    }
    // Landing on To's block is enough: To takes all of From's values.
    Select(SteppedTrack(std::vector<double>(4, 10.0)));
    Move(ID_TO_FORWARD, 2);
    core_.State().toPoint.time = 99.0;  // as a segment edit leaves it
    Move(ID_FROM_FORWARD, 2);
    EXPECT_EQ(To(), StepOffset(2));
    EXPECT_DOUBLE_EQ(core_.State().toPoint.time, 20.0);
}

// The rows build on each other: each command starts from where the row before left the points, so
// their order matters. The flags must be right after every move, and each flag governs a single
// step and a minute move alike.
TEST_F(SegmentTest, PermissionsAtTheStartAndTheEnd) {
    Select(SteppedTrack({1, 1, 1}));
    const struct {
        int command;
        std::uint32_t permissions;
    } steps[] = {
        {0, kFromCanAdvance | kToCanAdvance},  // just selected
        {ID_TO_FORWARD, kFromCanAdvance | kToCanAdvance | kToCanMoveBack},
        {ID_TO_FORWARD_MINUTE, kFromCanAdvance | kToCanMoveBack},  // To on the last step
        {ID_FROM_FORWARD, kFromCanAdvance | kFromCanMoveBack | kToCanMoveBack},
        {ID_FROM_FORWARD, kFromCanAdvance | kFromCanMoveBack | kToCanMoveBack},
        {ID_FROM_FORWARD, kFromCanMoveBack | kToCanMoveBack},  // From on the last step too
        {ID_FROM_BACK, kFromCanAdvance | kFromCanMoveBack | kToCanMoveBack},
        {ID_FROM_BACK_MINUTE, kFromCanAdvance | kToCanMoveBack},  // From on the start
        {ID_TO_BACK, kFromCanAdvance | kToCanAdvance | kToCanMoveBack},
        {ID_TO_BACK_MINUTE, kFromCanAdvance | kToCanAdvance},  // To on the start
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        if (step.command != 0) {
            EXPECT_TRUE(core_.IsCommandEnabled(step.command));
            EXPECT_TRUE(Move(step.command));
        }
        // An equality check on the whole set, so a flag left over from the row before fails as
        // well as a missing one.
        EXPECT_EQ(Permissions(), step.permissions);
        const struct {
            int id;
            std::uint32_t flag;
        } commands[] = {
            {ID_FROM_BACK_MINUTE, kFromCanMoveBack}, {ID_FROM_BACK, kFromCanMoveBack},
            {ID_FROM_FORWARD, kFromCanAdvance},      {ID_FROM_FORWARD_MINUTE, kFromCanAdvance},
            {ID_TO_BACK_MINUTE, kToCanMoveBack},     {ID_TO_BACK, kToCanMoveBack},
            {ID_TO_FORWARD, kToCanAdvance},          {ID_TO_FORWARD_MINUTE, kToCanAdvance},
        };
        for (const auto& command : commands) {
            EXPECT_TRUE(core_.HandlesCommand(command.id));
            EXPECT_EQ(core_.IsCommandEnabled(command.id), (step.permissions & command.flag) != 0)
                << command.id;
        }
    }
    // A command that is not enabled moves nothing.
    EXPECT_FALSE(Move(ID_TO_BACK));
    EXPECT_EQ(To(), 0U);
}

// With both points on one block there is no stretch to edit. The command is still handled then,
// but disabled.
TEST_F(SegmentTest, TrackSegmentNeedsTwoDifferentPoints) {
    Select(SteppedTrack({1, 1}));
    EXPECT_TRUE(core_.HandlesCommand(ID_EDIT_TRACK_SEGMENT));
    EXPECT_FALSE(core_.IsCommandEnabled(ID_EDIT_TRACK_SEGMENT));
    Move(ID_TO_FORWARD);
    EXPECT_TRUE(core_.IsCommandEnabled(ID_EDIT_TRACK_SEGMENT));
    Move(ID_FROM_FORWARD);  // onto To
    EXPECT_FALSE(core_.IsCommandEnabled(ID_EDIT_TRACK_SEGMENT));
}

// The position block here comes after a sample and does not count as a start. The track can be
// selected, but both points stay null and every move is refused.
TEST_F(SegmentTest, TrackWithoutPositionBlockHasNoPoints) {
    Select(TrackBytes().Header(16).Sample(kAirportLat, kAirportLon).Position(1, 2));
    EXPECT_EQ(core_.State().selectionIndex, 0);
    EXPECT_EQ(From(), kNone);
    EXPECT_EQ(To(), kNone);
    // Relies on the eight move commands having consecutive ids between these two.
    for (int id = ID_FROM_BACK_MINUTE; id <= ID_TO_FORWARD_MINUTE; ++id) {
        EXPECT_FALSE(core_.IsCommandEnabled(id)) << id;
        EXPECT_FALSE(Move(id)) << id;
        EXPECT_FALSE(core_.ExecuteCommand(id)) << id;
    }
    EXPECT_FALSE(core_.IsCommandEnabled(ID_EDIT_TRACK_SEGMENT));
    EXPECT_EQ(From(), kNone);
    EXPECT_EQ(core_.StatusPaneText(ID_INDICATOR_FROM), "\u2022--:");
}

// MoveSegmentPoint returns the squares around the old markers, four pixels to each side, for the
// caller to clear. Only points that moved are listed: the first move reports To's square although
// From stood on the same spot.
TEST_F(SegmentTest, MoveErasesTheOldMarkersAndRedrawsTheTrack) {
    // Three samples 64 m (one pixel at zoom 64) apart going north.
    Select(SteppedTrack({1, 1, 1}, 640));
    const MapPoint start = core_.ToScreen(kAirportLat, kAirportLon);
    SegmentRedraw redraw = core_.MoveSegmentPoint(ID_TO_FORWARD);
    ASSERT_TRUE(redraw.moved);
    EXPECT_EQ(redraw.erase,
              (std::vector<MapRect>{{start.x - 4, start.y - 4, start.x + 4, start.y + 4}}));
    core_.MoveSegmentPoint(ID_TO_FORWARD);
    // From past To: both old markers go.
    redraw = core_.MoveSegmentPoint(ID_FROM_FORWARD_MINUTE);
    // To's place before the move, two samples up: 2 * 640 m at 64 m per pixel is 20 pixels, and y
    // falls going north.
    const MapPoint second = {start.x, start.y - 20};
    EXPECT_EQ(redraw.erase,
              (std::vector<MapRect>{{start.x - 4, start.y - 4, start.x + 4, start.y + 4},
                                    {second.x - 4, second.y - 4, second.x + 4, second.y + 4}}));
    Move(ID_TO_BACK);  // drags From back to the second sample
    ASSERT_EQ(From(), StepOffset(2));
    Move(ID_FROM_BACK, 2);

    RecordingCanvas overlay;
    // From is on the start and To on the second sample again. The black line runs through the
    // three points between them, and a second line in the selected pen is recorded after it.
    core_.DrawSelectedObject(overlay);
    ASSERT_EQ(overlay.lines.size(), 2U);
    EXPECT_EQ(overlay.lines[0].pen, MapPen::kBlack);
    EXPECT_EQ(overlay.lines[0].points,
              (std::vector<MapPoint>{start, {start.x, start.y - 10}, second}));
    EXPECT_EQ(overlay.lines[1].pen, MapPen::kApproachSelected);
    EXPECT_EQ(overlay.IconCount(kIconFromMarker), 1);
    EXPECT_EQ(overlay.IconCount(kIconToMarker), 1);

    // A marker far off the pane is not erased.
    core_.State().topEdge -= 40000 * core_.State().zoom;
    redraw = core_.MoveSegmentPoint(ID_TO_FORWARD);
    EXPECT_TRUE(redraw.moved);
    EXPECT_TRUE(redraw.erase.empty());
}

TEST(StatusTexts, Panes) {
    int block = 0;
    // Supplies addresses that are not null; whether a block is null decides between a full text
    // and a bare label.
    const auto* b = reinterpret_cast<const std::uint8_t*>(&block);
    const struct {
        const char* name;
        SegmentPoint from;
        SegmentPoint to;
        const char* fromText;
        const char* toText;
        const char* segmentText;
    } cases[] = {
        {"no points", {}, {}, "\u2022--:", "--\u2022:", "\u2022--\u2022:"},
        {"just selected",
         {b, nullptr, 304.8, 0.0, 0.0},
         {b, nullptr, 304.8, 0.0, 0.0},
         "\u2022--: 1000ft, 0.0kts, 0'0\"",
         "--\u2022: 1000ft, 0.0kts, 0'0\"",
         "\u2022--\u2022: 0'0\""},
        {"seconds are not padded",
         {b, nullptr, 100.0, 61.7333, 5.9},
         {b + 1, nullptr, 1000.0, 10.0, 730.99},
         "\u2022--: 328ft, 120.0kts, 0'5\"",
         "--\u2022: 3281ft, 19.4kts, 12'10\"",
         "\u2022--\u2022: 12'5\""},
        {"only a From block",
         {b, nullptr, 0.0, 0.0, 0.0},
         {},
         "\u2022--: 0ft, 0.0kts, 0'0\"",
         "--\u2022:",
         "\u2022--\u2022:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapViewState state;
        state.fromPoint = c.from;
        state.toPoint = c.to;
        EXPECT_EQ(StatusPaneText(state, ID_INDICATOR_FROM), c.fromText);
        EXPECT_EQ(StatusPaneText(state, ID_INDICATOR_TO), c.toText);
        EXPECT_EQ(StatusPaneText(state, ID_INDICATOR_SPAN), c.segmentText);
    }
    // An id that belongs to none of the three panes gives an empty text.
    EXPECT_EQ(StatusPaneText(MapViewState{}, ID_EDIT_DELETE), "");
}

// Twelve minute moves and five steps bring To to 725 s, shown as 12'5". From then goes one second
// forward, which leaves a span of 724 s, or 12'4". The start is 300 m high, or 984 ft.
TEST_F(SegmentTest, StatusPanesAfterSelection) {
    Select(SteppedTrack(std::vector<double>(730, 1.0)));
    EXPECT_EQ(core_.StatusPaneText(ID_INDICATOR_FROM), "\u2022--: 984ft, 0.0kts, 0'0\"");
    EXPECT_EQ(core_.StatusPaneText(ID_INDICATOR_SPAN), "\u2022--\u2022: 0'0\"");
    Move(ID_TO_FORWARD_MINUTE, 12);
    Move(ID_TO_FORWARD, 5);
    Move(ID_FROM_FORWARD);
    EXPECT_EQ(core_.StatusPaneText(ID_INDICATOR_TO), "--\u2022: 0ft, 19.4kts, 12'5\"");
    EXPECT_EQ(core_.StatusPaneText(ID_INDICATOR_SPAN), "\u2022--\u2022: 12'4\"");
}

}  // namespace
}  // namespace aerolane::tracksmith
