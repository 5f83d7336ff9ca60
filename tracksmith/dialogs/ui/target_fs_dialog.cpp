/*
 * Offers two simulators as radio buttons and turns the checked one into a target number.
 * MakeTargetForm() decides which radios are enabled and which one starts checked; Store() puts the
 * user's choice into a copy of that form and converts it. chosen_ is initialised from form_, so
 * form_ must stay declared before it.
 */
#include "tracksmith/dialogs/ui/target_fs_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace aerolane::tracksmith {

TargetFsDialog::TargetFsDialog(int target, unsigned installed, QWidget* parent)
    : EditorDialog(tr("Aerolane Editor - Target FS Version"), parent),
      form_(MakeTargetForm(target, installed)),
      chosen_(tracksmith::ChosenTarget(form_)) {
    auto* group = new QGroupBox(tr("Available versions"), this);
    fs98_ = new QRadioButton(tr("Flight Simulator &98"), group);
    fs2000_ = new QRadioButton(tr("Flight Simulator &2000"), group);
    SetControlId(fs98_, IDC_TARGET_FS98);
    SetControlId(fs2000_, IDC_TARGET_FS2000);
    fs98_->setEnabled(form_.fs98Enabled);
    fs2000_->setEnabled(form_.fs2000Enabled);
    (form_.fs2000Checked ? fs2000_ : fs98_)->setChecked(true);
    auto* radios = new QVBoxLayout(group);
    radios->addWidget(fs98_);
    radios->addWidget(fs2000_);

    auto* buttons = MakeButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeCaption(tr("TARGET FS VERSION")));
    layout->addWidget(group);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TargetFsDialog::Store() {
    TargetForm chosen = form_;
    // The radios share a parent and exclude each other, so one of them tells the choice.
    chosen.fs2000Checked = fs2000_->isChecked();
    // The namespace is spelled out because the member ChosenTarget() hides the free function.
    chosen_ = tracksmith::ChosenTarget(chosen);
    return true;
}

}  // namespace aerolane::tracksmith
