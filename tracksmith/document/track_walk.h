// One walk over a track's data, block by block, as the map draws it and the
// segment points step through it. Each block visited comes with where the
// track is there (its position triple), its time step and the time since the
// start of the walk; the step blocks (position, sample, wait) carry the
// speed rule too. Over mutable data the walk hands out blocks whose fields
// can be rewritten in place.
//
// Rules of the walk:
// - Blocks are visited only while their start lies before the limit (the
//   walk limit of the data unless given).
// - The first header block met before any sample is stepped over by its
//   32-bit length and not visited; any later one counts as an unknown block.
// - Every other block is stepped over by its 16-bit length. The walk ends at
//   a length of 0 or below, past the end of the data, at fewer than 4 bytes
//   left, and at a step block too short for its fields (that block is not
//   visited).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "common/byte_order.h"
#include "common/units.h"
#include "tracksmith/document/track_blocks.h"

namespace aerolane::tracksmith {

// Why a walk ended.
enum class TrackWalkEnd {
    kRunning,    // not yet
    kLimit,      // the next block starts at or after the limit
    kTruncated,  // fewer bytes left than a block's type and length need
    kBadLength,  // length 0 or below, or past the end of the data
    kTooShort,   // a step block too short for its fields
};

// Distance in metres between two position triples: each difference on the
// values shifted right by 16 bits, in 1/65536 units; east-west divided by the
// longitude scale.
double TrackDistance(const std::uint8_t* a, const std::uint8_t* b, std::int32_t longitudeScale);

template <typename Byte>
struct BasicTrackStep {
    static_assert(std::is_same_v<std::remove_const_t<Byte>, std::uint8_t>);

    std::uint16_t type = 0;
    std::size_t offset = 0;  // from the start of the data
    std::size_t length = 0;
    Byte* block = nullptr;  // the block's first byte
    // Where the track is at this block: the block's own triple for position
    // and sample blocks, else that of the step block before (null when none).
    Byte* position = nullptr;
    // The triple of the step block before this one (null when none).
    const std::uint8_t* previousPosition = nullptr;
    // In 1/32768 s: a sample's step value, wait x 128, else 0.
    std::int64_t timeStep = 0;
    // Time steps from the start of the walk through this block.
    std::int64_t time = 0;

    bool IsStep() const {
        return type == kPositionBlock || type == kSampleBlock || type == kWaitBlock;
    }
    // A position block after the track's first step: a new piece begins.
    bool StartsPiece() const { return type == kPositionBlock && previousPosition != nullptr; }

    // Integer parts of the position's latitude and longitude; metres of its
    // altitude; its altitude as stored (32.32). Only with a position.
    std::int32_t Latitude() const { return Whole(kTripleLatitudeOffset); }
    std::int32_t Longitude() const { return Whole(kTripleLongitudeOffset); }
    std::int64_t AltitudeFixed() const {
        return LoadLEUnchecked<std::int64_t>(position +
                                             (kTripleAltitudeOffset - kPositionTripleOffset));
    }
    double Seconds() const { return TrackTicksToSeconds(static_cast<double>(time)); }

    // Sample blocks only.
    std::uint32_t StepValue() const {
        return LoadLEUnchecked<std::uint32_t>(block + kSampleStepOffset);
    }
    bool StepIsTime() const { return (block[kSampleFlagsOffset] & kSampleTimeStepFlag) != 0; }

    // Metres per second: a time-stepped sample's distance from the step
    // before over its time, a speed-stepped sample's own speed, else 0 (also
    // without a step before or time).
    double Speed(std::int32_t longitudeScale) const {
        if (type != kSampleBlock) {
            return 0.0;
        }
        if (!StepIsTime()) {
            return static_cast<double>(StepValue()) / 65536.0;
        }
        if (previousPosition == nullptr || StepValue() == 0) {
            return 0.0;
        }
        return TrackDistance(previousPosition, position, longitudeScale) /
               (static_cast<double>(StepValue()) / 32768.0);
    }

    // Writing in place, over mutable data: the altitude of a position or
    // sample block's own triple, a sample's step value.
    void SetAltitudeFixed(std::int64_t altitude) const requires(!std::is_const_v<Byte>) {
        StoreLEUnchecked<std::int64_t>(block + kTripleAltitudeOffset, altitude);
    }
    void SetStepValue(std::uint32_t value) const requires(!std::is_const_v<Byte>) {
        StoreLEUnchecked<std::uint32_t>(block + kSampleStepOffset, value);
    }

private:
    // The upper half of a 32.32 field. Field offsets count from the block;
    // `position` points at the triple inside it.
    std::int32_t Whole(std::size_t field) const {
        return LoadLEUnchecked<std::int32_t>(position + (field - kPositionTripleOffset) + 4);
    }
};

using TrackStep = BasicTrackStep<const std::uint8_t>;
using MutableTrackStep = BasicTrackStep<std::uint8_t>;

template <typename Byte>
class BasicTrackWalk {
public:
    using Step = BasicTrackStep<Byte>;

    explicit BasicTrackWalk(std::span<Byte> data)
        : BasicTrackWalk(data, TrackWalkLimit(data.size())) {}
    BasicTrackWalk(std::span<Byte> data, std::size_t limit)
        : data_(data), limit_(limit < data.size() ? limit : data.size()) {}
    // Goes on after `step`, a block an earlier walk over the same data gave,
    // with its position and time.
    BasicTrackWalk(std::span<Byte> data, std::size_t limit, const Step& step)
        : BasicTrackWalk(data, limit) {
        offset_ = step.offset + step.length;
        position_ = step.position;
        previous_ = step.IsStep() ? step.position : step.previousPosition;
        time_ = step.time;
        headerPassed_ = true;
    }

    // The next block visited; false when the walk has ended (end() says why).
    // Inlined: the map calls it for every block of every track it draws.
    [[gnu::always_inline]] bool Next(Step& step) {
        for (;;) {
            if (offset_ >= limit_) {
                return Finish(TrackWalkEnd::kLimit);
            }
            const std::size_t remaining = data_.size() - offset_;
            if (remaining < 4) {
                return Finish(TrackWalkEnd::kTruncated);
            }
            Byte* const block = data_.data() + offset_;
            const auto type = LoadLEUnchecked<std::uint16_t>(block);
            if (type == kHeaderBlock && !headerPassed_) [[unlikely]] {
                // Once per walk at most; passing a pointer to the walk out of
                // line would keep it from living in registers.
                headerPassed_ = true;
                if (remaining < MinimumBlockLength(kHeaderBlock)) {
                    return Finish(TrackWalkEnd::kTruncated);
                }
                const auto headerLength =
                    LoadLEUnchecked<std::uint32_t>(block + kHeaderLengthOffset);
                if (headerLength == 0 || headerLength > remaining) {
                    return Finish(TrackWalkEnd::kBadLength);
                }
                offset_ += headerLength;
                continue;
            }
            const auto length = LoadLEUnchecked<std::int16_t>(block + 2);
            if (length <= 0 || static_cast<std::size_t>(length) > remaining) {
                return Finish(TrackWalkEnd::kBadLength);
            }
            std::int64_t timeStep = 0;
            switch (type) {
                case kPositionBlock:
                    if (length < kMinimumPosition) {
                        return Finish(TrackWalkEnd::kTooShort);
                    }
                    position_ = block + kPositionTripleOffset;
                    break;
                case kSampleBlock:
                    if (length < kMinimumSample) {
                        return Finish(TrackWalkEnd::kTooShort);
                    }
                    position_ = block + kPositionTripleOffset;
                    timeStep = LoadLEUnchecked<std::uint32_t>(block + kSampleStepOffset);
                    headerPassed_ = true;
                    break;
                case kWaitBlock:
                    if (length < kMinimumWait) {
                        return Finish(TrackWalkEnd::kTooShort);
                    }
                    timeStep = WaitToTrackTicks(LoadLEUnchecked<std::int32_t>(block + kWaitOffset));
                    break;
                default:
                    break;
            }
            time_ += timeStep;
            step.type = type;
            step.offset = offset_;
            step.length = static_cast<std::size_t>(length);
            step.block = block;
            step.position = position_;
            step.previousPosition = previous_;
            step.timeStep = timeStep;
            step.time = time_;
            if (step.IsStep()) {
                previous_ = position_;
            }
            offset_ += static_cast<std::size_t>(length);
            return true;
        }
    }

    // The next step block (position, sample or wait), stepping over others.
    bool NextStep(Step& step) {
        while (Next(step)) {
            if (step.IsStep()) {
                return true;
            }
        }
        return false;
    }

    TrackWalkEnd end() const { return end_; }
    // Time steps of every block visited so far.
    std::int64_t Time() const { return time_; }

private:
    static constexpr auto kMinimumPosition = static_cast<std::int16_t>(kPositionTripleOffset + 24);
    static constexpr auto kMinimumSample = static_cast<std::int16_t>(kSampleFlagsOffset + 1);
    static constexpr auto kMinimumWait = static_cast<std::int16_t>(kWaitOffset + 4);

    bool Finish(TrackWalkEnd why) {
        end_ = why;
        return false;
    }

    std::span<Byte> data_;
    std::size_t limit_;
    std::size_t offset_ = 0;
    Byte* position_ = nullptr;
    const std::uint8_t* previous_ = nullptr;
    std::int64_t time_ = 0;
    bool headerPassed_ = false;
    TrackWalkEnd end_ = TrackWalkEnd::kRunning;
};

using TrackWalk = BasicTrackWalk<const std::uint8_t>;
using MutableTrackWalk = BasicTrackWalk<std::uint8_t>;

}  // namespace aerolane::tracksmith
