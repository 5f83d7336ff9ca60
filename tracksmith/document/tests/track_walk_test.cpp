/*
 * Checks the walk over a track's data: which blocks it visits, the time and position it reports at
 * each, and why it ends. Blocks builds the data, with stated lengths that may differ from the
 * bytes written, and Walk gathers the visited blocks into Seen records for the table test to
 * compare. Other tests use NextStep, which passes over markers and unknown blocks, to check
 * resuming, speeds and rewriting in place. The last test reads a static's block without a walk.
 */
#include "tracksmith/document/track_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/byte_order.h"

namespace aerolane::tracksmith {
namespace {

// One whole unit in the 32.32 format. Multiplying by it, rather than shifting, keeps the helpers
// plain for negative positions too.
constexpr std::int64_t kWhole = std::int64_t{1} << 32;

// Track data appended block by block; integer positions.
struct Blocks {
    std::vector<std::uint8_t> bytes;

    // `size` bytes written, `length` unless given.
    Blocks& Head(std::int16_t shortLength, std::uint32_t length, std::size_t size = 0) {
        // Without a size the block is as long as its 32-bit length says, but at least 8 bytes so
        // that the length field itself fits. Giving a size lets the length lie, as in Head(8,
        // 5000, 8).
        const std::size_t at =
            Open(kHeaderBlock, shortLength, size != 0 ? size : std::max<std::size_t>(length, 8));
        StoreLEUnchecked<std::uint32_t>(bytes.data() + at + kHeaderLengthOffset, length);
        return *this;
    }
    Blocks& Pos(std::int32_t lat, std::int32_t lon, std::int32_t alt = 0) {
        // The fields end at byte 28 and the other 12 bytes stay zero, so a walk that stepped by
        // the smallest length instead of the stated one would land in the wrong place.
        Triple(Open(kPositionBlock, 40, 40), lat, lon, alt);
        return *this;
    }
    Blocks& Smp(std::int32_t lat, std::int32_t lon, std::uint32_t step = 100, bool time = true) {
        const std::size_t at = Open(kSampleBlock, 48, 48);
        Triple(at, lat, lon, 0);
        StoreLEUnchecked<std::uint32_t>(bytes.data() + at + kSampleStepOffset, step);
        // The time flag decides what the step means for the speed; 0x03 sets other bits, so a
        // check for merely nonzero flags would fail. The walk adds the step to its time for both
        // kinds.
        bytes[at + kSampleFlagsOffset] = time ? kSampleTimeStepFlag : 0x03;
        return *this;
    }
    Blocks& Wait(std::int32_t wait) {
        const std::size_t at = Open(kWaitBlock, 8, 8);
        // Waits count in 1/256 s and the walk's time in 1/32768 s, so a wait of 3 adds 3 * 128 =
        // 384.
        StoreLEUnchecked<std::int32_t>(bytes.data() + at + kWaitOffset, wait);
        return *this;
    }
    Blocks& Mark() {
        Open(kMarkerBlock, 4, 4);
        return *this;
    }
    // Any type, the stated 16-bit length, `size` bytes written.
    Blocks& Raw(std::uint16_t type, std::int16_t length, std::size_t size) {
        Open(type, length, size);
        return *this;
    }
    // What the walk limit keeps out of reach.
    Blocks& Tail() { return Raw(1, 32, 32); }

private:
    // Returns an offset and not a pointer, because the next block may move the vector's storage.
    std::size_t Open(std::uint16_t type, std::int16_t length, std::size_t size) {
        const std::size_t at = bytes.size();
        // At least 4 bytes exist while type and length are stored, so both writes stay inside the
        // vector; the second resize then cuts the block to the size asked for.
        bytes.resize(at + (size < 4 ? 4 : size), 0);
        StoreLEUnchecked<std::uint16_t>(bytes.data() + at, type);
        StoreLEUnchecked<std::int16_t>(bytes.data() + at + 2, length);
        bytes.resize(at + size);
        return at;
    }
    void Triple(std::size_t at, std::int32_t lat, std::int32_t lon, std::int32_t alt) {
        // The product is 64-bit because kWhole is, and the fraction half stays zero.
        StoreLEUnchecked<std::int64_t>(bytes.data() + at + kTripleLatitudeOffset, lat * kWhole);
        StoreLEUnchecked<std::int64_t>(bytes.data() + at + kTripleLongitudeOffset, lon * kWhole);
        StoreLEUnchecked<std::int64_t>(bytes.data() + at + kTripleAltitudeOffset, alt * kWhole);
    }
};

// One visited block: type, offset, time so far, latitude where the track is
// (0: no position yet), and whether a new piece starts there.
struct Seen {
    // The piece flag has a default, so the tables name it only where a new piece starts.
    std::uint16_t type;
    std::size_t offset;
    std::int64_t time;
    std::int32_t latitude;
    bool piece = false;
    bool operator==(const Seen&) const = default;
};

// Lets a failed comparison print readable blocks: a position block at the start with latitude 1
// shows as 807@0 t0 lat1.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << std::hex << s.type << std::dec << "@" << s.offset << " t" << s.time << " lat"
               << s.latitude << (s.piece ? " piece" : "");
}

// Takes the walk by reference, so the caller can ask it for its end reason and time once it has
// run out.
std::vector<Seen> Walk(TrackWalk& walk) {
    std::vector<Seen> seen;
    TrackStep step;
    while (walk.Next(step)) {
        // The latitude is asked for only when there is a position; a block ahead of the first
        // position block gets 0.
        seen.push_back({step.type, step.offset, step.time,
                        step.position != nullptr ? step.Latitude() : 0, step.StartsPiece()});
    }
    return seen;
}

constexpr std::uint16_t P = kPositionBlock;
constexpr std::uint16_t S = kSampleBlock;
constexpr std::uint16_t W = kWaitBlock;
constexpr std::uint16_t M = kMarkerBlock;
constexpr std::uint16_t H = kHeaderBlock;
// A type the walk has no rule for: it is visited, adds no time, and is passed by its 16-bit
// length.
constexpr std::uint16_t kRadio = 0x0A01;
// The largest size_t, which no case could mean as a real limit.
constexpr std::size_t kWholeData = ~std::size_t{0};

// In the first case the blocks start at 0, 40, 88, 96 and 100, and the last sample ends at 148.
// With the 32-byte tail the data has 180 bytes and the limit is 148, so the tail is never visited
// and the walk ends with kLimit.
TEST(TrackWalkTest, VisitsBlocksByTheMapsRules) {
    const struct {
        const char* name;
        // Offsets follow from 40 bytes for a position and 48 for a sample. A header that is
        // stepped over adds its 32-bit length: 12 bytes after the position put the sample at 52,
        // although the 16-bit length says 4.
        std::vector<std::uint8_t> data;
        std::size_t limit;  // kWholeData: the walk limit of the data
        // A block whose length is refused is not listed, and neither is anything behind it, since
        // the walk cannot tell where the next block would start.
        std::vector<Seen> seen;
        // Too short means less than the fields need: 44 for a sample that needs 45, 27 for a
        // position that needs 28. Truncated means too few bytes to read the length at all: in the
        // last case an unknown block of length 2 at 40 leads to 42, below the limit of 43 but with
        // only 2 bytes left.
        TrackWalkEnd end;
    } cases[] = {
        {"steps, marker, wait from the step before",
         Blocks().Pos(1, 2, 300).Smp(3, 4, 100).Wait(3).Mark().Smp(5, 6, 200, false).Tail().bytes,
         kWholeData,
         {{P, 0, 0, 1}, {S, 40, 100, 3}, {W, 88, 484, 3}, {M, 96, 484, 3}, {S, 100, 684, 5}},
         TrackWalkEnd::kLimit},
        {"leading header stepped over by its 32-bit length",
         Blocks().Head(4, 24).Pos(1, 2).Smp(3, 4).Tail().bytes,
         kWholeData,
         {{P, 24, 0, 1}, {S, 64, 100, 3}},
         TrackWalkEnd::kLimit},
        {"first header after the position, before samples",
         Blocks().Pos(1, 2).Head(4, 12).Smp(3, 4).Tail().bytes,
         kWholeData,
         {{P, 0, 0, 1}, {S, 52, 100, 3}},
         TrackWalkEnd::kLimit},
        {"a later header is an unknown block, by its 16-bit length",
         Blocks().Head(16, 16).Pos(1, 2).Smp(3, 4).Head(12, 400, 12).Mark().Tail().bytes,
         kWholeData,
         {{P, 16, 0, 1}, {S, 56, 100, 3}, {H, 104, 100, 3}, {M, 116, 100, 3}},
         TrackWalkEnd::kLimit},
        {"a header after a sample is unknown even as the first",
         Blocks().Pos(1, 2).Smp(3, 4).Head(12, 400, 12).Tail().bytes,
         kWholeData,
         {{P, 0, 0, 1}, {S, 40, 100, 3}, {H, 88, 100, 3}},
         TrackWalkEnd::kLimit},
        {"unknown blocks where the track is",
         Blocks().Raw(kRadio, 12, 12).Pos(1, 2).Raw(kRadio, 4, 4).Raw(kRadio, 12, 12).Tail().bytes,
         kWholeData,
         {{kRadio, 0, 0, 0}, {P, 12, 0, 1}, {kRadio, 52, 0, 1}, {kRadio, 56, 0, 1}},
         TrackWalkEnd::kLimit},
        {"second piece",
         Blocks().Pos(1, 2).Smp(3, 4).Pos(7, 8).Smp(9, 9, 50).Tail().bytes,
         kWholeData,
         {{P, 0, 0, 1}, {S, 40, 100, 3}, {P, 88, 100, 7, true}, {S, 128, 150, 9}},
         TrackWalkEnd::kLimit},
        {"nothing in the last 32 bytes",
         Blocks().Pos(1, 2).Smp(3, 4).Mark().bytes,
         kWholeData,
         {{P, 0, 0, 1}, {S, 40, 100, 3}},
         TrackWalkEnd::kLimit},
        {"32 bytes of data or less",
         Blocks().Raw(kRadio, 32, 32).bytes,
         kWholeData,
         {},
         TrackWalkEnd::kLimit},
        {"a limit of its own",
         Blocks().Pos(1, 2).Smp(3, 4).Smp(5, 6).Tail().bytes,
         41,
         {{P, 0, 0, 1}, {S, 40, 100, 3}},
         TrackWalkEnd::kLimit},
        {"zero length",
         Blocks().Pos(1, 2).Raw(kRadio, 0, 8).Smp(3, 4).Tail().bytes,
         kWholeData,
         {{P, 0, 0, 1}},
         TrackWalkEnd::kBadLength},
        {"negative length",
         Blocks().Pos(1, 2).Raw(kRadio, -8, 8).Smp(3, 4).Tail().bytes,
         kWholeData,
         {{P, 0, 0, 1}},
         TrackWalkEnd::kBadLength},
        {"past the end",
         Blocks().Pos(1, 2).Raw(kRadio, 400, 8).Tail().bytes,
         kWholeData,
         {{P, 0, 0, 1}},
         TrackWalkEnd::kBadLength},
        {"sample shorter than its fields, not visited",
         Blocks().Pos(1, 2).Raw(S, 44, 44).Smp(3, 4).Tail().bytes,
         kWholeData,
         {{P, 0, 0, 1}},
         TrackWalkEnd::kTooShort},
        {"position shorter than its fields",
         Blocks().Raw(P, 27, 27).Tail().bytes,
         kWholeData,
         {},
         TrackWalkEnd::kTooShort},
        {"wait shorter than its fields",
         Blocks().Pos(1, 2).Raw(W, 7, 7).Tail().bytes,
         kWholeData,
         {{P, 0, 0, 1}},
         TrackWalkEnd::kTooShort},
        {"header length 0",
         Blocks().Head(8, 0).Pos(1, 2).Tail().bytes,
         kWholeData,
         {},
         TrackWalkEnd::kBadLength},
        {"header past the end",
         Blocks().Head(8, 5000, 8).Pos(1, 2).Tail().bytes,
         kWholeData,
         {},
         TrackWalkEnd::kBadLength},
        {"header cut before its length",
         Blocks().Raw(H, 8, 6).bytes,
         6,
         {},
         TrackWalkEnd::kTruncated},
        {"fewer than 4 bytes left",
         Blocks().Pos(1, 2).Raw(kRadio, 2, 4).bytes,
         43,
         {{P, 0, 0, 1}, {kRadio, 40, 0, 1}},
         TrackWalkEnd::kTruncated},
    };
    for (const auto& c : cases) {
        const std::span<const std::uint8_t> data(c.data);
        // The one-argument constructor takes the limit from the data size; the other lets a case
        // stop earlier or go right up to the end.
        TrackWalk walk = c.limit == kWholeData ? TrackWalk(data) : TrackWalk(data, c.limit);
        // Must come first: end() and Time() below describe the walk after it has run out.
        EXPECT_EQ(Walk(walk), c.seen) << c.name;
        EXPECT_EQ(walk.end(), c.end) << c.name;
        // A refused block must not add to the time, so the total equals that of the last block
        // visited.
        EXPECT_EQ(walk.Time(), c.seen.empty() ? 0 : c.seen.back().time) << c.name;
    }
}

TEST(TrackWalkTest, StepsSkipMarkersAndUnknownBlocksAndGoOnWhereAWalkStopped) {
    const std::vector<std::uint8_t> data = Blocks()
                                               .Pos(1, 2)
                                               .Mark()
                                               .Smp(3, 4, 10)
                                               .Raw(0x0A01, 12, 12)
                                               .Wait(2)
                                               .Smp(5, 6, 30)
                                               .Tail()
                                               .bytes;
    // Braces are needed here: with parentheses this line would declare a function that takes a
    // span named data.
    TrackWalk walk{std::span<const std::uint8_t>(data)};
    std::vector<std::size_t> offsets;
    std::vector<TrackStep> steps;
    TrackStep step;
    while (walk.NextStep(step)) {
        offsets.push_back(step.offset);
        // NextStep fills the same step again each time, so a copy is kept. The copies hold
        // pointers into data, which must not change size while they are in use.
        steps.push_back(step);
    }
    // The marker at 40 and the unknown block at 92 are missing, yet their lengths still count,
    // which puts the wait at 104.
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 44, 104, 112}));
    EXPECT_EQ(steps[2].previousPosition, steps[1].position) << "the wait's step before";
    EXPECT_EQ(steps[3].previousPosition, steps[1].position) << "a wait has no place of its own";

    // Resumed after the first sample: the same blocks, times and positions.
    TrackWalk resumed(std::span<const std::uint8_t>(data), TrackWalkLimit(data.size()), steps[1]);
    // The resumed walk starts from the copied step's time of 10, so the wait must come out at 10 +
    // 2 * 128 = 266 and the last sample at 296, just as in the first walk.
    for (std::size_t i = 2; i < steps.size(); ++i) {
        ASSERT_TRUE(resumed.NextStep(step));
        EXPECT_EQ(step.offset, steps[i].offset);
        EXPECT_EQ(step.time, steps[i].time);
        EXPECT_EQ(step.position, steps[i].position);
        EXPECT_EQ(step.previousPosition, steps[i].previousPosition);
    }
    // Both walks stop at 160, where the tail starts: 192 bytes of data less 32.
    EXPECT_FALSE(resumed.NextStep(step));
}

TEST(TrackWalkTest, SpeedFollowsTheSampleKind) {
    // 3000 units north and 4000 x scale east: 5000 m.
    constexpr std::int32_t kScale = 7;
    // The steps are, in order, a position, a sample with a time step, one with a speed step, a
    // wait, a sample with step 0 and a position that starts a new piece.
    const std::vector<std::uint8_t> data = Blocks()
                                               .Pos(1000, 2000)
                                               .Smp(4000, 2000 + 4000 * kScale, 10 * 32768)
                                               .Smp(4000, 2000, 3 * 65536 + 32768, false)
                                               .Wait(5)
                                               .Smp(4000, 2000, 0)
                                               .Pos(0, 0)
                                               .Tail()
                                               .bytes;
    TrackWalk walk{std::span<const std::uint8_t>(data)};
    std::vector<double> speeds;
    std::vector<double> seconds;
    TrackStep step;
    while (walk.NextStep(step)) {
        speeds.push_back(step.Speed(kScale));
        seconds.push_back(step.Seconds());
    }
    // With a time step the speed is distance over time: 5000 m in 10 s gives 500. With a speed
    // step it is the step itself with 16 fraction bits: 229376 / 65536 = 3.5, whatever the
    // distance. The sample with time step 0 must give 0 and not the result of a division by zero;
    // waits and positions give 0 as well.
    const std::vector<double> expectedSpeeds = {0.0, 500.0, 3.5, 0.0, 0.0, 0.0};
    // Stops the test here when the counts differ, since the loop indexes both vectors.
    ASSERT_EQ(speeds.size(), expectedSpeeds.size());
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        EXPECT_DOUBLE_EQ(speeds[i], expectedSpeeds[i]) << "step " << i;
    }
    EXPECT_DOUBLE_EQ(seconds[1], 10.0);
    // The speed step counts as time too: 229376 / 32768 is 7 s, and the wait adds 5/256 s.
    EXPECT_DOUBLE_EQ(seconds[3], 10.0 + (3 * 65536 + 32768) / 32768.0 + 5.0 / 256.0);

    // Altitude counts in the distance, east-west divides by the scale.
    const std::vector<std::uint8_t> two = Blocks().Pos(0, 0, 0).Pos(3, 4 * kScale, 12).bytes;
    // The distance takes pointers to the triples, which start 4 bytes into each block; the second
    // block starts at 40. Scaled, the offsets are 3, 4 and 12, and the root of 9 + 16 + 144 is 13.
    EXPECT_DOUBLE_EQ(TrackDistance(two.data() + 4, two.data() + 44, kScale), 13.0);
    EXPECT_DOUBLE_EQ(TrackDistance(two.data() + 44, two.data() + 4, kScale), 13.0);
}

TEST(TrackWalkTest, AMutableWalkRewritesStepsInPlace) {
    std::vector<std::uint8_t> data = Blocks()
                                         .Head(4, 16)
                                         .Pos(1, 2, 10)
                                         .Smp(3, 4, 100)
                                         .Wait(1)
                                         .Smp(5, 6, 100, false)
                                         .Tail()
                                         .bytes;
    const std::vector<std::uint8_t> before = data;
    MutableTrackWalk walk{std::span<std::uint8_t>(data)};
    MutableTrackStep step;
    while (walk.NextStep(step)) {
        // Positions and waits are left alone, so the checks below can tell a stray write from a
        // wanted one.
        if (step.type == kSampleBlock) {
            step.SetAltitudeFixed(std::int64_t{900} << 32);
            // The new value keeps to the sample's own kind: 5 s for a time step, a speed of 2 for
            // the other.
            step.SetStepValue(step.StepIsTime() ? 5 * 32768 : 2 * 65536);
        }
    }
    // The walk had already counted each step before the loop rewrote it, so the total stays 328.
    EXPECT_EQ(walk.Time(), 100 + 128 + 100) << "times as they were read";

    TrackWalk again{std::span<const std::uint8_t>(data)};
    TrackStep read;
    std::vector<std::int64_t> altitudes;
    while (again.NextStep(read)) {
        altitudes.push_back(read.AltitudeFixed() >> 32);
    }
    EXPECT_EQ(altitudes, (std::vector<std::int64_t>{10, 900, 900, 900}))
        << "position kept; the wait stands at the sample before";
    // A fresh walk sees the new steps: 163840 + 128 + 131072. The 128 is the untouched wait of 1.
    EXPECT_EQ(again.Time(), 5 * 32768 + 128 + 2 * 65536);
    // Only the altitude and step fields of the two samples changed.
    std::size_t changed = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        changed += data[i] != before[i] ? 1 : 0;
    }
    // An upper bound and not an exact count, because a rewritten byte may happen to equal the old
    // one. Each sample has 8 altitude bytes and 4 step bytes.
    EXPECT_LE(changed, 2U * (8 + 4));
    // The header takes 16 bytes and the position 40, so the first sample starts at 56.
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.begin() + 56),
              std::vector<std::uint8_t>(before.begin(), before.begin() + 56));
}

TEST(TrackWalkTest, AStaticsFieldsNeedItsWholeBlock) {
    std::vector<std::uint8_t> data(MinimumBlockLength(kStaticBlock), 0);
    StoreLEUnchecked<std::uint16_t>(data.data(), kStaticBlock);
    StoreLEUnchecked<std::uint32_t>(data.data() + kStaticDensityOffset, 3);
    // A small fraction on a negative value: taking the upper half gives -5, while a division that
    // rounds toward zero would give -4.
    StoreLEUnchecked<std::int64_t>(data.data() + kStaticLatitudeOffset, -5 * kWhole + 7);
    StoreLEUnchecked<std::int64_t>(data.data() + kStaticLongitudeOffset, 9 * kWhole);
    // The top bit is set, so a heading read as a signed number would not compare equal.
    StoreLEUnchecked<std::uint32_t>(data.data() + kStaticHeadingOffset, 0xE0000000U);
    const std::optional<StaticFields> fields = ReadStaticBlock(data);
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(fields->density, 3U);
    EXPECT_EQ(fields->latitude, -5) << "the integer part";
    EXPECT_EQ(fields->longitude, 9);
    EXPECT_EQ(fields->heading, 0xE0000000U);
    // At 43 bytes the heading would run past the end, so no fields at all come back.
    data.pop_back();
    EXPECT_FALSE(ReadStaticBlock(data).has_value());
}

}  // namespace
}  // namespace aerolane::tracksmith
