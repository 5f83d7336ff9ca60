// The Target FS Version dialog: which radios are offered and checked, and the
// target the checked one means.
#pragma once

namespace aerolane::tracksmith {

enum TargetControlId : int {
    IDC_TARGET_FS98 = 1036,
    IDC_TARGET_FS2000 = 1037,
};

struct TargetForm {
    bool fs98Enabled = false;
    bool fs2000Enabled = false;
    bool fs2000Checked = false;  // else Flight Simulator 98 is checked
};

// FS98's radio is offered when bit 0 of `installed` is set, FS2000's with bit
// 1; FS98 is checked only for target 1.
constexpr TargetForm MakeTargetForm(int target, unsigned installed) {
    return {(installed & 1U) != 0, (installed & 2U) != 0, target != 1};
}
constexpr int ChosenTarget(const TargetForm& form) {
    return form.fs2000Checked ? 2 : 1;
}

}  // namespace aerolane::tracksmith
