// What the Track Properties and Static Obj. Properties dialogs show and give
// back, in both class word forms, and the conversions of their values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/aircraft_class.h"
#include "common/areas_config.h"
#include "tracksmith/dialogs/forms/airport_form.h"

namespace aerolane::tracksmith {

enum ObjectControlId : int {
    IDC_OBJECT_CAPTION = 1000,
    IDC_CLASS_FIRST = 1020,  // 1020 + class number for classes 0..11
    IDC_CLASS_GROUND = 1032,
    IDC_COG_HEIGHT = 1033,
    IDC_PITCH = 1034,
    IDC_DENSITY = 1035,
    IDC_DURATION_MINUTES = 1046,
    IDC_DURATION_SECONDS = 1047,
    IDC_AIRLINE = 1049,
    IDC_OBJECT_ID = 1050,
};

// Control id of a named class's check box or radio button; 0 for 12, 13.
constexpr int ClassControlId(int classNumber) {
    if (classNumber == static_cast<int>(AircraftClass::kGround)) {
        return IDC_CLASS_GROUND;
    }
    return classNumber >= 0 && classNumber <= 11 ? IDC_CLASS_FIRST + classNumber : 0;
}

// Class numbers of the special form's radio buttons in tab order; a button's
// position is its ClassRadioIndex.
inline constexpr std::array<int, 13> kClassRadioOrder = {0, 9, 1, 2, 3, 10, 4, 5, 6, 7, 8, 14, 11};

// Class code (class word bits 12-15) <-> radio position. Codes 0-11 are
// positions 0-11 and position 12 is code 14, as files written in this form
// hold them; codes 12, 13 and 15 have no button. ClassCodeOfRadioIndex gives
// -1 for a position outside 0..12.
std::optional<int> ClassRadioIndexOfCode(int classCode);
int ClassCodeOfRadioIndex(int radioIndex);

inline constexpr int kMinObjectId = 4096;
inline constexpr int kMaxObjectId = 8191;
inline constexpr float kMinCogMetres = -32768.0F;
inline constexpr float kMaxCogMetres = 32767.0F;
inline constexpr float kMinPitchDegrees = -180.0F;
inline constexpr float kMaxPitchDegrees = 179.0F;

// Centre of gravity (16.16 metres) and pitch (2^32 = 360 degrees) as the
// dialogs show them, and what OK stores. The ignore value shows as -32768 and
// -180.
float CogMetresShown(std::int32_t stored);
float PitchDegreesShown(std::int32_t stored);
std::int32_t CogStored(float metres);
std::int32_t PitchStored(float degrees);
// A shown real counts as changed only beyond 0.01 either way.
bool RealChanged(float shown, float entered);

// Density list: 0 Sparse, 1 Normal, 2 Dense.
inline constexpr std::array<const char*, 3> kDensityNames = {"Sparse", "Normal", "Dense"};
int DensityEntryOf(std::uint32_t densityMask);
constexpr std::uint32_t DensityMaskOf(int entry) {
    return 1U << entry;
}

enum class ObjectFormKind { kTrack, kStatic };

struct ObjectForm {
    ObjectFormKind kind = ObjectFormKind::kTrack;
    bool specialForm = false;
    std::string caption;  // "TRACK: 36L - Approach / 3", "STATIC OBJECT: 2"

    // Tracks: read-only duration.
    int durationMinutes = 0;
    int durationSeconds = 0;

    // Normal form: the class word without bit 15 (the check boxes show bits
    // 0-11 and 14; a dialog keeps bits 12 and 13, which have no box) and the
    // airline list.
    ClassMask classMask = 0;
    std::vector<AreaEntry> airlines;
    std::optional<int> airlineIndex;  // none: the object's code matched no entry

    // Special form: one class radio (none checked for a code without button;
    // the stored code changes only when another radio is checked) and the
    // object identifier.
    std::optional<int> classRadioIndex;
    int objectId = kMinObjectId;

    float cogMetres = kMinCogMetres;
    float pitchDegrees = kMinPitchDegrees;

    // Statics.
    int density = 0;
};

// Splits a track duration (1/32768 s) into whole minutes and seconds.
struct DurationParts {
    int minutes = 0;
    int seconds = 0;
};
DurationParts SplitDuration(std::int32_t ticks);

// The normal form refuses a mask with no class box checked (classes 12 and
// 13 have none) without a message (control id 0: the dialog just stays open). The special form
// needs no checked radio: without one the stored class code is kept. Then the object identifier and
// the two reals are checked against their ranges, and a static's density
// entry must be one of the list's.
std::optional<FormError> CheckObjectForm(const ObjectForm& form);

}  // namespace aerolane::tracksmith
