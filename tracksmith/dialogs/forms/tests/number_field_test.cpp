/*
 * Pins down how the text of a numeric edit becomes a value or a refusal, and how a float becomes
 * text again. The integer and bounded real parsers name their range in the message, while the
 * unbounded one asks only for a number. A field holds either a value or an error, and the
 * formatter must produce text that the parser reads back to the same float.
 */
#include "tracksmith/dialogs/forms/number_field.h"

#include <gtest/gtest.h>

#include <cmath>

namespace aerolane::tracksmith {
namespace {

TEST(IntegerField, AcceptsWholeTextWithinRange) {
    // Blanks and tabs around the number and a leading plus are accepted, but the rest must be
    // digits to the end: "1 2", "7x" and "0x10" fail. "99999999999" doesn't fit an int and gets
    // the same range message as 31.
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},   {"30", 30}, {" 7 ", 7},  {"\t12", 12},        {"+5", 5},   {"31", {}},
        {"-1", {}}, {"", {}},   {"  ", {}},  {"1 2", {}},         {"1.0", {}}, {"1e1", {}},
        {"7x", {}}, {"x7", {}}, {"+-5", {}}, {"99999999999", {}}, {"--1", {}}, {"0x10", {}},
    };
    for (const auto& c : cases) {
        const FieldValue<int> field = ParseIntegerField(c.text, 0, 30);
        // Value, Ok() and error must agree: no value always comes with a message, and a value with
        // an empty one.
        EXPECT_EQ(field.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(field.Ok(), c.value.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(field.error,
                  c.value ? std::string{} : "Please enter an integer between 0 and 30.")
            << '"' << c.text << '"';
    }
}

TEST(IntegerField, NegativeBoundsInMessage) {
    EXPECT_EQ(ParseIntegerField("-6", -5, 5).error, "Please enter an integer between -5 and 5.");
    EXPECT_EQ(ParseIntegerField("-5", -5, 5).value, -5);
}

TEST(RealField, AcceptsDecimalNumbersOnly) {
    const struct {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"1.5", 1.5F}, {"-3", -3.0F},         {"1e3", 1000.0F},    {" 2.25 ", 2.25F}, {"+4", 4.0F},
        {".5", 0.5F},  {"-32768", -32768.0F}, {"32767", 32767.0F}, {"1,5", {}},       {"nan", {}},
        {"inf", {}},   {"-inf", {}},          {"NAN", {}},         {"", {}},          {"e3", {}},
        {"1e", {}},    {"1.5.", {}},          {"32767.5", {}},     {"-32769", {}},    {"1e50", {}},
        {"0x1p3", {}}, {"- 1", {}},
    };
    for (const auto& c : cases) {
        // Both ends are inclusive, so "-32768" and "32767" pass while "32767.5" fails. "nan" and
        // "inf" are refused as text, as are a decimal comma and hexadecimal floats.
        const FieldValue<float> field = ParseRealField(c.text, -32768.0F, 32767.0F);
        EXPECT_EQ(field.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(field.error,
                  c.value ? std::string{} : "Please enter a number between -32768 and 32767.")
            << '"' << c.text << '"';
    }
}

TEST(RealField, ReadsAsSinglePrecision) {
    // 0.1 read as double and narrowed could differ from the float parse in
    // the last bit for some inputs; the field must hold exactly the float.
    EXPECT_EQ(ParseRealField("0.1", -1, 1).value, 0.1F);
    // Floats of this size are 1/512 apart, so the nearest one is -32767.994140625; the parser must
    // pick the same one as the compiler.
    EXPECT_EQ(ParseRealField("-32767.995", -32768, 32767).value, -32767.995F);
}

TEST(UnboundedRealField, AnyFiniteNumber) {
    EXPECT_EQ(ParseUnboundedRealField(" -1e5 ").value, -1e5);
    EXPECT_EQ(ParseUnboundedRealField("250.5").value, 250.5);
    // "1e999" is well formed but beyond a double, so it is refused and not turned into infinity.
    for (const char* text : {"", "abc", "inf", "nan", "1e999", "1,5"}) {
        const FieldValue<double> field = ParseUnboundedRealField(text);
        EXPECT_FALSE(field.Ok()) << text;
        EXPECT_EQ(field.error, "Please enter a number.") << text;
    }
}

TEST(FormatRealField, ShortestFixedTextThatReadsBack) {
    EXPECT_EQ(FormatRealField(-32768.0F), "-32768");
    EXPECT_EQ(FormatRealField(1.5F), "1.5");
    EXPECT_EQ(FormatRealField(0.0001F), "0.0001");
    EXPECT_EQ(FormatRealField(-180.0F), "-180");
    EXPECT_EQ(FormatRealField(0.0F), "0");
    // The wide range of a million either way keeps the bounds out of it, so only lost digits could
    // make the comparison fail.
    for (const float value : {0.1F, 12.345F, -179.99F, 32766.998F, 1e-7F}) {
        EXPECT_EQ(ParseRealField(FormatRealField(value), -1e6F, 1e6F).value, value)
            << FormatRealField(value);
    }
}

}  // namespace
}  // namespace aerolane::tracksmith
