// Reading the number fields of the editor's dialogs. The dialogs and the
// command line both go through these, so a value one refuses the other
// refuses with the same reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace aerolane::tracksmith {

// A field's value, or the reason it was refused (a sentence for the user).
template <typename T>
struct FieldValue {
    std::optional<T> value;
    std::string error;

    bool Ok() const { return value.has_value(); }
};

// A whole number in [min, max]; blanks around it are allowed, nothing else.
// Refused: "Please enter an integer between MIN and MAX."
FieldValue<int> ParseIntegerField(std::string_view text, int min, int max);

// A real number (decimal point, optional exponent) in [min, max], read as
// single precision as the dialogs hold it. Refused: "Please enter a number
// between MIN and MAX."
FieldValue<float> ParseRealField(std::string_view text, float min, float max);

// The refusal sentences on their own, for forms whose values are already
// numbers.
std::string IntegerRangeMessage(int min, int max);
std::string RealRangeMessage(float min, float max);

// A real number without a range (the track segment speed and height).
// Refused: "Please enter a number."
FieldValue<double> ParseUnboundedRealField(std::string_view text);

// How a real is written into a field: shortest text that reads back to the
// same float ("-32768", "1.5", "0.0001").
std::string FormatRealField(float value);

}  // namespace aerolane::tracksmith
