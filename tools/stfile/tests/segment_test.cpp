// End to end: `stfile dump --steps` and `stfile segment` on small files,
// checked by reading the files again.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/byte_order.h"
#include "common/fixed_point.h"
#include "common/tests/test_run_id.h"
#include "common/units.h"
#include "tools/stfile/tests/stfile_fixture.h"
#include "tracksmith/document/airport_file.h"
#include "tracksmith/document/tests/test_files.h"
#include "tracksmith/document/track_walk.h"
#include "tracksmith/views/tests/map_test_support.h"

namespace {

namespace fs = std::filesystem;
using aerolane::stfile::testing::Slurp;
using aerolane::stfile::testing::ToolRun;
using aerolane::tracksmith::testing::FileBuilder;
using aerolane::tracksmith::testing::Slot;
using aerolane::tracksmith::testing::Static;
using aerolane::tracksmith::testing::TestRecord;
using aerolane::tracksmith::testing::TrackBytes;

// Sample blocks count time in 1/32768 s.
constexpr std::uint32_t kOneSecond = 32768;
// Class bit 0 together with bit 15, which marks a track as generated.
constexpr std::uint16_t kGenerated = 0x8001;

// An approach north from the airport: samples 600 m apart, a wait of 10 s
// before the last; a track without a start (a header, then samples); a
// static; a ground track whose steps all stand at one place and take no
// time.
std::vector<std::uint8_t> SegmentFile() {
    // Addresses used by the tests: 0:0 is the approach, 0:1 the track without a start, 2:0 the
    // static and 3:0 the ground track. List 1 stays empty.
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    // Lists 2 and 3 belong to this slot, lists 0 and 1 to the one before.
    file.Header().runwaySlots[1] = Slot(255);
    file.Header().flags |= aerolane::AF_MANUAL_OBJECTS | aerolane::AF_GENERATED_OBJECTS;
    // Latitude counts in metres here, so 600 units in one second make 600 m/s. The wait counts in
    // 1/256 s: 2560 / 256 = 10 s. The step indexes are 0 for the position, 1 and 2 for samples, 3
    // for the wait and 4 for the last sample.
    const auto approach = TrackBytes()
                              .Position(4'000'000, 0)
                              .Sample(4'000'600, 0, kOneSecond)
                              .Sample(4'001'200, 0, kOneSecond)
                              .Wait(2560)
                              .Sample(4'001'800, 0, kOneSecond)
                              .End()
                              .Bytes();
    const auto noStart =
        TrackBytes().Header(16).Sample(4'000'000, 0).Sample(4'000'100, 0).End().Bytes();
    // No distance and no time between the steps, so neither a target speed nor a target height can
    // be spread over them.
    const auto still = TrackBytes()
                           .Position(4'000'000, 0)
                           .Sample(4'000'000, 0, 0)
                           .Sample(4'000'000, 0, 0)
                           .End()
                           .Bytes();
    file.AddList(0, {TestRecord{kGenerated, approach}, TestRecord{1, noStart}});
    file.AddList(2, {Static(3)});
    file.AddList(3, {TestRecord{1, still}});
    return file.Bytes();
}

class StfileSegmentTest : public aerolane::stfile::testing::StfileTest {};

// What the file holds for the approach after an edit, read again.
struct Approach {
    std::uint16_t classWord = 0;
    std::vector<std::uint32_t> stepValues;  // of the samples
    std::vector<double> altitudes;          // of the samples, metres
};

// Reads the first object of list 0 and keeps the samples only, so the vectors have three entries
// for the approach although it has five steps. An empty list gives an empty result, which then
// fails the caller's comparisons.
Approach ReadApproach(const fs::path& path) {
    using namespace aerolane::tracksmith;
    CTracksmithDoc doc;
    EXPECT_TRUE(ReadAirportFile(path, doc).Opened());
    Approach approach;
    const TrafficObject* track = doc.ListHead(0);
    if (track == nullptr) {
        return approach;
    }
    approach.classWord = track->ClassWord();
    TrackWalk walk(track->Data());
    TrackStep step;
    while (walk.NextStep(step)) {
        if (step.type == kSampleBlock) {
            approach.stepValues.push_back(step.StepValue());
            approach.altitudes.push_back(aerolane::FixedToDouble(step.AltitudeFixed()));
        }
    }
    return approach;
}

TEST_F(StfileSegmentTest, DumpStepsListsTheStepBlocksOfEveryTrack) {
    const fs::path file = Put("steps.st", SegmentFile());
    const ToolRun run = Stfile("dump --steps " + file.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Being const, the value cannot gain keys through []; a key that may be absent has to be
    // tested with contains.
    const auto json = nlohmann::json::parse(run.out);
    const auto& steps = json["lists"][0]["objects"][0]["steps"];
    // The loop below indexes `expected` by step, so a different count must stop the test here.
    ASSERT_EQ(steps.size(), 5U);
    // Times add up from the start of the track: the wait moves the clock from 2 to 12 s but keeps
    // the place of the sample before it and has speed 0.
    const struct {
        const char* block;
        double latitudeUnits;
        double time;
        double speed;
    } expected[] = {
        {"position", 4'000'000, 0, 0},  {"sample", 4'000'600, 1, 600},
        {"sample", 4'001'200, 2, 600},  {"wait", 4'001'200, 12, 0},
        {"sample", 4'001'800, 13, 600},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i]["index"], i);
        EXPECT_EQ(steps[i]["block"], expected[i].block) << i;
        EXPECT_DOUBLE_EQ(steps[i]["latitude"].get<double>(),
                         aerolane::LatitudeUnitsToDegrees(expected[i].latitudeUnits))
            << i;
        EXPECT_DOUBLE_EQ(steps[i]["longitude"].get<double>(), 0.0) << i;
        EXPECT_DOUBLE_EQ(steps[i]["altitude_m"].get<double>(), 0.0) << i;
        EXPECT_DOUBLE_EQ(steps[i]["time_s"].get<double>(), expected[i].time) << i;
        EXPECT_DOUBLE_EQ(steps[i]["speed_ms"].get<double>(), expected[i].speed) << i;
    }
    EXPECT_EQ(json["lists"][0]["objects"][1]["steps"].size(), 2U) << "listed without a start too";
    // Entry 1 of the array is list 2: the empty list 1 has no entry.
    EXPECT_FALSE(json["lists"][1]["objects"][0].contains("steps")) << "a static has none";
    // Without --steps the same track must not carry the key.
    EXPECT_FALSE(
        nlohmann::json::parse(Stfile("dump " + file.string()).out)["lists"][0]["objects"][0]
            .contains("steps"));
}

TEST_F(StfileSegmentTest, SegmentAppliesTheEditsSavesAndShowsThePoints) {
    // 120 kts is 61.742... m/s: 600 m take 9.717... s. The To time loses
    // the wait's 10 s, as the dialog's edit does.
    const double speed = aerolane::KnotsToMetresPerSecond(120);
    // The cast drops the fraction of a tick, as the stored step values do; they are compared
    // exactly.
    const auto ticks = static_cast<std::uint32_t>(600 / speed * kOneSecond);
    const double feet1000 = aerolane::FeetToMetres(1000);
    // Heights are stored in steps of 1/65536 m with the rest cut off, so the expected value is cut
    // the same way to allow an exact comparison.
    const double stored1000 = std::trunc(feet1000 * 65536) / 65536;
    // The panes show the From point, the To point and the stretch between them: in the second case
    // 1 s, 13 s and 12 s. There the From sample itself keeps its stored height of 0, and only the
    // samples after it get the new one. An empty `altitudes` leaves the heights unchecked; the
    // next test covers them for the same edit.
    const struct {
        const char* name;
        std::string arguments;
        std::vector<std::uint32_t> stepValues;
        std::vector<double> altitudes;
        std::string panes;
    } cases[] = {
        {"constant speed",
         "--from 0 --to 4 --speed 120",
         {ticks, ticks, ticks},
         {0, 0, 0},
         "\u2022--: 0ft, 0.0kts, 0'0\"\n--\u2022: 0ft, 120.0kts, 0'29\"\n\u2022--\u2022: 0'29\"\n"},
        {"constant height from a sample",
         "--from 1 --to 4 --height 1000",
         {kOneSecond, kOneSecond, kOneSecond},
         {0, stored1000, stored1000},
         "\u2022--: 1000ft, 1166.1kts, 0'1\"\n--\u2022: 1000ft, 1166.1kts, 0'13\"\n"
         "\u2022--\u2022: 0'12\"\n"},
        {"speed, then a height reached at the To point",
         "--from 0 --to 4 --height 1000 --target --speed 120",
         {ticks, ticks, ticks},
         {},
         "\u2022--: 0ft, 0.0kts, 0'0\"\n--\u2022: 1000ft, 120.0kts, 0'29\"\n\u2022--\u2022: "
         "0'29\"\n"},
    };
    for (const auto& c : cases) {
        // Every case starts from the unedited approach, whose times and generated mark the
        // expectations assume.
        const fs::path file = Put("edit.st", SegmentFile());
        const ToolRun run = Stfile("segment " + file.string() + " 0:0 " + c.arguments);
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, c.panes) << c.name;
        const Approach approach = ReadApproach(file);
        EXPECT_EQ(approach.stepValues, c.stepValues) << c.name;
        if (!c.altitudes.empty()) {
            EXPECT_EQ(approach.altitudes, c.altitudes) << c.name;
        }
        // Bit 15 is gone from the original 0x8001.
        EXPECT_EQ(approach.classWord, 0x0001) << c.name << ": an edited track is manual";
        EXPECT_EQ(Stfile("check " + file.string()).exitCode, 0) << c.name;
    }
}

TEST_F(StfileSegmentTest, TargetHeightGrowsWithTheNewTimes) {
    // After the speed edit the samples lie 9.7 s apart and the To time is
    // 29.15 s (the wait's time taken off): the heights follow those times.
    const fs::path file = Put("edit.st", SegmentFile());
    ASSERT_EQ(Stfile("segment " + file.string() +
                     " 0:0 --from 0 --to 4 --speed 120 --height "
                     "1000 --target")
                  .exitCode,
              0);
    const double speed = aerolane::KnotsToMetresPerSecond(120);
    // The time actually stored, cut to whole ticks, and so slightly below 600 / speed.
    const double step = static_cast<std::uint32_t>(600 / speed * kOneSecond) / 32768.0;
    // The old 13 s, plus what the three samples gained, minus the wait's 10 s: 13 + 3 * 8.717 - 10
    // is about 29.15.
    const double duration = 13 + 3 * (600 / speed - 1) - 10;
    const Approach approach = ReadApproach(file);
    ASSERT_EQ(approach.altitudes.size(), 3U);
    // The wait still lies before the last sample, so its 10 s count here, though not in
    // `duration`.
    const double elapsed[] = {step, 2 * step, 3 * step + 10};
    for (std::size_t i = 0; i < 3; ++i) {
        // The height grows in proportion to the time from the From point, which starts at 0. The
        // tolerance is one step of the stored height.
        EXPECT_NEAR(approach.altitudes[i], aerolane::FeetToMetres(1000) * elapsed[i] / duration,
                    1.0 / 65536)
            << i;
    }
}

TEST_F(StfileSegmentTest, RefusedInputLeavesTheFileUntouched) {
    // The steps of 0:0 run from 0 to 4, so 5 is the first index past the end. Where one value is
    // good and the other bad, neither may be applied. A height of 1e10 ft is about 3e9 m, more
    // than the 2^31 that a signed 32.32 number can hold. --target belongs to the value before it,
    // so in first place it is a usage error with code 4.
    const struct {
        const char* name;
        std::string arguments;
        int exitCode;
    } cases[] = {
        {"To past the last step", "0:0 --from 0 --to 5 --speed 100", 2},
        {"From at To", "0:0 --from 2 --to 2 --speed 100", 2},
        {"From after To", "0:0 --from 3 --to 1 --speed 100", 2},
        {"negative index", "0:0 --from -1 --to 1 --speed 100", 2},
        {"no such object", "0:7 --from 0 --to 1 --speed 100", 2},
        {"no such list", "32:0 --from 0 --to 1 --speed 100", 2},
        {"not LIST:N", "0 --from 0 --to 1 --speed 100", 2},
        {"a static", "2:0 --from 0 --to 1 --speed 100", 2},
        {"a track without a start", "0:1 --from 0 --to 1 --speed 100", 2},
        {"speed 0", "0:0 --from 0 --to 4 --speed 0", 2},
        {"speed below 0 with a good height", "0:0 --from 0 --to 4 --height 500 --speed -10", 2},
        {"good speed, height past 32.32", "0:0 --from 0 --to 4 --speed 100 --height 1e10", 2},
        {"steps at one place", "3:0 --from 0 --to 2 --speed 100 --target", 2},
        {"no duration", "3:0 --from 0 --to 2 --height 100 --target", 2},
        {"no edit asked", "0:0 --from 0 --to 4", 4},
        {"--target before any value", "0:0 --target --from 0 --to 4 --speed 10", 4},
    };
    const std::vector<std::uint8_t> bytes = SegmentFile();
    const std::string original(bytes.begin(), bytes.end());
    for (const auto& c : cases) {
        const fs::path file = Put("refused.st", bytes);
        const ToolRun run = Stfile("segment " + file.string() + " " + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        // A refusal must explain itself on stderr and print no panes.
        EXPECT_FALSE(run.err.empty()) << c.name;
        EXPECT_TRUE(run.out.empty()) << c.name;
        EXPECT_EQ(Slurp(file), original) << c.name;
    }
}

TEST_F(StfileSegmentTest, SegmentRefusesADamagedFile) {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    const auto at = file.AddList(
        0, {aerolane::tracksmith::testing::Track(1), aerolane::tracksmith::testing::Track(2)});
    // The second track links back to the first, so the list is cut on reading. The file still
    // opens, but an edit would save the cut list, and the command has to stop with code 1.
    file.SetNext(at[1], at[0]);
    const fs::path path = Put("damaged.st", file.Bytes());
    const std::string before = Slurp(path);
    const ToolRun run = Stfile("segment " + path.string() + " 0:0 --from 0 --to 1 --height 100");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
    EXPECT_EQ(Slurp(path), before);
}

}  // namespace
