// Flat local frame around an airport reference point: metres east and north
// and altitude above sea level, turned into the file's position units the
// way the map measures them (a latitude unit is a metre; a metre east is the
// map's integer longitude scale in longitude units).
#pragma once

#include <cstdint>

#include "common/units.h"
#include "samples/generator/airport_generator.h"

namespace aerolane::samples {

struct LocalPoint {
    double east = 0.0;
    double north = 0.0;
    double altitude = 0.0;  // metres above sea level
};

// Header values of a reference point in degrees.
std::int32_t LatitudeUnitsFromDegrees(double degrees);
std::int32_t LongitudeUnitsFromDegrees(double degrees);  // wraps to -180 .. 180

// Angles in 2^32 units per turn: headings wrap to 0 .. 2^32 - 1, signed
// angles (pitch, bank) to -2^31 .. 2^31 - 1.
std::uint32_t HeadingUnits(double degrees);
std::int32_t AngleUnits(double degrees);

// Longitude units per latitude unit at a latitude, as the map rounds it.
std::int32_t LongitudeScaleAt(std::int32_t latitude);

class LocalFrame {
public:
    LocalFrame(std::int32_t latitude, std::int32_t longitude);

    std::int32_t Scale() const { return scale_; }
    GeneratedPosition At(const LocalPoint& point) const;

private:
    std::int32_t latitude_;
    std::int32_t longitude_;
    std::int32_t scale_;
};

}  // namespace aerolane::samples
