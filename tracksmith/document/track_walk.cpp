/*
 * Measures the straight-line distance between two stored position triples as the root of the
 * summed squares of the north, east and up differences.
 */
#include "tracksmith/document/track_walk.h"

#include <cmath>

namespace aerolane::tracksmith {

double TrackDistance(const std::uint8_t* a, const std::uint8_t* b, std::int32_t longitudeScale) {
    const auto difference = [&](std::size_t field) {
        // The pointers address the triple, not the block, hence the offset subtracted at the
        // calls. A raw difference of 3 << 32 becomes 196608 here and 3.0 after the division.
        const std::int64_t from = LoadLEUnchecked<std::int64_t>(a + field) >> 16;
        const std::int64_t to = LoadLEUnchecked<std::int64_t>(b + field) >> 16;
        return static_cast<double>(from - to) / 65536.0;
    };
    const double north = difference(kTripleLatitudeOffset - kPositionTripleOffset);
    const double east = difference(kTripleLongitudeOffset - kPositionTripleOffset) /
                        static_cast<double>(longitudeScale);
    const double up = difference(kTripleAltitudeOffset - kPositionTripleOffset);
    return std::sqrt(east * east + north * north + up * up);
}

}  // namespace aerolane::tracksmith
