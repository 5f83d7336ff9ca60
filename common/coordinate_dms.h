// Degrees, minutes and seconds of the airport position as the airport dialog
// shows and composes them. The per-degree, per-minute and per-second factors
// are integers and every step is an integer division, so composing what was
// split gives back a value within one second's step of the original.
#pragma once

#include <cstdint>

namespace aerolane {

struct Dms {
    std::uint32_t degrees = 0;
    std::uint32_t minutes = 0;
    std::uint32_t seconds = 0;
    bool negative = false;  // south or west

    friend bool operator==(const Dms&, const Dms&) = default;
};

struct DmsFactors {
    std::uint32_t perDegree;
    std::uint32_t perMinute;
    std::uint32_t perSecond;
};

inline constexpr DmsFactors kLatitudeDms{111131, 1852, 31};
inline constexpr DmsFactors kLongitudeDms{11930465, 198841, 3314};

constexpr Dms SplitDms(std::int32_t stored, const DmsFactors& f) {
    Dms dms;
    dms.negative = stored < 0;
    // Magnitude in unsigned arithmetic so INT32_MIN has one.
    const std::uint32_t a =
        dms.negative ? 0U - static_cast<std::uint32_t>(stored) : static_cast<std::uint32_t>(stored);
    dms.degrees = a / f.perDegree;
    const std::uint32_t r = a - f.perDegree * dms.degrees;
    dms.minutes = r / f.perMinute;
    dms.seconds = (r - f.perMinute * dms.minutes) / f.perSecond;
    return dms;
}

// The dialog's ranges (0-89 or 0-179 degrees, 0-59 minutes and seconds) keep
// the result inside 32 bits.
constexpr std::int32_t ComposeDms(const Dms& dms, const DmsFactors& f) {
    const std::uint32_t a =
        f.perDegree * dms.degrees + f.perMinute * dms.minutes + f.perSecond * dms.seconds;
    const auto magnitude = static_cast<std::int32_t>(a);
    return dms.negative ? -magnitude : magnitude;
}

}  // namespace aerolane
