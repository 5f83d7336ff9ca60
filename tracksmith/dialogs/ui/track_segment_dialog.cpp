/*
 * Builds a fixed-size dialog from two alike groups, one for speed and one for height, and turns
 * what the user leaves in them back into a SegmentForm. The constructor fills both groups from the
 * form through MakeChangeGroup, which leaves pointers to the controls in speed_ and height_.
 * Store() later reads through those pointers, so both groups must exist before it runs. The form
 * is held by reference and has to outlive the dialog.
 */
#include "tracksmith/dialogs/ui/track_segment_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace aerolane::tracksmith {

TrackSegmentDialog::TrackSegmentDialog(SegmentForm& form, QWidget* parent)
    : EditorDialog(tr("Aerolane Editor - Track Segment"), parent), form_(form) {
    // Filled in the order of the calls below: the speed controls, the height controls, then the
    // buttons. Swapping the two group calls would change the keyboard order even if the layout
    // stayed the same.
    std::vector<QWidget*> tabOrder;
    QGroupBox* speed =
        MakeChangeGroup(speed_,
                        {tr("Speed"), tr("Change &Speed"), tr("Set selection to &constant speed"),
                         tr("Bring selection to &target speed"), tr("&Speed:"), tr("Kts")},
                        {IDC_SEGMENT_CHANGE_SPEED, IDC_SEGMENT_CONSTANT_SPEED,
                         IDC_SEGMENT_TARGET_SPEED, IDC_SEGMENT_SPEED},
                        form.changeSpeed, form.speedMode, form.speedKnots, tabOrder);
    QGroupBox* height = MakeChangeGroup(
        height_,
        {tr("Height"), tr("Change &Height"), tr("Set selection to c&onstant height"),
         tr("Bring selection to t&arget height"), tr("&Height:"), tr("ft")},
        {IDC_SEGMENT_CHANGE_HEIGHT, IDC_SEGMENT_CONSTANT_HEIGHT, IDC_SEGMENT_TARGET_HEIGHT,
         IDC_SEGMENT_HEIGHT},
        form.changeHeight, form.heightMode, form.heightFeet, tabOrder);

    auto* buttons = MakeButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    for (QAbstractButton* button : buttons->buttons()) {
        tabOrder.push_back(button);
    }
    ChainTabOrder(tabOrder);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeCaption(tr("TRACK SEGMENT")));
    layout->addWidget(speed);
    layout->addWidget(height);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Hands back through `controls` just what Store() needs. The two radios are left out because their
// ids in the button group already tell which one is checked.
QGroupBox* TrackSegmentDialog::MakeChangeGroup(ChangeControls& controls, const ChangeTexts& texts,
                                               const ChangeIds& ids, bool change, int mode,
                                               double value, std::vector<QWidget*>& tabOrder) {
    auto* group = new QGroupBox(texts.title, this);
    controls.change = new QCheckBox(texts.change, group);
    SetControlId(controls.change, ids.change);
    controls.change->setChecked(change);

    auto* constant = new QRadioButton(texts.constant, group);
    auto* target = new QRadioButton(texts.target, group);
    SetControlId(constant, ids.constant);
    SetControlId(target, ids.target);
    // Exclusive once checked; a mode of -1 leaves both clear.
    controls.mode = new QButtonGroup(group);
    controls.mode->addButton(constant, kSegmentConstant);
    controls.mode->addButton(target, kSegmentTarget);
    // button() gives null for an id that neither radio has, so any other unknown mode also opens
    // with both clear.
    if (QAbstractButton* checked = controls.mode->button(mode)) {
        checked->setChecked(true);
    }

    controls.value = MakeRealEdit(ids.value);
    controls.value->setText(QString::number(value, 'g', 15));

    auto* grid = new QGridLayout(group);
    grid->addWidget(controls.change, 0, 0, 1, 3);
    grid->addWidget(constant, 1, 0, 1, 3);
    grid->addWidget(target, 2, 0, 1, 3);
    grid->addWidget(MakeBuddyLabel(texts.value, controls.value, group), 3, 0);
    grid->addWidget(controls.value, 3, 1);
    grid->addWidget(new QLabel(texts.unit, group), 3, 2);
    grid->setColumnStretch(2, 1);

    // The box switches the radios and the value; they follow it from the
    // start, so with the box clear they open disabled.
    const auto enable = [constant, target, edit = controls.value](bool on) {
        constant->setEnabled(on);
        target->setEnabled(on);
        edit->setEnabled(on);
    };
    // setChecked() ran before the connection below existed, so the opening state has to be applied
    // by hand.
    enable(change);
    connect(controls.change, &QCheckBox::toggled, this, enable);

    tabOrder.insert(tabOrder.end(), {controls.change, constant, target, controls.value});
    return group;
}

// Both texts are parsed before anything is copied, so a refused height cannot leave a new speed
// behind in the form. The values must parse even where the change box is clear.
bool TrackSegmentDialog::Store() {
    SegmentForm result;
    const std::optional<double> speed = ReadUnboundedReal(speed_.value);
    if (!speed) {
        return false;
    }
    const std::optional<double> height = ReadUnboundedReal(height_.value);
    if (!height) {
        return false;
    }
    result.changeSpeed = speed_.change->isChecked();
    // checkedId() is -1 with no radio checked, so a mode that opened as -1 and was left alone is
    // stored as -1 again.
    result.speedMode = speed_.mode->checkedId();
    result.speedKnots = *speed;
    result.changeHeight = height_.change->isChecked();
    result.heightMode = height_.mode->checkedId();
    result.heightFeet = *height;
    form_ = result;
    return true;
}

}  // namespace aerolane::tracksmith
