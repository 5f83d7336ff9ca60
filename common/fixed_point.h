// 64-bit fixed point with 32 fraction bits ("32.32"), the form of positions in
// track data and in the hub, and the 16.16 form of centre-of-gravity heights.
// Values are kept as plain std::int64_t / std::int32_t so byte images can hold
// them directly.
#pragma once

#include <cstdint>
#include <limits>

#include "common/saturating.h"

namespace aerolane {

using Fixed32_32 = std::int64_t;

inline constexpr double kFixedOne = 4294967296.0;  // 2^32

// Integer part: the upper 32 bits (floor, since the shift is arithmetic).
constexpr std::int32_t FixedWhole(Fixed32_32 value) {
    return static_cast<std::int32_t>(value >> 32);
}
// Fraction: the lower 32 bits, always added to the whole part.
constexpr std::uint32_t FixedFraction(Fixed32_32 value) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) & 0xFFFFFFFFU);
}
constexpr Fixed32_32 FixedFromParts(std::int32_t whole, std::uint32_t fraction) {
    return static_cast<Fixed32_32>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(whole)) << 32) | fraction);
}
constexpr Fixed32_32 FixedFromInt(std::int32_t whole) {
    return FixedFromParts(whole, 0);
}

// Nearest double (exact for |value| < 2^53).
constexpr double FixedToDouble(Fixed32_32 value) {
    return static_cast<double>(value) / kFixedOne;
}

// The value after an arithmetic shift right by 16, divided by 65536.0: the
// real number the map's distances and altitudes work with. It drops the 16
// lowest fraction bits (rounding toward minus infinity).
constexpr double FixedToDoubleCoarse(Fixed32_32 value) {
    return static_cast<double>(value >> 16) / 65536.0;
}

// trunc(value * 2^32), saturating.
inline Fixed32_32 FixedFromDouble(double value) {
    return SaturatingTrunc64(value * kFixedOne);
}

// trunc(value * 65536) as a 64-bit integer, then shifted left by 16: the way
// track edits write altitudes (the 16 lowest fraction bits are zero).
inline Fixed32_32 FixedFromDoubleCoarse(double value) {
    const std::int64_t units = SaturatingTrunc64(value * 65536.0);
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() >> 16;
    if (units > kLimit) {
        return std::numeric_limits<std::int64_t>::max() & ~0xFFFFLL;
    }
    if (units < -kLimit - 1) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return units * 65536;
}

// --- 16.16 (centre-of-gravity heights) ------------------------------------------
inline constexpr double kFixed16One = 65536.0;

constexpr double Fixed16ToDouble(std::int32_t value) {
    return value / kFixed16One;
}
// floor(value * 65536 + 0.5), saturating: how the property dialogs store.
inline std::int32_t Fixed16FromDoubleRounded(double value) {
    return SaturatingRound32(value * kFixed16One);
}

}  // namespace aerolane
