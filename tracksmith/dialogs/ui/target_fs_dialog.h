// The Target FS Version dialog: one radio per simulator, those not installed
// disabled.
#pragma once

#include "tracksmith/dialogs/forms/target_form.h"
#include "tracksmith/dialogs/ui/editor_dialog.h"

class QRadioButton;

namespace aerolane::tracksmith {

class TargetFsDialog final : public EditorDialog {
    Q_OBJECT

public:
    TargetFsDialog(int target, unsigned installed, QWidget* parent = nullptr);

    // The target the checked radio stands for, once OK closed the dialog.
    int ChosenTarget() const { return chosen_; }

protected:
    bool Store() override;

private:
    TargetForm form_;
    int chosen_;
    QRadioButton* fs98_ = nullptr;
    QRadioButton* fs2000_ = nullptr;
};

}  // namespace aerolane::tracksmith
