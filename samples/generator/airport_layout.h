// Where things are on the ground: runway strips, the apron, its taxiway and
// the parking stands, in the local frame around the reference point.
#pragma once

#include <cstddef>
#include <vector>

#include "samples/generator/airport_generator.h"
#include "samples/generator/local_frame.h"

namespace aerolane::samples {

struct Vector2 {
    double east = 0.0;
    double north = 0.0;
};

// Unit vector of a heading (degrees clockwise from north).
Vector2 HeadingVector(double headingDeg);
// Unit vector 90 degrees left of a heading.
Vector2 LeftOf(double headingDeg);
LocalPoint Offset(const LocalPoint& point, const Vector2& direction, double metres);

struct RunwayGeometry {
    double headingDeg = 0.0;
    double length = 0.0;
    LocalPoint threshold;  // where landing aircraft cross the runway start
    LocalPoint aim;        // touchdown point
    bool helipad = false;
};

struct Stand {
    LocalPoint point;
    std::uint32_t heading = 0;  // as parked, 2^32 = 360 degrees
};

class AirportLayout {
public:
    AirportLayout(const AirportDescription& description);

    const RunwayGeometry& Runway(std::size_t index) const { return runways_[index]; }
    std::size_t RunwayCount() const { return runways_.size(); }
    // Stand k (any k; stands are laid out in rows as far as needed).
    Stand StandAt(std::size_t k) const;
    // A point on the taxiway between the apron and the runways, level with a
    // point.
    LocalPoint TaxiwayAbeam(const LocalPoint& point) const;
    double Elevation() const { return elevation_; }
    double ApronHeading() const { return apronHeading_; }

private:
    std::vector<RunwayGeometry> runways_;
    double elevation_;
    LocalPoint apron_;     // centre of the apron front
    double apronHeading_;  // heading from the apron towards the runways
    double mainHeading_;   // heading of the first runway
    std::size_t columns_;
};

}  // namespace aerolane::samples
