// Double-to-integer conversions that never invoke undefined behaviour: values
// outside the target range saturate and NaN gives 0.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace aerolane {

// Truncates toward zero.
inline std::int64_t SaturatingTrunc64(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 9223372036854775808.0) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value < -9223372036854775808.0) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

// Truncates toward zero.
inline std::int32_t SaturatingTrunc32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483648.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

// floor(value + 0.5), saturating.
inline std::int32_t SaturatingRound32(double value) {
    return SaturatingTrunc32(std::floor(value + 0.5));
}

}  // namespace aerolane
