/*
 * Turns number texts into stored integers and back. The readers take a whole text or give nothing,
 * so a trailing character is refused. Angles go through double and are floored, while fixed-point
 * values stay in integer arithmetic so that no bit is lost. The angle and fixed-point printers
 * call the matching reader on their own result and return it only when it gives the same value, so
 * a change to a reader's rounding also changes what can be printed.
 */
#include "tools/orbtool/core/orb_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "common/units.h"

namespace aerolane::orbtool {
namespace {

constexpr double kTwoTo32 = 4294967296.0;
// Fraction digits a printed fixed-point value may have.
constexpr int kFixedDigits = 6;

// The point is required because a text without one means the stored value, not degrees. from_chars
// takes no leading '+', so "+1.5" is refused, while "1.5e1" passes as 15.
std::optional<double> ParseDecimal(std::string_view text) {
    if (text.find('.') == std::string_view::npos || text.empty()) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> ToInt32(double value) {
    const double down = std::floor(value);
    // The range is tested before the cast, since casting a double that does not fit is undefined.
    // Writing the test as a negated "inside" also turns NaN away.
    if (!(down >= std::numeric_limits<std::int32_t>::min() &&
          down <= std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(down);
}

template <typename Parse>
std::optional<std::string> ShortestDegrees(std::int32_t units, double perUnit, Parse parse) {
    // The middle of the unit is furthest from both neighbours.
    const double degrees = (static_cast<double>(units) + 0.5) * perUnit;
    // Starts at one digit because the parser needs a point. For latitude unit 5051995 the middle
    // is about 45.460004: "45.5" reads back as 5056440, then "45.46" gives 5051995 and is
    // returned.
    for (int digits = 1; digits <= 17; ++digits) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", digits, degrees);
        if (parse(buffer) == units) {
            return std::string(buffer);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" stays in base 10 and fails at the 'x', so the prefix never leaves an empty text.
    // The sign comes first, so "-0x10" is -16.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // Read as unsigned because 2^63, the magnitude of the lowest value, does not fit a signed
    // 64-bit integer. A second sign, as in "--5", is refused here too.
    std::uint64_t magnitude = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, magnitude, base);
    if (ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
    if (negative) {
        if (magnitude > kLimit) {
            return std::nullopt;
        }
        // Unsigned negation wraps, so a magnitude of 2^63 becomes the lowest int64 without signed
        // overflow.
        return static_cast<std::int64_t>(0 - magnitude);
    }
    if (magnitude >= kLimit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(magnitude);
}

std::optional<std::int32_t> LatitudeFromDegrees(std::string_view text) {
    const std::optional<double> degrees = ParseDecimal(text);
    return degrees ? ToInt32(DegreesToLatitudeUnits(*degrees)) : std::nullopt;
}

std::optional<std::int32_t> LongitudeFromDegrees(std::string_view text) {
    const std::optional<double> degrees = ParseDecimal(text);
    // Nothing wraps round the turn: "-180.0" gives -2^31, but "180.0" would be 2^31 and is
    // refused.
    return degrees ? ToInt32(*degrees / 360.0 * kTwoTo32) : std::nullopt;
}

std::optional<std::string> LatitudeDegrees(std::int32_t units) {
    return ShortestDegrees(units, 1.0 / kLatitudeUnitsPerDegree,
                           [](const char* t) { return LatitudeFromDegrees(t); });
}

std::optional<std::string> LongitudeDegrees(std::int32_t units) {
    return ShortestDegrees(units, 360.0 / kTwoTo32,
                           [](const char* t) { return LongitudeFromDegrees(t); });
}

std::optional<std::int64_t> FixedFromDecimal(std::string_view text) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) {
        return std::nullopt;
    }
    // The sign is taken from the text, since the whole part of "-0.5" is 0 and cannot carry it.
    const bool negative = !text.empty() && text.front() == '-';
    std::string_view whole = text.substr(0, point);
    if (!whole.empty() && (whole.front() == '-' || whole.front() == '+')) {
        whole.remove_prefix(1);
    }
    const std::string_view fraction = text.substr(point + 1);
    // digits << 32 stays below 2^62.
    constexpr std::size_t kMaxDigits = 9;
    // "5." is accepted with a zero fraction, but ".5" is refused.
    if (fraction.size() > kMaxDigits || whole.empty()) {
        return std::nullopt;
    }
    std::uint64_t integer = 0;
    if (const auto [p, ec] = std::from_chars(whole.data(), whole.data() + whole.size(), integer);
        ec != std::errc{} || p != whole.data() + whole.size() || integer >= (1U << 31)) {
        return std::nullopt;
    }
    // For "40.25" digits is 25 and scale 100, so low becomes 2^30, a quarter of 2^32.
    std::uint64_t digits = 0;
    std::uint64_t scale = 1;
    for (const char c : fraction) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        scale *= 10;
    }
    // Nearest 2^-32, halves away from zero.
    const std::uint64_t low = ((digits << 32) + scale / 2) / scale;
    const std::uint64_t magnitude = (integer << 32) + low;
    if (magnitude > (std::uint64_t{1} << 63)) {
        return std::nullopt;
    }
    return negative ? static_cast<std::int64_t>(0 - magnitude)
                    : static_cast<std::int64_t>(magnitude);
}

std::optional<std::string> FixedDecimal(std::int64_t value) {
    // The whole part would be 2147483648, which FixedFromDecimal refuses, so no text could read
    // back.
    if (value == std::numeric_limits<std::int64_t>::min()) {
        return std::nullopt;
    }
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::uint64_t low = magnitude & 0xFFFFFFFFU;
    std::string fraction;
    // Looks for the first digit count at which the fraction is a whole number of decimal steps.
    // For 0.25, low is 2^30: ten times that is 2.5 * 2^32, a hundred times is exactly 25 * 2^32.
    // The product stays below 2^52, so it cannot overflow.
    for (int digits = 1; digits <= kFixedDigits; ++digits) {
        std::uint64_t scale = 1;
        for (int i = 0; i < digits; ++i) {
            scale *= 10;
        }
        const std::uint64_t d = low * scale >> 32;
        if ((d << 32) == low * scale) {
            fraction = std::to_string(d);
            // Puts back leading zeros: 0.0625 gives d = 625 at four digits and must print as
            // "0625". d is below 10^digits, so the count is not negative.
            fraction.insert(0, static_cast<std::size_t>(digits) - fraction.size(), '0');
            const std::string text =
                (negative ? "-" : "") + std::to_string(magnitude >> 32) + "." + fraction;
            if (FixedFromDecimal(text) == value) {
                return text;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace aerolane::orbtool
