// Writes the blocks of one track's data and records what it wrote in the
// object's geometry.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "samples/generator/airport_generator.h"
#include "samples/generator/byte_sink.h"
#include "samples/generator/local_frame.h"

namespace aerolane::samples {

struct Pose {
    LocalPoint point;
    double headingDeg = 0.0;  // clockwise from north
    double pitchDeg = 0.0;    // nose up positive
    double bankDeg = 0.0;
};

// Sample flags besides the step kind.
inline constexpr std::uint8_t kSampleGearDown = 0x01;
inline constexpr std::uint8_t kSampleLightsOn = 0x02;

class TrackWriter {
public:
    TrackWriter(const LocalFrame& frame, std::vector<std::uint8_t>& data, GeneratedObject& info);

    void HeaderBlock(std::string_view flight, std::size_t size);
    void PositionBlock(const Pose& pose);
    // time_step: the step value is a time in 1/32768 s, else a speed in
    // 1/65536 m/s.
    void SampleBlock(const Pose& pose, std::uint32_t step, bool timeStep, std::uint8_t flags);
    void WaitBlock(std::int32_t wait);  // 1/256 s
    void MarkerBlock();
    void RadioBlock(std::uint32_t kilohertz);
    void EndBlock();

private:
    GeneratedPosition PositionRecord(const Pose& pose);

    const LocalFrame& frame_;
    ByteSink sink_;
    GeneratedObject& info_;
    GeneratedPosition current_;
};

}  // namespace aerolane::samples
