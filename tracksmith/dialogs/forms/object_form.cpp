/*
 * Converts the height, pitch, class, density and duration of tracks and statics between stored
 * integers and dialog values, and checks an edited ObjectForm. The shown reals are floats, which
 * hold fewer digits than the 32-bit stored numbers, so a value shown and stored again can differ
 * in its low bits. RealChanged ignores differences that small.
 */
#include "tracksmith/dialogs/forms/object_form.h"

#include <cmath>
#include <limits>

#include "tracksmith/dialogs/forms/number_field.h"

namespace aerolane::tracksmith {
namespace {

constexpr int kGroundCode = 14;
constexpr int kGroundRadioIndex = 12;
constexpr double kMetresPerStored = 1.0 / 65536.0;
constexpr double kStoredPerMetre = 65536.0;
constexpr double kDegreesPerStored = 360.0 / 4294967296.0;
constexpr double kStoredPerDegree = 11930464.711111;

// floor(x + 0.5) brought into the 32-bit range; NaN (never a checked value)
// becomes the ignore value.
std::int32_t RoundToStored(double x) {
    // Halves go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2.
    const double rounded = std::floor(x + 0.5);
    if (std::isnan(rounded)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    // Clamped before the cast, because converting a double outside the 32-bit range is undefined.
    // A pitch of -180 degrees lands on the minimum, the ignore value.
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(rounded);
}

std::optional<FormError> CheckReal(float value, float min, float max, int controlId) {
    // NaN fails both comparisons and is refused.
    if (value >= min && value <= max) {
        return std::nullopt;
    }
    return FormError{controlId, RealRangeMessage(min, max)};
}

}  // namespace

std::optional<int> ClassRadioIndexOfCode(int classCode) {
    if (classCode >= 0 && classCode <= 11) {
        return classCode;
    }
    if (classCode == kGroundCode) {
        return kGroundRadioIndex;
    }
    return std::nullopt;
}

int ClassCodeOfRadioIndex(int radioIndex) {
    if (radioIndex >= 0 && radioIndex <= 11) {
        return radioIndex;
    }
    return radioIndex == kGroundRadioIndex ? kGroundCode : -1;
}

float CogMetresShown(std::int32_t stored) {
    return static_cast<float>(stored * kMetresPerStored);
}

float PitchDegreesShown(std::int32_t stored) {
    return static_cast<float>(stored * kDegreesPerStored);
}

std::int32_t CogStored(float metres) {
    return RoundToStored(static_cast<double>(metres) * kStoredPerMetre);
}

std::int32_t PitchStored(float degrees) {
    return RoundToStored(static_cast<double>(degrees) * kStoredPerDegree);
}

bool RealChanged(float shown, float entered) {
    // Widened to double before the margin is added: floats near 32767 lie about 0.002 apart, which
    // would blur a margin of 0.01.
    const double before = shown;
    const double after = entered;
    return after > before + 0.01 || after < before - 0.01;
}

int DensityEntryOf(std::uint32_t densityMask) {
    // Bit 4 wins over bit 2, so mask 6 gives entry 2. A mask with neither bit, even 0, gives entry
    // 0.
    if ((densityMask & 4U) != 0) {
        return 2;
    }
    return (densityMask & 2U) != 0 ? 1 : 0;
}

DurationParts SplitDuration(std::int32_t ticks) {
    // The part of a second left over is dropped: 3000000 ticks are 91.55 seconds and split into 1
    // minute 31.
    const std::int32_t wholeSeconds = ticks / 32768;
    return {wholeSeconds / 60, wholeSeconds % 60};
}

std::optional<FormError> CheckObjectForm(const ObjectForm& form) {
    if (form.specialForm) {
        if (form.objectId < kMinObjectId || form.objectId > kMaxObjectId) {
            return FormError{IDC_OBJECT_ID, IntegerRangeMessage(kMinObjectId, kMaxObjectId)};
        }
    } else if ((form.classMask & kNamedClassMask) == 0) {
        // Classes 12 and 13 are kept but have no box: they do not count.
        return FormError{0, {}};
    }
    if (auto error = CheckReal(form.cogMetres, kMinCogMetres, kMaxCogMetres, IDC_COG_HEIGHT)) {
        return error;
    }
    if (auto error = CheckReal(form.pitchDegrees, kMinPitchDegrees, kMaxPitchDegrees, IDC_PITCH)) {
        return error;
    }
    // DensityMaskOf shifts by this entry, so a negative or large one must not pass. A track's
    // density is not looked at.
    if (form.kind == ObjectFormKind::kStatic &&
        (form.density < 0 || form.density >= static_cast<int>(kDensityNames.size()))) {
        return FormError{IDC_DENSITY, "Please choose a density."};
    }
    return std::nullopt;
}

}  // namespace aerolane::tracksmith
