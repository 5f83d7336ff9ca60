// The Airport Properties dialog on the offscreen platform: what it shows,
// what OK stores, what it refuses, Cancel, and the keyboard order.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "tracksmith/dialogs/ui/airport_properties_dialog.h"
#include "tracksmith/dialogs/ui/tests/dialog_test_support.h"
#include "tracksmith/dialogs/ui/up_down_control.h"

using namespace aerolane;
using namespace aerolane::tracksmith;
using namespace aerolane::tracksmith::testing;

namespace {

// The last value of a coordinate is true for south or west, so this sample lies north and west and
// covers both states of the flag. Each call returns a fresh, equal form, which lets a test build
// its expected result from a second call.
AirportForm SampleForm() {
    AirportForm form;
    form.icaoId = "LIPZ";
    form.name = "Venezia Tessera";
    form.channelDelayMinutes = 5;
    form.latitude = {45, 30, 12, false};
    form.longitude = {12, 20, 59, true};
    form.specialIds = false;
    form.specialIdsShown = true;
    return form;
}

QString Text(const QWidget& dialog, int id) {
    return ControlById<QLineEdit>(dialog, id)->text();
}

// setText() replaces the whole text without key presses and emits textChanged but not textEdited.
void SetText(const QWidget& dialog, int id, const QString& text) {
    ControlById<QLineEdit>(dialog, id)->setText(text);
}

// QAbstractButton is the common base of radios and check boxes, so one helper serves both.
bool Checked(const QWidget& dialog, int id) {
    return ControlById<QAbstractButton>(dialog, id)->isChecked();
}

}  // namespace

// Qt Test calls each private slot as a test, and runs one with a matching _data slot once per row.
// Every test builds its own form and dialog, so none depends on another's changes.
class AirportDialogTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheForm();
    void specialIdsOnlyInInternalMode();
    void okStoresTheFields();
    void upDownStepsWithinItsRange_data();
    void upDownStepsWithinItsRange();
    void refusedValueKeepsTheDialogOpen_data();
    void refusedValueKeepsTheDialogOpen();
    void cancelLeavesTheForm();
};

void AirportDialogTest::showsTheForm() {
    AirportForm form = SampleForm();
    // The accented name shows whether the form's text reaches the edit with its characters intact.
    form.name = "Île d'Yeu";
    // The sample has this off; turned on, it tells a box that follows the form from one that is
    // merely unchecked by default.
    form.specialIds = true;
    AirportPropertiesDialog dialog(form);

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Aerolane Editor - Airport Properties"));
    QVERIFY(LabelTexts(dialog).contains(QStringLiteral("AIRPORT PROPERTIES")));
    QVERIFY(LabelTexts(dialog).contains(QStringLiteral("ICAO ID:")));
    QVERIFY(LabelTexts(dialog).contains(QStringLiteral("min (0 = use default)")));
    QCOMPARE(ControlById<QLabel>(dialog, IDC_ICAO_ID)->text(), QStringLiteral("LIPZ"));
    QCOMPARE(Text(dialog, IDC_AIRPORT_NAME), QStringLiteral("Île d'Yeu"));
    QCOMPARE(ControlById<QLineEdit>(dialog, IDC_AIRPORT_NAME)->maxLength(), kMaxAirportNameLength);
    QCOMPARE(Text(dialog, IDC_CHANNEL_DELAY), QStringLiteral("5"));
    QCOMPARE(Text(dialog, IDC_LATITUDE_DEGREES), QStringLiteral("45"));
    QCOMPARE(Text(dialog, IDC_LATITUDE_MINUTES), QStringLiteral("30"));
    QCOMPARE(Text(dialog, IDC_LATITUDE_SECONDS), QStringLiteral("12"));
    QVERIFY(Checked(dialog, IDC_NORTH) && !Checked(dialog, IDC_SOUTH));
    QCOMPARE(Text(dialog, IDC_LONGITUDE_DEGREES), QStringLiteral("12"));
    QCOMPARE(Text(dialog, IDC_LONGITUDE_MINUTES), QStringLiteral("20"));
    QCOMPARE(Text(dialog, IDC_LONGITUDE_SECONDS), QStringLiteral("59"));
    QVERIFY(!Checked(dialog, IDC_EAST) && Checked(dialog, IDC_WEST));
    QVERIFY(Checked(dialog, IDC_SPECIAL_IDS));
    QCOMPARE(ControlById<QCheckBox>(dialog, IDC_SPECIAL_IDS)->text(),
             QStringLiteral("&Uses special aircraft IDs (USE WITH CAUTION)"));
    QCOMPARE(ControlById<QRadioButton>(dialog, IDC_SOUTH)->text(), QStringLiteral("&S"));
    QCOMPARE(ControlById<QRadioButton>(dialog, IDC_WEST)->text(), QStringLiteral("&W"));

    const QMap<QString, int> buddies{{QStringLiteral("&Name:"), IDC_AIRPORT_NAME},
                                     {QStringLiteral("Channel &Delay"), IDC_CHANNEL_DELAY},
                                     {QStringLiteral("L&atitude"), IDC_LATITUDE_DEGREES},
                                     {QStringLiteral("L&ongitude"), IDC_LONGITUDE_DEGREES}};
    // The whole map is compared, so an additional label with a buddy fails just as a missing one
    // does. Latitude and longitude lead to their degrees edits.
    QCOMPARE(BuddyIds(dialog), buddies);

    // Each up-down has its edit and that edit's range.
    struct UpDownCase {
        int upDown;
        int edit;
        int maximum;
    };
    // Only the first entry names its type; the element type of the list is deduced from it. The
    // degrees stop at 89 and 179, so no minutes or seconds can carry a position past 90 or 180.
    for (const UpDownCase& c : {UpDownCase{IDC_CHANNEL_DELAY_SPIN, IDC_CHANNEL_DELAY, 30},
                                {IDC_LATITUDE_DEGREES_SPIN, IDC_LATITUDE_DEGREES, 89},
                                {IDC_LATITUDE_MINUTES_SPIN, IDC_LATITUDE_MINUTES, 59},
                                {IDC_LATITUDE_SECONDS_SPIN, IDC_LATITUDE_SECONDS, 59},
                                {IDC_LONGITUDE_DEGREES_SPIN, IDC_LONGITUDE_DEGREES, 179},
                                {IDC_LONGITUDE_MINUTES_SPIN, IDC_LONGITUDE_MINUTES, 59},
                                {IDC_LONGITUDE_SECONDS_SPIN, IDC_LONGITUDE_SECONDS, 59}}) {
        const auto* upDown = ControlById<UpDownControl>(dialog, c.upDown);
        // The id is printed on failure because the line number alone would not tell which pass of
        // the loop failed.
        QVERIFY2(upDown != nullptr, qPrintable(QString::number(c.upDown)));
        // Controls are named by their id in decimal, so the buddy's object name converts back to
        // the id of its edit.
        QCOMPARE(upDown->Buddy()->objectName().toInt(), c.edit);
        QCOMPARE(upDown->Minimum(), 0);
        QCOMPARE(upDown->Maximum(), c.maximum);
    }

    // The expected list holds no up-down ids. List equality also fails on an extra or misplaced
    // id.
    QCOMPARE(TabOrderIds(dialog),
             (QList<int>{IDC_AIRPORT_NAME, IDC_CHANNEL_DELAY, IDC_LATITUDE_DEGREES,
                         IDC_LATITUDE_MINUTES, IDC_LATITUDE_SECONDS, IDC_NORTH, IDC_SOUTH,
                         IDC_LONGITUDE_DEGREES, IDC_LONGITUDE_MINUTES, IDC_LONGITUDE_SECONDS,
                         IDC_EAST, IDC_WEST, IDC_SPECIAL_IDS}));
}

void AirportDialogTest::specialIdsOnlyInInternalMode() {
    AirportForm form = SampleForm();
    form.specialIdsShown = false;
    // The value is on while its check box is not shown. OK has to carry it through: storing false
    // for the absent box would break the final comparison.
    form.specialIds = true;
    const AirportForm before = form;
    AirportPropertiesDialog dialog(form);
    // show() returns at once, unlike exec(), so the test can go on to press the buttons itself.
    dialog.show();
    QCOMPARE(ControlById(dialog, IDC_SPECIAL_IDS), nullptr);
    PressOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(form, before);
}

void AirportDialogTest::okStoresTheFields() {
    AirportForm form = SampleForm();
    AirportPropertiesDialog dialog(form);
    dialog.show();
    SetText(dialog, IDC_AIRPORT_NAME, QStringLiteral("Marco Polo €"));
    // The spaces around the number must be accepted and dropped, giving 30, the top of the range.
    SetText(dialog, IDC_CHANNEL_DELAY, QStringLiteral(" 30 "));
    SetText(dialog, IDC_LATITUDE_DEGREES, QStringLiteral("89"));
    SetText(dialog, IDC_LATITUDE_MINUTES, QStringLiteral("0"));
    SetText(dialog, IDC_LATITUDE_SECONDS, QStringLiteral("59"));
    // The sample is north and west, so clicking south here and east below flips both flags.
    // Minutes and seconds are 0 and 59 for latitude but 59 and 0 for longitude, so swapped fields
    // would show.
    ControlById<QRadioButton>(dialog, IDC_SOUTH)->click();
    SetText(dialog, IDC_LONGITUDE_DEGREES, QStringLiteral("179"));
    SetText(dialog, IDC_LONGITUDE_MINUTES, QStringLiteral("59"));
    SetText(dialog, IDC_LONGITUDE_SECONDS, QStringLiteral("0"));
    ControlById<QRadioButton>(dialog, IDC_EAST)->click();
    ControlById<QCheckBox>(dialog, IDC_SPECIAL_IDS)->click();
    PressOk(dialog);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    // Starting from the sample also checks that fields without an edit, such as the ICAO ID, come
    // back unchanged.
    AirportForm expected = SampleForm();
    expected.name = "Marco Polo €";
    expected.channelDelayMinutes = 30;
    expected.latitude = {89, 0, 59, true};
    expected.longitude = {179, 59, 0, false};
    expected.specialIds = true;
    QCOMPARE(form, expected);
}

// The rows use the channel delay, whose range is 0 to 30.
void AirportDialogTest::upDownStepsWithinItsRange_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("up") << "5" << int(Qt::Key_Up) << "6";
    QTest::newRow("down") << "5" << int(Qt::Key_Down) << "4";
    QTest::newRow("up at the maximum") << "30" << int(Qt::Key_Up) << "30";
    QTest::newRow("down at zero") << "0" << int(Qt::Key_Down) << "0";
    // The result is 30, not 29: a control that first brought 45 down to 30 and then stepped would
    // fail this row.
    QTest::newRow("above the range comes back") << "45" << int(Qt::Key_Down) << "30";
    QTest::newRow("empty counts as the minimum") << "" << int(Qt::Key_Up) << "1";
}

void AirportDialogTest::upDownStepsWithinItsRange() {
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, expected);
    AirportForm form = SampleForm();
    AirportPropertiesDialog dialog(form);
    auto* edit = ControlById<QLineEdit>(dialog, IDC_CHANNEL_DELAY);

    // The keys in the edit and the arrows of the up-down step alike.
    edit->setText(text);
    // The key travels as an int because the column was declared with that type, and is cast back
    // here.
    QTest::keyClick(edit, static_cast<Qt::Key>(key));
    QCOMPARE(edit->text(), expected);

    // The text is set again so that the arrow starts from the same value as the key. Without this,
    // the first row would go from 6 to 7 instead of from 5 to 6.
    edit->setText(text);
    const auto arrows = ControlById(dialog, IDC_CHANNEL_DELAY_SPIN)->findChildren<QToolButton*>();
    QCOMPARE(arrows.size(), 2);
    // The arrows are told apart by direction, so the test does not depend on the order in which
    // findChildren() returns them.
    const Qt::ArrowType arrow = key == Qt::Key_Up ? Qt::UpArrow : Qt::DownArrow;
    for (QToolButton* button : arrows) {
        if (button->arrowType() == arrow) {
            button->click();
        }
    }
    QCOMPARE(edit->text(), expected);
}

void AirportDialogTest::refusedValueKeepsTheDialogOpen_data() {
    QTest::addColumn<int>("controlId");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");  // empty: any reason

    const QString delay = QStringLiteral("Please enter an integer between 0 and 30.");
    const QString latitude = QStringLiteral("Please enter an integer between 0 and 89.");
    const QString longitude = QStringLiteral("Please enter an integer between 0 and 179.");
    const QString sixty = QStringLiteral("Please enter an integer between 0 and 59.");
    // 31 is the first value past the limit, as are 90, 60 and 180 in the rows below.
    QTest::newRow("delay above 30") << int(IDC_CHANNEL_DELAY) << "31" << delay;
    QTest::newRow("delay empty") << int(IDC_CHANNEL_DELAY) << "" << delay;
    QTest::newRow("delay negative") << int(IDC_CHANNEL_DELAY) << "-1" << delay;
    QTest::newRow("latitude 90") << int(IDC_LATITUDE_DEGREES) << "90" << latitude;
    QTest::newRow("latitude minutes 60") << int(IDC_LATITUDE_MINUTES) << "60" << sixty;
    QTest::newRow("latitude seconds no number") << int(IDC_LATITUDE_SECONDS) << "+" << sixty;
    QTest::newRow("longitude 180") << int(IDC_LONGITUDE_DEGREES) << "180" << longitude;
    QTest::newRow("longitude minutes 99") << int(IDC_LONGITUDE_MINUTES) << "99" << sixty;
    // Twenty nines do not fit in a 64-bit integer. Such a number must get the ordinary range
    // message rather than wrap round to some accepted value.
    QTest::newRow("longitude seconds huge")
        << int(IDC_LONGITUDE_SECONDS) << "99999999999999999999" << sixty;
    QTest::newRow("name outside the code page") << int(IDC_AIRPORT_NAME) << "Běijīng 北京"
                                                << "";
}

void AirportDialogTest::refusedValueKeepsTheDialogOpen() {
    QFETCH(int, controlId);
    QFETCH(QString, text);
    QFETCH(QString, message);
    RecordedWarnings warnings;
    AirportForm form = SampleForm();
    const AirportForm before = form;
    AirportPropertiesDialog dialog(form);
    dialog.show();
    // Fields after the refused one are changed too: none of them may land.
    SetText(dialog, IDC_LONGITUDE_DEGREES, QStringLiteral("1"));
    ControlById<QCheckBox>(dialog, IDC_SPECIAL_IDS)->click();
    // Set after the two changes above, so in the longitude degrees row the refused 180 replaces
    // the 1 and is what OK finds.
    SetText(dialog, controlId, text);
    PressOk(dialog);

    // Visibility is what proves that the dialog stayed open: result() also reads Rejected, which
    // is 0, before a dialog has been closed at all.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(form, before);
    // One press of OK gives one warning, so checking stops at the first refused field.
    QCOMPARE(warnings.texts.size(), 1);
    // A row without an expected message asks only that the warning has some text.
    if (!message.isEmpty()) {
        QCOMPARE(warnings.texts.front(), message);
    }
    QVERIFY(!warnings.texts.front().isEmpty());
    auto* field = ControlById<QLineEdit>(dialog, controlId);
    // The dialog's own focusWidget() is compared because it does not need the window to be active.
    QCOMPARE(dialog.focusWidget(), field);
    // The whole text is selected, so typing replaces the refused value at once.
    QCOMPARE(field->selectedText(), field->text());
    QCOMPARE(field->text(), text);

    // Mended, OK closes.
    SetText(dialog, controlId,
            controlId == IDC_AIRPORT_NAME ? QStringLiteral("Beijing") : QStringLiteral("7"));
    // The replacement 7 lies within every range used by the rows: 0 to 30, 59, 89 and 179.
    PressOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Still the one warning from the first press: the second OK adds none.
    QCOMPARE(warnings.texts.size(), 1);
    // The form differs in every row, since the longitude degrees went from 12 to 1, or to 7 in the
    // row that tests that field.
    QVERIFY(form != before);
}

void AirportDialogTest::cancelLeavesTheForm() {
    AirportForm form = SampleForm();
    const AirportForm before = form;
    AirportPropertiesDialog dialog(form);
    dialog.show();
    // Each value differs from the sample, so any of them reaching the form would show in the last
    // comparison.
    SetText(dialog, IDC_AIRPORT_NAME, QStringLiteral("Other"));
    SetText(dialog, IDC_CHANNEL_DELAY, QStringLiteral("12"));
    ControlById<QRadioButton>(dialog, IDC_SOUTH)->click();
    PressCancel(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // As Rejected is also the initial result, the hidden window is what shows that Cancel closed
    // the dialog.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(form, before);
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_MAIN(AirportDialogTest)
#include "airport_dialog_test.moc"
