// The movements the tracks record: approaches down a 3 degree glide path to
// the touchdown point, take-offs rolling and climbing out, and taxi movements
// between stands and holding points. A path is a list of steps that the
// emitter turns into blocks.
#pragma once

#include <cstdint>
#include <vector>

#include "samples/generator/airport_layout.h"
#include "samples/generator/sample_random.h"
#include "samples/generator/track_writer.h"

namespace aerolane::samples {

inline constexpr double kGlideSlopeDeg = 3.0;

struct PathStep {
    enum class Kind { kFly, kJump, kWait, kMarker, kRadio };
    Kind kind = Kind::kFly;
    LocalPoint to;                // Fly, Jump
    double speed = 0.0;           // Fly: speed on arrival (m/s); Jump: speed from there
    bool ground = false;          // Fly: on the ground (gear down, speeds in Mixed mode)
    double seconds = 0.0;         // Wait
    std::uint32_t kilohertz = 0;  // Radio
};

struct FlightPath {
    Pose start;
    double startSpeed = 0.0;
    std::vector<PathStep> steps;
};

FlightPath ApproachPath(const AirportLayout& layout, const RunwayGeometry& runway,
                        SampleRandom& random, bool secondPiece, std::size_t stand);
FlightPath TakeoffPath(const RunwayGeometry& runway, SampleRandom& random, bool secondPiece);
FlightPath GroundPath(const AirportLayout& layout, std::size_t stand, std::size_t runway,
                      SampleRandom& random, bool secondPiece);

// Writes a path as blocks: a position block at the start and at every jump,
// sample blocks along every fly step. samples 0 spaces samples realistically
// (4 s in the air, 2 s on the ground), otherwise exactly that many sample
// blocks are written (at least one per fly step). Returns the duration in
// seconds.
double EmitPath(const FlightPath& path, StepKind steps, std::uint32_t samples, TrackWriter& writer);

}  // namespace aerolane::samples
