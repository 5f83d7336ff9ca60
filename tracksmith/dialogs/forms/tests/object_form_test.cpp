/*
 * Tests the conversions between stored object values and what the object dialog shows, then the
 * check made before a form is accepted. Stored heights are in 1/65536 metre and pitch in 2^32
 * units to the circle, with the lowest 32-bit value serving as the "ignore" mark in both. GoodForm
 * gives a form that passes, from which each refusal case changes as little as it needs.
 */
#include "tracksmith/dialogs/forms/object_form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace aerolane::tracksmith {
namespace {

// -32768 * 65536 and -180 degrees both come to -2^31, so this one value is the bottom of either
// scale.
constexpr std::int32_t kIgnore = std::numeric_limits<std::int32_t>::min();

TEST(ObjectForm, ClassRadioKeepsThePositionalNumbering) {
    // Codes 0 to 11 equal their radio's index, but the thirteenth radio, index 12, means code 14.
    // Codes 12 and 13 have no radio and must not be taken for it.
    for (int code = 0; code <= 11; ++code) {
        EXPECT_EQ(ClassRadioIndexOfCode(code), code);
        EXPECT_EQ(ClassCodeOfRadioIndex(code), code);
    }
    EXPECT_EQ(ClassRadioIndexOfCode(14), 12);
    EXPECT_EQ(ClassCodeOfRadioIndex(12), 14);
    for (const int code : {12, 13, 15, -1, 16}) {
        EXPECT_EQ(ClassRadioIndexOfCode(code), std::nullopt) << code;
    }
    // In this direction an index without a radio gives -1, not an empty optional.
    EXPECT_EQ(ClassCodeOfRadioIndex(13), -1);
    EXPECT_EQ(ClassCodeOfRadioIndex(-1), -1);
}

TEST(ObjectForm, CogAndPitchShownAndStored) {
    EXPECT_EQ(CogMetresShown(kIgnore), -32768.0F);
    EXPECT_EQ(PitchDegreesShown(kIgnore), -180.0F);
    EXPECT_EQ(CogStored(-32768.0F), kIgnore);
    EXPECT_EQ(PitchStored(-180.0F), kIgnore);
    // 0x18000 is 98304, and 98304 / 65536 = 1.5.
    EXPECT_EQ(CogMetresShown(0x18000), 1.5F);
    EXPECT_EQ(CogStored(1.5F), 0x18000);
    EXPECT_EQ(CogStored(-1.5F), -0x18000);
    EXPECT_EQ(PitchDegreesShown(0x40000000), 90.0F);
    EXPECT_EQ(PitchStored(90.0F), 1073741824);  // floor(90 * 11930464.711111 + 0.5)
    // -2.5 * 11930464.711 + 0.5 is about -29826161.28, and floor takes it down to -29826162; a
    // cast that truncates would give -29826161.
    EXPECT_EQ(PitchStored(-2.5F), -29826162);
    EXPECT_EQ(CogStored(32767.0F), 32767 * 65536);
    // Out of the 32-bit range: kept at its ends, never wrapped.
    EXPECT_EQ(CogStored(40000.0F), std::numeric_limits<std::int32_t>::max());
    // The lower end is the ignore mark itself, so a height this far below the range is stored as
    // "ignore".
    EXPECT_EQ(CogStored(-40000.0F), kIgnore);
    EXPECT_EQ(PitchStored(200.0F), std::numeric_limits<std::int32_t>::max());
}

TEST(ObjectForm, RealChangedOnlyBeyondOneHundredth) {
    EXPECT_FALSE(RealChanged(-32768.0F, -32768.0F));
    // Near 32768 a float moves in steps of 1/512, so the difference is about 0.006, still within
    // the tolerance.
    EXPECT_FALSE(RealChanged(-32768.0F, -32767.995F));
    EXPECT_TRUE(RealChanged(-32768.0F, -32767.98F));
    EXPECT_FALSE(RealChanged(10.0F, 10.005F));
    EXPECT_FALSE(RealChanged(10.0F, 9.995F));
    EXPECT_TRUE(RealChanged(10.0F, 10.02F));
    EXPECT_TRUE(RealChanged(10.0F, 9.98F));
}

TEST(ObjectForm, DensityEntry) {
    // The highest of the low three bits decides: mask 6 has bits 1 and 2 and gives entry 2. Higher
    // bits don't count, so 8 falls back to entry 0 just as 0 does.
    const struct {
        std::uint32_t mask;
        int entry;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 2}, {8, 0}, {0xFFFFFFFFU, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(DensityEntryOf(c.mask), c.entry) << c.mask;
    }
    // An entry is stored as its single bit, so a mask such as 6, shown as entry 2, would come back
    // as 4.
    EXPECT_EQ(DensityMaskOf(0), 1U);
    EXPECT_EQ(DensityMaskOf(2), 4U);
}

TEST(ObjectForm, DurationTruncates) {
    EXPECT_EQ(SplitDuration(0).minutes, 0);
    // At 32768 units to the second this is 125 seconds and a fraction just short of another: 2
    // minutes 5 seconds, not 6.
    const DurationParts d = SplitDuration(32768 * 125 + 32767);
    EXPECT_EQ(d.minutes, 2);
    EXPECT_EQ(d.seconds, 5);
    // Division goes toward zero, so minutes and seconds both carry the sign and the 5 extra units
    // are dropped.
    const DurationParts negative = SplitDuration(-32768 * 61 - 5);
    EXPECT_EQ(negative.minutes, -1);
    EXPECT_EQ(negative.seconds, -1);
}

ObjectForm GoodForm(bool special, ObjectFormKind kind = ObjectFormKind::kTrack) {
    ObjectForm form;
    form.kind = kind;
    form.specialForm = special;
    form.classMask = special ? 0 : ClassBit(AircraftClass::kCargo);
    form.objectId = 5000;
    form.cogMetres = 2.0F;
    form.pitchDegrees = -1.0F;
    return form;
}

TEST(ObjectForm, CheckRefusesWithTheFieldAndReason) {
    EXPECT_EQ(CheckObjectForm(GoodForm(false)), std::nullopt);
    EXPECT_EQ(CheckObjectForm(GoodForm(true)), std::nullopt);  // no radio needed

    // A missing class is refused with control 0 and an empty message, for which
    // EditorDialog::Refuse opens no warning box. The other cases name their control and the
    // permitted range.
    const struct {
        void (*change)(ObjectForm&);
        int controlId;
        const char* message;
    } cases[] = {
        {[](ObjectForm& f) { f.classMask = 0; }, 0, ""},
        {[](ObjectForm& f) { f.classMask = 0x3000; }, 0, ""},  // classes 12, 13: no box
        {[](ObjectForm& f) {
             f.specialForm = true;
             f.objectId = 4095;
         },
         IDC_OBJECT_ID, "Please enter an integer between 4096 and 8191."},
        {[](ObjectForm& f) {
             f.specialForm = true;
             f.objectId = 8192;
         },
         IDC_OBJECT_ID, "Please enter an integer between 4096 and 8191."},
        {[](ObjectForm& f) { f.cogMetres = 32767.5F; }, IDC_COG_HEIGHT,
         "Please enter a number between -32768 and 32767."},
        {[](ObjectForm& f) { f.cogMetres = std::numeric_limits<float>::quiet_NaN(); },
         IDC_COG_HEIGHT, "Please enter a number between -32768 and 32767."},
        {[](ObjectForm& f) {
             f.specialForm = true;
             f.pitchDegrees = 179.5F;
         },
         IDC_PITCH, "Please enter a number between -180 and 179."},
        {[](ObjectForm& f) { f.pitchDegrees = -180.5F; }, IDC_PITCH,
         "Please enter a number between -180 and 179."},
    };
    // The NaN case needs care in the check: NaN is neither below the minimum nor above the
    // maximum, so a test written as those two comparisons would let it through.
    for (const auto& c : cases) {
        ObjectForm form = GoodForm(false);
        c.change(form);
        const std::optional<FormError> error = CheckObjectForm(form);
        ASSERT_TRUE(error.has_value()) << c.message;
        EXPECT_EQ(error->controlId, c.controlId) << c.message;
        EXPECT_EQ(error->message, c.message);
    }
}

TEST(ObjectForm, SpecialFormIgnoresTheMaskAndStaticsNeedADensity) {
    ObjectForm special = GoodForm(true);
    special.classMask = 0;
    EXPECT_EQ(CheckObjectForm(special), std::nullopt);

    ObjectForm statik = GoodForm(false, ObjectFormKind::kStatic);
    // Entries run from 0 to 2, so 2 is the last one accepted and 3 the first refused.
    statik.density = 2;
    EXPECT_EQ(CheckObjectForm(statik), std::nullopt);
    statik.density = 3;
    ASSERT_TRUE(CheckObjectForm(statik).has_value());
    EXPECT_EQ(CheckObjectForm(statik)->controlId, IDC_DENSITY);
}

}  // namespace
}  // namespace aerolane::tracksmith
