/*
 * Lets the user edit an airport's name, channel delay, position and, if offered, the special-IDs
 * flag. The constructor fills the controls from the caller's form. On OK, Store reads them back
 * into a copy, has CheckAirportForm judge the result and only then overwrites the caller's form. A
 * value that can't be read stops this at once with a warning and the focus on its field, and the
 * dialog stays open.
 */
#include "tracksmith/dialogs/ui/airport_properties_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "tracksmith/dialogs/ui/up_down_control.h"

namespace aerolane::tracksmith {

namespace {

// An edit with its up-down attached on the right, as one field.
QHBoxLayout* Pair(QLineEdit* edit, UpDownControl* upDown) {
    // Has no parent yet; it gets one when the caller adds it to another layout. Zero spacing makes
    // the edit and its arrows touch.
    auto* layout = new QHBoxLayout;
    layout->setSpacing(0);
    layout->addWidget(edit);
    layout->addWidget(upDown);
    return layout;
}

}  // namespace

// form_ is a reference to the caller's object, which must therefore outlive the dialog.
AirportPropertiesDialog::AirportPropertiesDialog(AirportForm& form, QWidget* parent)
    : EditorDialog(tr("Aerolane Editor - Airport Properties"), parent), form_(form) {
    auto* grid = new QGridLayout;
    grid->setColumnStretch(3, 1);
    // The last widget placed in a grid row advances this counter, so the label and other widgets
    // of that row must be added before it.
    int row = 0;

    auto* icao = new QLabel(QString::fromStdString(form.icaoId), this);
    SetControlId(icao, IDC_ICAO_ID);
    icao->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(new QLabel(tr("ICAO ID:"), this), row, 0);
    grid->addWidget(icao, row++, 1, 1, 3);

    name_ = new QLineEdit(QString::fromStdString(form.name), this);
    SetControlId(name_, IDC_AIRPORT_NAME);
    // Limits typing by UTF-16 units only. Characters outside the code page can still be entered
    // and are caught by CheckAirportForm on OK.
    name_->setMaxLength(kMaxAirportNameLength);
    grid->addWidget(MakeBuddyLabel(tr("&Name:"), name_, this), row, 0);
    grid->addWidget(name_, row++, 1, 1, 3);

    // The edit has to exist before MakeUpDown, which attaches the arrows to it.
    channelDelay_ = MakeIntegerEdit(IDC_CHANNEL_DELAY, 2);
    channelDelay_->setText(QString::number(form.channelDelayMinutes));
    auto* delayRow = Pair(channelDelay_, MakeUpDown(channelDelay_, IDC_CHANNEL_DELAY_SPIN, 0,
                                                    kMaxChannelDelayMinutes));
    delayRow->addSpacing(6);
    delayRow->addWidget(new QLabel(tr("min (0 = use default)"), this));
    delayRow->addStretch();
    grid->addWidget(MakeBuddyLabel(tr("Channel &Delay"), channelDelay_, this), row, 0);
    grid->addLayout(delayRow, row++, 1, 1, 3);

    const DmsIds latitudeIds{
        {IDC_LATITUDE_DEGREES, IDC_LATITUDE_MINUTES, IDC_LATITUDE_SECONDS},
        {IDC_LATITUDE_DEGREES_SPIN, IDC_LATITUDE_MINUTES_SPIN, IDC_LATITUDE_SECONDS_SPIN},
        kMaxLatitudeDegrees,
        IDC_NORTH,
        IDC_SOUTH};
    // MakeDms fills latitude_, so it must run before the lines below use its first field and its
    // radios. North is the positive side.
    grid->addLayout(MakeDms(latitude_, latitudeIds, tr("&N"), tr("&S"), form.latitude), row, 1);
    grid->addWidget(MakeBuddyLabel(tr("L&atitude"), latitude_.fields[0], this), row, 0);
    grid->addWidget(latitude_.positive, row, 2);
    grid->addWidget(latitude_.negative, row++, 3);

    const DmsIds longitudeIds{
        {IDC_LONGITUDE_DEGREES, IDC_LONGITUDE_MINUTES, IDC_LONGITUDE_SECONDS},
        {IDC_LONGITUDE_DEGREES_SPIN, IDC_LONGITUDE_MINUTES_SPIN, IDC_LONGITUDE_SECONDS_SPIN},
        kMaxLongitudeDegrees,
        IDC_EAST,
        IDC_WEST};
    // The same order applies here, with east as the positive side and 179 in place of 89 as the
    // highest degree.
    grid->addLayout(MakeDms(longitude_, longitudeIds, tr("&E"), tr("&W"), form.longitude), row, 1);
    grid->addWidget(MakeBuddyLabel(tr("L&ongitude"), longitude_.fields[0], this), row, 0);
    grid->addWidget(longitude_.positive, row, 2);
    grid->addWidget(longitude_.negative, row++, 3);

    // Tab visits each edit and radio in reading order. The up-downs are left out of this list, and
    // the check box and buttons are appended below because the check box may not exist.
    std::vector<QWidget*> tabOrder{name_,
                                   channelDelay_,
                                   latitude_.fields[0],
                                   latitude_.fields[1],
                                   latitude_.fields[2],
                                   latitude_.positive,
                                   latitude_.negative,
                                   longitude_.fields[0],
                                   longitude_.fields[1],
                                   longitude_.fields[2],
                                   longitude_.positive,
                                   longitude_.negative};
    // When the flag isn't shown, specialIds_ stays null and Store leaves the form's flag as it
    // was.
    if (form.specialIdsShown) {
        specialIds_ = new QCheckBox(tr("&Uses special aircraft IDs (USE WITH CAUTION)"), this);
        SetControlId(specialIds_, IDC_SPECIAL_IDS);
        specialIds_->setChecked(form.specialIds);
        grid->addWidget(specialIds_, row++, 0, 1, 4);
        tabOrder.push_back(specialIds_);
    }

    auto* buttons = MakeButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Added after the optional check box so that the buttons come last in the tab order.
    for (QAbstractButton* button : buttons->buttons()) {
        tabOrder.push_back(button);
    }
    ChainTabOrder(tabOrder);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeCaption(tr("AIRPORT PROPERTIES")));
    layout->addLayout(grid);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    name_->setFocus();
}

// Builds the three edits with arrows and unit marks and returns them as one layout. The two radios
// are only created here and handed back through `controls`, because the caller puts them into grid
// columns of their own. `value` carries the sign separately from the three numbers, so it selects
// a radio and never appears in an edit.
QHBoxLayout* AirportPropertiesDialog::MakeDms(DmsControls& controls, const DmsIds& ids,
                                              const QString& positive, const QString& negative,
                                              const Dms& value) {
    static const std::array<QString, 3> kMarks = {QStringLiteral("°"), QStringLiteral("'"),
                                                  QStringLiteral("\"")};
    const std::array<int, 3> maxima = {ids.maxDegrees, kMaxDmsMinutes, kMaxDmsSeconds};
    const std::array<std::uint32_t, 3> shown = {value.degrees, value.minutes, value.seconds};
    auto* layout = new QHBoxLayout;
    for (std::size_t i = 0; i < controls.fields.size(); ++i) {
        // Width for three digits, since degrees of longitude reach 179; minutes and seconds use
        // the same width.
        QLineEdit* field = MakeIntegerEdit(ids.fields[i], 3);
        field->setText(QString::number(shown[i]));
        controls.fields[i] = field;
        auto* pair = Pair(field, MakeUpDown(field, ids.upDowns[i], 0, maxima[i]));
        pair->addSpacing(2);
        pair->addWidget(new QLabel(kMarks[i], this));
        layout->addLayout(pair);
    }
    layout->addStretch();

    controls.positive = new QRadioButton(positive, this);
    controls.negative = new QRadioButton(negative, this);
    SetControlId(controls.positive, ids.positive);
    SetControlId(controls.negative, ids.negative);
    // Each pair of radios is its own group; the dialog holds two.
    auto* group = new QButtonGroup(this);
    // Radios with the same parent exclude one another by default, so without the groups choosing W
    // would clear N or S.
    group->addButton(controls.positive);
    group->addButton(controls.negative);
    (value.negative ? controls.negative : controls.positive)->setChecked(true);
    return layout;
}

// Reads degrees, minutes and seconds in that order and gives up at the first bad one. ReadInteger
// has then already warned and moved the focus, so callers just return. With 45, 60, 75 the user
// hears about the minutes; the seconds are not looked at until the next OK.
std::optional<Dms> AirportPropertiesDialog::ReadDms(const DmsControls& controls, int maxDegrees) {
    const std::array<int, 3> maxima = {maxDegrees, kMaxDmsMinutes, kMaxDmsSeconds};
    std::array<std::uint32_t, 3> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::optional<int> value = ReadInteger(controls.fields[i], 0, maxima[i]);
        if (!value) {
            return std::nullopt;
        }
        // The minimum of 0 passed above means the value can't be negative here, so the cast
        // doesn't wrap.
        values[i] = static_cast<std::uint32_t>(*value);
    }
    // A separate sign keeps positions such as 0° 30' south apart from 0° 30' north, which signed
    // degrees could not do.
    return Dms{values[0], values[1], values[2], controls.negative->isChecked()};
}

bool AirportPropertiesDialog::Store() {
    // Starting from a copy carries over what the dialog doesn't edit, such as the ICAO ID, and
    // leaves the caller's form unchanged if any step below fails.
    AirportForm result = form_;
    result.name = name_->text().toStdString();
    const std::optional<int> delay = ReadInteger(channelDelay_, 0, kMaxChannelDelayMinutes);
    if (!delay) {
        return false;
    }
    result.channelDelayMinutes = *delay;
    const std::optional<Dms> latitude = ReadDms(latitude_, kMaxLatitudeDegrees);
    if (!latitude) {
        return false;
    }
    result.latitude = *latitude;
    const std::optional<Dms> longitude = ReadDms(longitude_, kMaxLongitudeDegrees);
    if (!longitude) {
        return false;
    }
    result.longitude = *longitude;
    // Null when the constructor didn't offer the check box.
    if (specialIds_ != nullptr) {
        result.specialIds = specialIds_->isChecked();
    }
    // The numbers were read within their bounds already, so this mainly judges the name. It also
    // means that with a bad name and a latitude of 95 degrees the latitude is reported first,
    // although CheckAirportForm itself puts the name first.
    if (const std::optional<FormError> error = CheckAirportForm(result)) {
        Refuse(error->controlId, error->message);
        return false;
    }
    // The only write to the caller's form, after everything has been accepted.
    form_ = result;
    return true;
}

}  // namespace aerolane::tracksmith
