/*
 * Appends the blocks of a track to a byte vector and keeps a matching account in GeneratedObject,
 * which tests can compare with the bytes. Position and sample blocks both go through
 * PositionRecord and leave their place in current_, which a marker then records as its own. A
 * position block must therefore come before the first marker. The frame, vector and object are
 * held by reference and must outlive the writer.
 */
#include "samples/generator/track_writer.h"

#include <stdexcept>

namespace aerolane::samples {
TrackWriter::TrackWriter(const LocalFrame& frame, std::vector<std::uint8_t>& data,
                         GeneratedObject& info)
    : frame_(frame), sink_(data), info_(info) {}

GeneratedPosition TrackWriter::PositionRecord(const Pose& pose) {
    const GeneratedPosition position = frame_.At(pose.point);
    sink_.I64(position.latitudeFixed);
    sink_.I64(position.longitudeFixed);
    sink_.I64(position.altitudeFixed);
    sink_.I32(AngleUnits(pose.pitchDeg));
    sink_.I32(AngleUnits(pose.bankDeg));
    sink_.U32(HeadingUnits(pose.headingDeg));
    return position;
}

void TrackWriter::HeaderBlock(std::string_view flight, std::size_t size) {
    // The check comes before size - 8 is computed, because an unsigned size below 8 would wrap to
    // a huge text length.
    if (size < kMinHeaderBlockSize || size > kMaxHeaderBlockSize) {
        throw std::invalid_argument("header block size out of range");
    }
    sink_.U16(kHeaderBlock);
    sink_.U16(static_cast<std::uint16_t>(size));
    sink_.U32(static_cast<std::uint32_t>(size));
    sink_.Text(flight, size - 8);
    info_.hasHeaderBlock = true;
}

void TrackWriter::PositionBlock(const Pose& pose) {
    sink_.U16(kPositionBlock);
    sink_.U16(static_cast<std::uint16_t>(kPositionBlockSize));
    current_ = PositionRecord(pose);
    // The first position block also sets the start of the track; each later one begins a further
    // piece.
    if (info_.pieceStarts.empty()) {
        info_.first = current_;
    }
    info_.pieceStarts.push_back(current_);
    info_.last = current_;
}

void TrackWriter::SampleBlock(const Pose& pose, std::uint32_t step, bool timeStep,
                              std::uint8_t flags) {
    sink_.U16(kSampleBlock);
    sink_.U16(static_cast<std::uint16_t>(kSampleBlockSize));
    current_ = PositionRecord(pose);
    sink_.U32(step);
    // The mask clears bit 7 of the caller's flags, so timeStep alone decides the step kind.
    sink_.U8(static_cast<std::uint8_t>((flags & 0x7F) | (timeStep ? kSampleTimeStepFlag : 0)));
    sink_.Zeros(3);
    ++info_.sampleBlocks;
    ++(timeStep ? info_.timeSamples : info_.speedSamples);
    info_.stepSum += step;
    info_.last = current_;
}

void TrackWriter::WaitBlock(std::int32_t wait) {
    sink_.U16(kWaitBlock);
    sink_.U16(static_cast<std::uint16_t>(kWaitBlockSize));
    sink_.I32(wait);
    ++info_.waitBlocks;
    // Waits count 1/256 s and time steps 1/32768 s, hence the factor 128: a wait of 512, which is
    // 2 s, adds 65536.
    info_.stepSum += static_cast<std::int64_t>(wait) * 128;
}

void TrackWriter::MarkerBlock() {
    sink_.U16(kMarkerBlock);
    sink_.U16(static_cast<std::uint16_t>(kMarkerBlockSize));
    ++info_.markerBlocks;
    info_.markers.push_back(current_);
}

void TrackWriter::RadioBlock(std::uint32_t kilohertz) {
    sink_.U16(kRadioBlock);
    sink_.U16(static_cast<std::uint16_t>(kRadioBlockSize));
    sink_.U32(kilohertz);
    sink_.U32(0);
}

void TrackWriter::EndBlock() {
    sink_.U16(kEndBlock);
    sink_.U16(static_cast<std::uint16_t>(kEndBlockSize));
    sink_.Zeros(kEndBlockSize - 4);
    info_.hasEndBlock = true;
}

}  // namespace aerolane::samples
