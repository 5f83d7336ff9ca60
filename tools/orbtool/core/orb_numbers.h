// Numbers of the text form: integers in decimal or hexadecimal, and the
// decimal forms of angles and fixed-point values. A decimal point marks a
// value in whole units (degrees, metres); without one an integer is the
// stored value itself. Every printed form parses back to the same bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace aerolane::orbtool {

// "-12", "0x1F", "4294967295"; nothing when it is not an integer or is out
// of the 64-bit range.
std::optional<std::int64_t> ParseInteger(std::string_view text);

// A latitude's integer part from degrees, rounded down as the sample
// generator and authors compute it; likewise a longitude (2^32 per turn).
std::optional<std::int32_t> LatitudeFromDegrees(std::string_view text);
std::optional<std::int32_t> LongitudeFromDegrees(std::string_view text);
// The shortest degrees that give `units` back, or nothing.
std::optional<std::string> LatitudeDegrees(std::int32_t units);
std::optional<std::string> LongitudeDegrees(std::int32_t units);

// 32.32 fixed point from "40.25" (exact to the nearest 2^-32).
std::optional<std::int64_t> FixedFromDecimal(std::string_view text);
// "40.25" when the value has a short exact decimal form, else nothing.
std::optional<std::string> FixedDecimal(std::int64_t value);

}  // namespace aerolane::orbtool
