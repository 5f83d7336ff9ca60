#include "samples/generator/airport_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace aerolane::samples {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kStandSpacing = 65.0;
constexpr double kRowSpacing = 90.0;

// Headings exactly on and just below the boundaries between the map's eight
// symbol directions, so rounding of headings is exercised.
constexpr std::uint32_t kBoundaryHeadings[] = {
    0x0FFFFFFFU, 0x10000000U, 0x30000000U, 0x50000000U, 0x70000000U, 0x90000000U,
    0xB0000000U, 0xD0000000U, 0xF0000000U, 0x00000000U, 0x2FFFFFFFU, 0x4FFFFFFFU,
    0x6FFFFFFFU, 0x8FFFFFFFU, 0xAFFFFFFFU, 0xCFFFFFFFU, 0xEFFFFFFFU, 0xFFFFFFFFU,
};

}  // namespace

Vector2 HeadingVector(double headingDeg) {
    return {std::sin(headingDeg * kDegree), std::cos(headingDeg * kDegree)};
}

Vector2 LeftOf(double headingDeg) {
    return HeadingVector(headingDeg - 90.0);
}

LocalPoint Offset(const LocalPoint& point, const Vector2& direction, double metres) {
    return {point.east + direction.east * metres, point.north + direction.north * metres,
            point.altitude};
}

AirportLayout::AirportLayout(const AirportDescription& description)
    : elevation_(description.elevationM) {
    for (const RunwayDescription& runway : description.runways) {
        RunwayGeometry geometry;
        geometry.headingDeg = runway.number * 10.0;
        geometry.helipad = runway.suffix == 4;
        // A runway and its reciprocal share one strip: its place depends on
        // the strip (number modulo 18) and on the side of a parallel.
        const int strip = runway.number % 18;
        const double stripHeading = strip * 10.0;
        LocalPoint centre{((strip * 37) % 11 - 5) * 150.0, ((strip * 53) % 7 - 3) * 150.0,
                          elevation_};
        double side = 0.0;  // metres left of the runway's own heading
        if (runway.suffix == 1) {
            side = 700.0;
        } else if (runway.suffix == 3) {
            side = -700.0;
        }
        centre = Offset(centre, LeftOf(geometry.headingDeg), side);
        if (geometry.helipad) {
            centre = Offset(centre, LeftOf(stripHeading), 1500.0);
            geometry.length = 40.0;
        } else {
            geometry.length = 2400.0 + ((strip * 71) % 13) * 100.0;
        }
        const Vector2 along = HeadingVector(geometry.headingDeg);
        geometry.threshold = Offset(centre, along, -geometry.length / 2.0);
        geometry.aim = geometry.helipad ? centre : Offset(geometry.threshold, along, 300.0);
        runways_.push_back(geometry);
    }
    mainHeading_ = runways_.empty() ? 90.0 : runways_.front().headingDeg;
    apronHeading_ = mainHeading_ - 90.0;  // the apron lies left of the first runway
    apron_ = Offset(LocalPoint{0.0, 0.0, elevation_}, LeftOf(mainHeading_), 1100.0);
    const std::size_t stands = description.statics + description.groundTracks;
    columns_ = std::max<std::size_t>(
        20, static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(stands)))));
}

Stand AirportLayout::StandAt(std::size_t k) const {
    const std::size_t column = k % columns_;
    const std::size_t row = k / columns_;
    const Vector2 along = HeadingVector(mainHeading_);
    const Vector2 back = LeftOf(mainHeading_);  // away from the runways
    LocalPoint point =
        Offset(apron_, along,
               (static_cast<double>(column) - static_cast<double>(columns_) / 2.0) * kStandSpacing);
    point = Offset(point, back, static_cast<double>(row) * kRowSpacing + 60.0);
    Stand stand;
    stand.point = point;
    // Nose-in rows face away from the runways; every other row faces them;
    // some stands are angled, and some sit on the symbol boundaries.
    switch (k % 5) {
        case 0:
        case 1:
            stand.heading = HeadingUnits((row % 2 == 0) ? apronHeading_ + 180.0 : apronHeading_);
            break;
        case 2:
            stand.heading = HeadingUnits(apronHeading_ + 135.0);
            break;
        case 3:
            stand.heading = HeadingUnits(static_cast<double>((k * 37) % 360) + 0.5);
            break;
        default: {
            stand.heading = kBoundaryHeadings[(k / 5) % (sizeof kBoundaryHeadings /
                                                         sizeof kBoundaryHeadings[0])];
            break;
        }
    }
    return stand;
}

LocalPoint AirportLayout::TaxiwayAbeam(const LocalPoint& point) const {
    // The taxiway runs parallel to the first runway, 400 m towards the apron
    // from the reference point.
    const Vector2 left = LeftOf(mainHeading_);
    const double across = point.east * left.east + point.north * left.north;
    return Offset(point, left, 400.0 - across);
}

}  // namespace aerolane::samples
