/*
 * Reads the text of number fields and writes reals back, through from_chars and to_chars, which
 * ignore the locale, so the decimal sign is a point everywhere. Each parser trims blanks, drops
 * one leading plus and then needs the whole rest to be a number. A refused text comes back without
 * a value but with a sentence for the user; in the ranged fields bad syntax and a value out of
 * range get the same one.
 */
#include "tracksmith/dialogs/forms/number_field.h"

#include <array>
#include <charconv>
#include <system_error>

namespace aerolane::tracksmith {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// from_chars takes no leading '+', which users type.
std::string_view SkipPlus(std::string_view text) {
    // A plus before another sign stays, so that from_chars refuses "+-5" instead of reading it as
    // -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

// from_chars also reads "inf" and "nan"; a field holds only a plain decimal
// number with an optional exponent.
bool LooksDecimal(std::string_view text) {
    // Only the characters are checked, not their order: "1-2" passes here, and ParseReal refuses
    // it because from_chars stops at the minus.
    bool digit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') {
            return false;
        }
    }
    return digit;
}

template <typename T>
std::optional<T> ParseReal(std::string_view text) {
    text = SkipPlus(TrimBlanks(text));
    if (!LooksDecimal(text)) {
        return std::nullopt;
    }
    T value{};
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // A number too large for T fails as well: "1e50" is refused as a float but read as a double.
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

FieldValue<int> ParseIntegerField(std::string_view text, int min, int max) {
    const std::string_view digits = SkipPlus(TrimBlanks(text));
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Reaching the end matters: "12.5" parses as 12 and stops at the point. Digits that overflow
    // an int set ec and get the range message too.
    if (!digits.empty() && ec == std::errc{} && end == digits.data() + digits.size() &&
        value >= min && value <= max) {
        return {value, {}};
    }
    return {std::nullopt, IntegerRangeMessage(min, max)};
}

FieldValue<float> ParseRealField(std::string_view text, float min, float max) {
    const std::optional<float> value = ParseReal<float>(text);
    // The range test sees the value already rounded to float, so "179.000001" becomes 179 and
    // passes a maximum of 179.
    if (value && *value >= min && *value <= max) {
        return {value, {}};
    }
    return {std::nullopt, RealRangeMessage(min, max)};
}

std::string IntegerRangeMessage(int min, int max) {
    return "Please enter an integer between " + std::to_string(min) + " and " +
           std::to_string(max) + ".";
}

std::string RealRangeMessage(float min, float max) {
    return "Please enter a number between " + FormatRealField(min) + " and " +
           FormatRealField(max) + ".";
}

FieldValue<double> ParseUnboundedRealField(std::string_view text) {
    const std::optional<double> value = ParseReal<double>(text);
    if (value) {
        return {value, {}};
    }
    return {std::nullopt, "Please enter a number."};
}

std::string FormatRealField(float value) {
    // Fixed notation: a user reads "0.0001" in a dialog field, not "1e-04".
    // The smallest float needs about 50 characters.
    std::array<char, 128> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed);
    if (ec != std::errc{}) {
        return {};
    }
    // to_chars writes no terminator, so the end pointer gives the length.
    return {buffer.data(), end};
}

}  // namespace aerolane::tracksmith
