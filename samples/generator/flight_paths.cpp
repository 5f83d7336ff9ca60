/*
 * Builds randomised aircraft movements as lists of steps in local metres and turns them into track
 * blocks. The path functions only describe a movement: a start pose and speed, then steps that
 * continue from where the last one ended. EmitPath walks that list, carrying the current point and
 * speed along, and writes the blocks. SampleCounts walks the same steps beforehand to settle how
 * many samples the fly steps get, so the two must agree on their order. A second piece starts with
 * a jump, which leaves a gap in the track.
 */
#include "samples/generator/flight_paths.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace aerolane::samples {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

PathStep Fly(const LocalPoint& to, double speed, bool ground) {
    PathStep step;
    step.to = to;
    step.speed = speed;
    step.ground = ground;
    return step;
}

PathStep Jump(const LocalPoint& to, double speed) {
    PathStep step;
    step.kind = PathStep::Kind::kJump;
    step.to = to;
    step.speed = speed;
    return step;
}

PathStep Wait(double seconds) {
    PathStep step;
    step.kind = PathStep::Kind::kWait;
    step.seconds = seconds;
    return step;
}

PathStep Marker() {
    PathStep step;
    step.kind = PathStep::Kind::kMarker;
    return step;
}

PathStep Radio(SampleRandom& random) {
    PathStep step;
    step.kind = PathStep::Kind::kRadio;
    // Air band channels, 25 kHz apart.
    step.kilohertz = 118000 + 25 * random.Below(760);
    return step;
}

LocalPoint Raise(LocalPoint point, double metres) {
    point.altitude += metres;
    return point;
}

double Horizontal(const LocalPoint& a, const LocalPoint& b) {
    return std::hypot(b.east - a.east, b.north - a.north);
}

double Distance(const LocalPoint& a, const LocalPoint& b) {
    return std::hypot(Horizontal(a, b), b.altitude - a.altitude);
}

// Compass heading in degrees: east comes first in atan2, so north is 0 and east is 90. Due west
// gives -90 and becomes 270; two equal points give 0.
double HeadingFrom(const LocalPoint& a, const LocalPoint& b) {
    double heading = std::atan2(b.east - a.east, b.north - a.north) / kDegree;
    return heading < 0.0 ? heading + 360.0 : heading;
}

LocalPoint Lerp(const LocalPoint& a, const LocalPoint& b, double t) {
    return {a.east + (b.east - a.east) * t, a.north + (b.north - a.north) * t,
            a.altitude + (b.altitude - a.altitude) * t};
}

// Sample blocks per fly step: realistic spacing, or `samples` shared out in
// proportion to it.
std::vector<std::uint32_t> SampleCounts(const FlightPath& path, std::uint32_t samples) {
    std::vector<std::uint32_t> counts;
    std::vector<std::size_t> flySteps;
    LocalPoint at = path.start.point;
    double speed = path.startSpeed;
    for (std::size_t i = 0; i < path.steps.size(); ++i) {
        const PathStep& step = path.steps[i];
        if (step.kind == PathStep::Kind::kFly) {
            // Mean of the speeds at both ends, at least 1 m/s so that the spacing is never zero. A
            // 5000 m step in the air from 100 to 80 m/s has mean 90 and spacing 360 m, which makes
            // 13.9 and so 14 samples.
            const double mean = std::max(1.0, (speed + step.speed) / 2.0);
            const double spacing = mean * (step.ground ? 2.0 : 4.0);
            counts.push_back(static_cast<std::uint32_t>(
                std::max(1.0, std::ceil(Distance(at, step.to) / spacing))));
            flySteps.push_back(i);
        }
        if (step.kind == PathStep::Kind::kFly || step.kind == PathStep::Kind::kJump) {
            at = step.to;
            speed = step.speed;
        }
    }
    const auto flyCount = static_cast<std::uint32_t>(counts.size());
    if (samples == 0 || flyCount == 0) {
        return counts;
    }
    // A fly step needs at least one sample to reach its end, so a smaller request is raised to the
    // number of fly steps.
    samples = std::max(samples, flyCount);
    double total = 0.0;
    for (const std::uint32_t count : counts) {
        total += count;
    }
    std::uint32_t assigned = 0;
    for (std::uint32_t& count : counts) {
        // Rounding down loses samples and the minimum of 1 adds some. Counts 5, 3, 1 for 10
        // samples stay 5, 3, 1, and the longest then takes the missing one; counts 100, 1, 1 for 5
        // samples become 4, 1, 1, and the longest drops to 3.
        count = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(count * samples / total));
        assigned += count;
    }
    // Settle the rounding on the longest step, which can always spare it.
    auto longest = std::max_element(counts.begin(), counts.end());
    // While the sum exceeds samples, some count is at least 2, so the longest never falls to 0. It
    // is looked up again because another step may now be the longest.
    while (assigned > samples) {
        --*longest;
        --assigned;
        longest = std::max_element(counts.begin(), counts.end());
    }
    *longest += samples - assigned;
    return counts;
}

}  // namespace

// Plans backwards from the touchdown point: the final starts finalLength before it, and the
// intercept point lies a further 5 km out and to one side. The steps then run forwards through
// these points, down to the landing roll and off the runway on the side the aircraft came from.
FlightPath ApproachPath(const AirportLayout& layout, const RunwayGeometry& runway,
                        SampleRandom& random, bool secondPiece, std::size_t stand) {
    const Vector2 along = HeadingVector(runway.headingDeg);
    const Vector2 left = LeftOf(runway.headingDeg);
    const double side = random.Chance(0.5) ? 1.0 : -1.0;
    const double finalLength =
        runway.helipad ? random.Uniform(3000.0, 5000.0) : random.Uniform(15000.0, 22000.0);
    // Height that puts the start of the final on the glide slope: 20000 m * tan 3 degrees is about
    // 1048 m.
    const double glideHeight = finalLength * std::tan(kGlideSlopeDeg * kDegree);
    const LocalPoint glideStart = Raise(Offset(runway.aim, along, -finalLength), glideHeight);
    LocalPoint intercept = Offset(glideStart, along, -5000.0);
    intercept = Offset(intercept, left, side * random.Uniform(3000.0, 5000.0));

    FlightPath path;
    path.start.point = intercept;
    path.start.headingDeg = HeadingFrom(intercept, glideStart);
    path.startSpeed = runway.helipad ? 50.0 : random.Uniform(95.0, 110.0);
    const double approachSpeed = runway.helipad ? 25.0 : random.Uniform(65.0, 75.0);
    path.steps.push_back(Fly(glideStart, approachSpeed + 15.0, false));
    path.steps.push_back(Radio(random));
    path.steps.push_back(Fly(runway.aim, approachSpeed, false));
    path.steps.push_back(Marker());  // touchdown
    const double rollout = runway.helipad ? 20.0 : random.Uniform(1100.0, runway.length - 500.0);
    const LocalPoint stop = Offset(runway.aim, along, rollout);
    path.steps.push_back(Fly(stop, runway.helipad ? 3.0 : 15.0, true));
    LocalPoint exit = Offset(Offset(stop, along, 60.0), left, side * 150.0);
    path.steps.push_back(Fly(exit, 8.0, true));
    if (secondPiece) {
        // Towed in to a stand after the engines are off.
        const Stand parked = layout.StandAt(stand);
        path.steps.push_back(Jump(layout.TaxiwayAbeam(parked.point), 3.0));
        path.steps.push_back(Fly(parked.point, 2.0, true));
        path.steps.push_back(Wait(random.Uniform(30.0, 120.0)));
    }
    return path;
}

// Each point is offset from the one before, so a change to the roll or climb moves everything
// after it. The second piece goes on along the heading drawn in turn.
FlightPath TakeoffPath(const RunwayGeometry& runway, SampleRandom& random, bool secondPiece) {
    const Vector2 along = HeadingVector(runway.headingDeg);
    FlightPath path;
    path.start.point = Offset(runway.threshold, along, runway.helipad ? 0.0 : 30.0);
    path.start.headingDeg = runway.headingDeg;
    path.startSpeed = 0.0;
    path.steps.push_back(Radio(random));
    path.steps.push_back(Wait(random.Uniform(10.0, 90.0)));  // lined up, waiting for clearance
    const double roll = runway.helipad ? 10.0 : random.Uniform(1300.0, runway.length - 400.0);
    const LocalPoint rotation = Offset(path.start.point, along, roll);
    path.steps.push_back(Fly(rotation, runway.helipad ? 5.0 : random.Uniform(75.0, 85.0), true));
    path.steps.push_back(Marker());  // rotation
    const double climbDeg = runway.helipad ? 12.0 : random.Uniform(4.0, 7.0);
    const double climbLength = 6000.0;
    // 6000 m at 4 to 7 degrees gains about 420 to 737 m; the helipad's 12 degrees gain about 1275
    // m.
    const LocalPoint climb =
        Raise(Offset(rotation, along, climbLength), climbLength * std::tan(climbDeg * kDegree));
    path.steps.push_back(Fly(climb, runway.helipad ? 40.0 : 95.0, false));
    const double turn = random.Uniform(-90.0, 90.0);
    const LocalPoint out =
        Raise(Offset(climb, HeadingVector(runway.headingDeg + turn), 9000.0), 700.0);
    path.steps.push_back(Fly(out, runway.helipad ? 50.0 : 125.0, false));
    if (secondPiece) {
        // Picked up again after a gap, further along the departure.
        const Vector2 away = HeadingVector(runway.headingDeg + turn);
        const LocalPoint resume = Raise(Offset(out, away, 30000.0), 1500.0);
        path.steps.push_back(Jump(resume, 140.0));
        path.steps.push_back(Fly(Raise(Offset(resume, away, 12000.0), 600.0), 150.0, false));
    }
    return path;
}

FlightPath GroundPath(const AirportLayout& layout, std::size_t stand, std::size_t runway,
                      SampleRandom& random, bool secondPiece) {
    const Stand from = layout.StandAt(stand);
    FlightPath path;
    path.start.point = from.point;
    // Stand headings count 2^32 per turn, so 0x40000000 becomes 90 degrees.
    path.start.headingDeg = from.heading * (360.0 / 4294967296.0);
    path.startSpeed = 0.0;
    const LocalPoint taxiway = layout.TaxiwayAbeam(from.point);
    const LocalPoint pushed = Lerp(from.point, taxiway, 0.25);
    path.steps.push_back(Fly(pushed, 1.5, true));  // push-back
    path.steps.push_back(Wait(random.Uniform(20.0, 60.0)));
    path.steps.push_back(Fly(taxiway, 8.0, true));
    if (layout.RunwayCount() > 0) {
        // The modulo accepts runway numbers beyond the count; the check above keeps it from
        // dividing by zero.
        const RunwayGeometry& target = layout.Runway(runway % layout.RunwayCount());
        const LocalPoint entry = layout.TaxiwayAbeam(target.threshold);
        path.steps.push_back(Fly(entry, 9.0, true));
        if (random.Chance(0.5)) {
            path.steps.push_back(Wait(random.Uniform(10.0, 30.0)));  // crossing traffic
        }
        // Hold short, 90 m before the runway.
        const double gap = std::max(Horizontal(target.threshold, entry), 1.0);
        // Unit vector from the threshold towards the taxiway entry. The gap is at least 1 m, so a
        // threshold lying on the taxiway does not divide by zero.
        const Vector2 back{(entry.east - target.threshold.east) / gap,
                           (entry.north - target.threshold.north) / gap};
        // With the entry 200 m away the hold is 90 m from the threshold; with the entry at 40 m it
        // is the entry itself, so the aircraft does not back away past it.
        path.steps.push_back(Fly(Offset(target.threshold, back, std::min(90.0, gap)), 5.0, true));
    } else {
        path.steps.push_back(
            Fly(Offset(taxiway, HeadingVector(layout.ApronHeading() + 90.0), 800.0), 8.0, true));
    }
    path.steps.push_back(Marker());  // holding point
    if (secondPiece) {
        const Stand other = layout.StandAt(stand + 1);
        path.steps.push_back(Jump(layout.TaxiwayAbeam(other.point), 4.0));
        path.steps.push_back(Fly(other.point, 2.0, true));
        path.steps.push_back(Wait(random.Uniform(5.0, 20.0)));
    }
    return path;
}

// The returned time sums waits and flown samples; jumps, markers and radio steps add nothing.
double EmitPath(const FlightPath& path, StepKind steps, std::uint32_t samples,
                TrackWriter& writer) {
    const std::vector<std::uint32_t> counts = SampleCounts(path, samples);
    writer.PositionBlock(path.start);
    LocalPoint at = path.start.point;
    double speed = path.startSpeed;
    double seconds = 0.0;
    std::size_t fly = 0;
    for (std::size_t i = 0; i < path.steps.size(); ++i) {
        const PathStep& step = path.steps[i];
        switch (step.kind) {
            case PathStep::Kind::kFly: {
                // counts holds fly steps only, so its index advances separately from i.
                const std::uint32_t count = counts[fly++];
                // Interpolation needs the step's own start, while at and speed move on with each
                // sample.
                const LocalPoint from = at;
                const double fromSpeed = speed;
                const double heading = HeadingFrom(from, step.to);
                const double horizontal = Horizontal(from, step.to);
                const double pitch =
                    std::atan2(step.to.altitude - from.altitude, std::max(horizontal, 1e-9)) /
                    kDegree;
                const bool timeStep =
                    steps == StepKind::kTime || (steps == StepKind::kMixed && !step.ground);
                for (std::uint32_t k = 1; k <= count; ++k) {
                    const double t = static_cast<double>(k) / count;
                    const LocalPoint point = Lerp(from, step.to, t);
                    const double v = fromSpeed + (step.speed - fromSpeed) * t;
                    // Time from the previous sample at the mean of the two speeds. Speed changes
                    // evenly over distance, not time, so a step that accelerates from rest spends
                    // longest on its first sample. The 0.5 m/s minimum keeps the division finite
                    // at standstill.
                    const double dt = Distance(at, point) / std::max(0.5, (speed + v) / 2.0);
                    const double ticks = std::max(1.0, std::round(dt * 32768.0));
                    // Durations count 32768 per second and speeds 65536 per m/s: 4 s is 131072, 75
                    // m/s is 4915200. Both are at least 1, so no sample carries zero.
                    const double value = timeStep ? ticks : std::max(1.0, std::round(v * 65536.0));
                    Pose pose;
                    pose.point = point;
                    pose.headingDeg = heading;
                    pose.pitchDeg = pitch;
                    // Gear is down on the ground, below the height where the step began, and
                    // within 300 m above the path's start. A take-off climbing at 5 degrees
                    // therefore raises it about 3.4 km after rotation.
                    const bool gear = step.ground || point.altitude - from.altitude < 0.0 ||
                                      point.altitude < path.start.point.altitude + 300.0;
                    writer.SampleBlock(
                        pose, static_cast<std::uint32_t>(value), timeStep,
                        static_cast<std::uint8_t>((gear ? kSampleGearDown : 0) | kSampleLightsOn));
                    seconds += dt;
                    at = point;
                    speed = v;
                }
                break;
            }
            case PathStep::Kind::kJump: {
                // The heading keeps the Pose default when no fly step follows the jump.
                Pose pose;
                pose.point = step.to;
                // Face the next fly step.
                for (std::size_t j = i + 1; j < path.steps.size(); ++j) {
                    if (path.steps[j].kind == PathStep::Kind::kFly) {
                        pose.headingDeg = HeadingFrom(step.to, path.steps[j].to);
                        break;
                    }
                }
                writer.PositionBlock(pose);
                at = step.to;
                speed = step.speed;
                break;
            }
            case PathStep::Kind::kWait: {
                // Waits are written in 1/256 s and counted as written: 20.3 s becomes 5197 units,
                // about 20.301 s.
                const auto wait = static_cast<std::int32_t>(std::lround(step.seconds * 256.0));
                writer.WaitBlock(wait);
                seconds += wait / 256.0;
                break;
            }
            case PathStep::Kind::kMarker:
                writer.MarkerBlock();
                break;
            case PathStep::Kind::kRadio:
                writer.RadioBlock(step.kilohertz);
                break;
        }
    }
    return seconds;
}

}  // namespace aerolane::samples
