/*
 * Builds the properties dialog of a track or a static object and turns its controls back into an
 * ObjectForm. Two choices shape it: the kind gives either a read-only duration or a density list,
 * and specialForm gives either class radios with an object identifier or class boxes with an
 * airline list. Controls that were not made stay null, and Store() and ReadClasses() go by those
 * nulls to know which fields to read. Store() fills a copy and assigns it to the caller's form as
 * its last step.
 */
#include "tracksmith/dialogs/ui/object_properties_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "tracksmith/dialogs/forms/number_field.h"

namespace aerolane::tracksmith {

namespace {

// Classes 0-11 and Ground: the check boxes 1020 to 1032 in id order.
constexpr std::array<int, 13> kClassBoxOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14};
// Thirteen boxes make a column of seven and one of six: index 6 lands in row 6 of column 0, index
// 7 in row 0 of column 1.
constexpr int kClassRows = 7;

QString ClassLabel(int classNumber) {
    const std::string_view name = AircraftClassName(classNumber);
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Buttons down the first column, then the second, so reading order is tab
// order.
QGroupBox* ClassGroup(const std::vector<QAbstractButton*>& buttons, QWidget* parent) {
    auto* grid = new QGridLayout;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        grid->addWidget(buttons[static_cast<std::size_t>(i)], i % kClassRows, i / kClassRows);
    }
    auto* group = new QGroupBox(parent);
    group->setLayout(grid);
    return group;
}

// For display only: Store() never reads these edits, so the duration goes back as it came.
QLineEdit* ReadOnlyNumber(int value, int controlId, QWidget* parent) {
    auto* edit = new QLineEdit(QString::number(value), parent);
    SetControlId(edit, controlId);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 8);
    return edit;
}

// The fields Store() reads after the classes. Its first check passes over errors on them, because
// the copy still holds the old numbers then.
bool IsNumberField(int controlId) {
    return controlId == IDC_OBJECT_ID || controlId == IDC_COG_HEIGHT || controlId == IDC_PITCH;
}

}  // namespace

// The dialog keeps a reference to `form`, so the form must outlive it. Each row puts its label at
// `row` and its field at `row++`, so the increment belongs to the last item placed in the row.
ObjectPropertiesDialog::ObjectPropertiesDialog(ObjectForm& form, QWidget* parent)
    : EditorDialog(form.kind == ObjectFormKind::kTrack
                       ? tr("Aerolane Editor - Track Properties")
                       : tr("Aerolane Editor - Static Obj. Properties"),
                   parent),
      form_(form) {
    std::vector<QWidget*> tabOrder;
    // One grid for every row, so the labels and fields line up above and
    // below the classes.
    auto* grid = new QGridLayout;
    int row = 0;

    if (form.kind == ObjectFormKind::kTrack) {
        QLineEdit* minutes = ReadOnlyNumber(form.durationMinutes, IDC_DURATION_MINUTES, this);
        QLineEdit* seconds = ReadOnlyNumber(form.durationSeconds, IDC_DURATION_SECONDS, this);
        auto* duration = new QHBoxLayout;
        duration->addWidget(minutes);
        duration->addWidget(new QLabel(tr("min"), this));
        duration->addSpacing(6);
        duration->addWidget(seconds);
        duration->addWidget(new QLabel(tr("s"), this));
        duration->addStretch();
        grid->addWidget(new QLabel(tr("Duration:"), this), row, 0);
        grid->addLayout(duration, row++, 1);
        tabOrder.insert(tabOrder.end(), {minutes, seconds});
    } else {
        density_ = new QComboBox(this);
        SetControlId(density_, IDC_DENSITY);
        for (const char* name : kDensityNames) {
            density_->addItem(tr(name));
        }
        // The list index is the density itself, here and in Store(), so reordering kDensityNames
        // would change what a stored density means.
        density_->setCurrentIndex(form.density);
        grid->addWidget(MakeBuddyLabel(tr("&Density"), density_, this), row, 0);
        grid->addWidget(density_, row++, 1, Qt::AlignLeft);
        tabOrder.push_back(density_);
    }

    // Either call fills classButtons_, so it has to come before the buttons are copied into the
    // tab order.
    QGroupBox* classes = form.specialForm ? MakeClassRadios() : MakeClassBoxes();
    tabOrder.insert(tabOrder.end(), classButtons_.begin(), classButtons_.end());
    grid->addWidget(classes, row++, 0, 1, 2);
    if (form.specialForm) {
        objectId_ = MakeIntegerEdit(IDC_OBJECT_ID, 4);
        objectId_->setText(QString::number(form.objectId));
        grid->addWidget(MakeBuddyLabel(tr("Object &ID"), objectId_, this), row, 0);
        grid->addWidget(objectId_, row++, 1, Qt::AlignLeft);
        tabOrder.push_back(objectId_);
    } else {
        airline_ = new QComboBox(this);
        SetControlId(airline_, IDC_AIRLINE);
        for (const AreaEntry& entry : form.airlines) {
            airline_->addItem(QString::fromStdString(entry.name));
        }
        // Qt selects the first item added to an empty list, so -1 is set explicitly to show no
        // airline when the form has none. Store() turns -1 back into an empty value.
        airline_->setCurrentIndex(form.airlineIndex.value_or(-1));
        airline_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        airline_->setMinimumContentsLength(20);
        grid->addWidget(MakeBuddyLabel(tr("&Airline"), airline_, this), row, 0);
        grid->addWidget(airline_, row++, 1);
        tabOrder.push_back(airline_);
    }
    cog_ = MakeRealEdit(IDC_COG_HEIGHT);
    cog_->setText(QString::fromStdString(FormatRealField(form.cogMetres)));
    grid->addWidget(MakeBuddyLabel(tr("Centre of &Grav. Height:\n(-32768 = ignore)"), cog_, this),
                    row, 0);
    grid->addWidget(cog_, row++, 1, Qt::AlignLeft);
    pitch_ = MakeRealEdit(IDC_PITCH);
    pitch_->setText(QString::fromStdString(FormatRealField(form.pitchDegrees)));
    grid->addWidget(MakeBuddyLabel(tr("&Pitch (-180 = ignore):"), pitch_, this), row, 0);
    grid->addWidget(pitch_, row++, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    tabOrder.insert(tabOrder.end(), {cog_, pitch_});

    auto* buttons = MakeButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    for (QAbstractButton* button : buttons->buttons()) {
        tabOrder.push_back(button);
    }
    ChainTabOrder(tabOrder);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeCaption(QString::fromStdString(form.caption), IDC_OBJECT_CAPTION));
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // Holds the window at the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Pushes the boxes in kClassBoxOrder, and ReadClasses() relies on that: button i stands for
// kClassBoxOrder[i].
QGroupBox* ObjectPropertiesDialog::MakeClassBoxes() {
    for (const int classNumber : kClassBoxOrder) {
        auto* box = new QCheckBox(ClassLabel(classNumber), this);
        SetControlId(box, ClassControlId(classNumber));
        box->setChecked(HasClass(form_.classMask, classNumber));
        classButtons_.push_back(box);
    }
    return ClassGroup(classButtons_, this);
}

// The group ids are positions in kClassRadioOrder, not class numbers, and classRadioIndex uses the
// same positions in both directions.
QGroupBox* ObjectPropertiesDialog::MakeClassRadios() {
    classRadios_ = new QButtonGroup(this);
    for (int position = 0; position < static_cast<int>(kClassRadioOrder.size()); ++position) {
        const int classNumber = kClassRadioOrder[static_cast<std::size_t>(position)];
        auto* radio = new QRadioButton(ClassLabel(classNumber), this);
        SetControlId(radio, ClassControlId(classNumber));
        classRadios_->addButton(radio, position);
        classButtons_.push_back(radio);
    }
    // A group starts with no button checked; a code without a button keeps
    // it so.
    if (form_.classRadioIndex) {
        // button() returns null for an id the group does not have, so an unknown position leaves
        // every radio unchecked.
        if (QAbstractButton* radio = classRadios_->button(*form_.classRadioIndex)) {
            radio->setChecked(true);
        }
    }
    return ClassGroup(classButtons_, this);
}

void ObjectPropertiesDialog::ReadClasses(ObjectForm& result) const {
    if (classRadios_ != nullptr) {
        // checkedId() is -1 while no radio is checked, which becomes an empty index. The class
        // mask is left alone in this form.
        const int checked = classRadios_->checkedId();
        result.classRadioIndex = checked >= 0 ? std::optional<int>(checked) : std::nullopt;
        return;
    }
    // Bits without a box (12, 13) stay as they were.
    auto mask = static_cast<ClassMask>(form_.classMask & ~kNamedClassMask);
    for (std::size_t i = 0; i < classButtons_.size(); ++i) {
        if (classButtons_[i]->isChecked()) {
            // The index has to go through the table: the last box has index 12 but sets the bit of
            // class 14.
            mask |= ClassBit(kClassBoxOrder[i]);
        }
    }
    result.classMask = mask;
}

// Every early return leaves form_ untouched, since only the local copy has changed by then. The
// copy also carries along fields that have no control here, such as the caption.
bool ObjectPropertiesDialog::Store() {
    ObjectForm result = form_;
    ReadClasses(result);
    if (airline_ != nullptr) {
        const int index = airline_->currentIndex();
        result.airlineIndex = index >= 0 ? std::optional<int>(index) : std::nullopt;
    }
    if (density_ != nullptr) {
        result.density = density_->currentIndex();
    }
    // The classes are judged before any number is read.
    if (const std::optional<FormError> error = CheckObjectForm(result);
        error && !IsNumberField(error->controlId)) {
        // Reached only for errors outside the three number fields. One on a number field may
        // concern an old value the user has already replaced, so it waits for the check at the
        // end.
        Refuse(error->controlId, error->message);
        return false;
    }
    if (objectId_ != nullptr) {
        const std::optional<int> id = ReadInteger(objectId_, kMinObjectId, kMaxObjectId);
        if (!id) {
            // ReadInteger() has already shown the reason and moved the focus, so nothing more is
            // reported here. The two real fields below work the same way.
            return false;
        }
        result.objectId = *id;
    }
    const std::optional<float> cog = ReadReal(cog_, kMinCogMetres, kMaxCogMetres);
    if (!cog) {
        return false;
    }
    result.cogMetres = *cog;
    const std::optional<float> pitch = ReadReal(pitch_, kMinPitchDegrees, kMaxPitchDegrees);
    if (!pitch) {
        return false;
    }
    result.pitchDegrees = *pitch;
    // The second check sees the numbers just read together with the classes, and this time an
    // error on any control refuses the form.
    if (const std::optional<FormError> error = CheckObjectForm(result)) {
        Refuse(error->controlId, error->message);
        return false;
    }
    form_ = result;
    return true;
}

}  // namespace aerolane::tracksmith
