// The Target FS Version, Track Segment and About dialogs, and the entry
// points that run the dialogs modally, on the offscreen platform.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "common/version.h"
#include "tracksmith/dialogs/ui/about_dialog.h"
#include "tracksmith/dialogs/ui/editor_dialogs.h"
#include "tracksmith/dialogs/ui/target_fs_dialog.h"
#include "tracksmith/dialogs/ui/tests/dialog_test_support.h"
#include "tracksmith/dialogs/ui/track_segment_dialog.h"

using namespace aerolane::tracksmith;
using namespace aerolane::tracksmith::testing;

namespace {

// Tests the small dialogs in two ways. Most tests build a dialog directly, work its controls by id
// and read the form or the choice after OK. The others call the Run functions and ShowAboutDialog,
// which block until the dialog closes, so AnswerNextDialog must be called first to queue the edits
// and the closing click. The two id lists name the controls that the speed box and the height box
// of the track segment dialog switch on and off.
const QList<int> kSpeedControls = {IDC_SEGMENT_CONSTANT_SPEED, IDC_SEGMENT_TARGET_SPEED,
                                   IDC_SEGMENT_SPEED};
const QList<int> kHeightControls = {IDC_SEGMENT_CONSTANT_HEIGHT, IDC_SEGMENT_TARGET_HEIGHT,
                                    IDC_SEGMENT_HEIGHT};

// With enabled set to false it asks whether the controls are all disabled, which is stricter than
// the negation of the call with true. Each id must exist in the dialog.
bool AllEnabled(const QWidget& dialog, const QList<int>& ids, bool enabled) {
    return std::all_of(ids.begin(), ids.end(),
                       [&](int id) { return ControlById(dialog, id)->isEnabled() == enabled; });
}

// QAbstractButton covers both check boxes and radio buttons.
bool Checked(const QWidget& dialog, int id) {
    return ControlById<QAbstractButton>(dialog, id)->isChecked();
}

// Answers the next modal dialog with OK or Cancel after `change` ran on it.
void AnswerNextDialog(QDialogButtonBox::StandardButton answer,
                      std::function<void(QDialog&)> change = {}) {
    // The timer cannot fire before an event loop runs, which here is the loop of the modal dialog
    // opened next. The answer and the change are captured by value because the lambda runs after
    // this function has returned.
    QTimer::singleShot(0, [answer, change = std::move(change)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        // An empty function means the dialog is answered as it stands.
        if (change) {
            change(*dialog);
        }
        DialogButton(*dialog, answer)->click();
    });
}

}  // namespace

// Has no fields, so the tests pass nothing on to each other.
class OtherDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void targetFsOffersInstalledSimulators_data();
    void targetFsOffersInstalledSimulators();
    void runTargetFsGivesTheTargetOnlyOnOk();
    void trackSegmentBoxesSwitchTheirControls();
    void trackSegmentShowsAndStores();
    void trackSegmentRefusesNoNumber();
    void runFormDialogsWriteOnlyOnOk();
    void aboutShowsIconNameAndVersion();
};

// installed is a set of bits: 1 for FS98, 2 for FS2000, so 3 means both. Target 1 selects FS98,
// and the other targets in the rows, 0 and 3 included, select FS2000.
void OtherDialogsTest::targetFsOffersInstalledSimulators_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<unsigned>("installed");
    QTest::addColumn<bool>("fs98Enabled");
    QTest::addColumn<bool>("fs2000Enabled");
    QTest::addColumn<bool>("fs98Checked");
    QTest::newRow("both, FS98") << 1 << 3U << true << true << true;
    QTest::newRow("both, FS2000") << 2 << 3U << true << true << false;
    QTest::newRow("FS2000 missing") << 1 << 1U << true << false << true;
    QTest::newRow("FS98 missing") << 2 << 2U << false << true << false;
    QTest::newRow("odd stored target shows FS2000") << 3 << 3U << true << true << false;
    QTest::newRow("target 0 shows FS2000") << 0 << 3U << true << true << false;
}

void OtherDialogsTest::targetFsOffersInstalledSimulators() {
    QFETCH(int, target);
    QFETCH(unsigned, installed);
    QFETCH(bool, fs98Enabled);
    QFETCH(bool, fs2000Enabled);
    QFETCH(bool, fs98Checked);
    TargetFsDialog dialog(target, installed);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Aerolane Editor - Target FS Version"));
    QVERIFY(LabelTexts(dialog).contains(QStringLiteral("TARGET FS VERSION")));
    auto* fs98 = ControlById<QRadioButton>(dialog, IDC_TARGET_FS98);
    auto* fs2000 = ControlById<QRadioButton>(dialog, IDC_TARGET_FS2000);
    QCOMPARE(fs98->text(), QStringLiteral("Flight Simulator &98"));
    QCOMPARE(fs2000->text(), QStringLiteral("Flight Simulator &2000"));
    QCOMPARE(fs98->isEnabled(), fs98Enabled);
    QCOMPARE(fs2000->isEnabled(), fs2000Enabled);
    QCOMPARE(fs98->isChecked(), fs98Checked);
    QCOMPARE(fs2000->isChecked(), !fs98Checked);

    PressOk(dialog);
    // OK gives the target of the checked radio, not the number passed in: a stored 3 or 0 comes
    // back as 2.
    QCOMPARE(dialog.ChosenTarget(), fs98Checked ? 1 : 2);
}

// The first call starts at 1 and switches to FS2000, so OK gives 2. The second starts at 2 and
// switches to FS98, but Cancel gives an empty optional and not the old target.
void OtherDialogsTest::runTargetFsGivesTheTargetOnlyOnOk() {
    AnswerNextDialog(QDialogButtonBox::Ok, [](QDialog& dialog) {
        ControlById<QRadioButton>(dialog, IDC_TARGET_FS2000)->click();
    });
    QCOMPARE(RunTargetFsDialog(nullptr, 1, 3), std::optional<int>(2));

    AnswerNextDialog(QDialogButtonBox::Cancel, [](QDialog& dialog) {
        ControlById<QRadioButton>(dialog, IDC_TARGET_FS98)->click();
    });
    QCOMPARE(RunTargetFsDialog(nullptr, 2, 3), std::nullopt);
}

void OtherDialogsTest::trackSegmentBoxesSwitchTheirControls() {
    // A default form has both boxes clear and no mode chosen.
    SegmentForm form;
    TrackSegmentDialog dialog(form);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Aerolane Editor - Track Segment"));
    QVERIFY(LabelTexts(dialog).contains(QStringLiteral("TRACK SEGMENT")));
    QVERIFY(AllEnabled(dialog, kSpeedControls, false));
    QVERIFY(AllEnabled(dialog, kHeightControls, false));
    // Modes of -1: no radio checked.
    for (const int id : {IDC_SEGMENT_CONSTANT_SPEED, IDC_SEGMENT_TARGET_SPEED,
                         IDC_SEGMENT_CONSTANT_HEIGHT, IDC_SEGMENT_TARGET_HEIGHT}) {
        QVERIFY(!Checked(dialog, id));
    }

    // The speed and the height box are clicked in turn, to show that each switches its own three
    // controls and leaves the other three as they were.
    ControlById<QCheckBox>(dialog, IDC_SEGMENT_CHANGE_SPEED)->click();
    QVERIFY(AllEnabled(dialog, kSpeedControls, true));
    QVERIFY(AllEnabled(dialog, kHeightControls, false));
    ControlById<QCheckBox>(dialog, IDC_SEGMENT_CHANGE_HEIGHT)->click();
    QVERIFY(AllEnabled(dialog, kHeightControls, true));
    ControlById<QCheckBox>(dialog, IDC_SEGMENT_CHANGE_SPEED)->click();
    QVERIFY(AllEnabled(dialog, kSpeedControls, false));
    QVERIFY(AllEnabled(dialog, kHeightControls, true));

    // The speed controls are disabled at this point and are listed all the same, since TabOrderIds
    // looks at the focus policy and not at the enabled state.
    QCOMPARE(
        TabOrderIds(dialog),
        (QList<int>{IDC_SEGMENT_CHANGE_SPEED, IDC_SEGMENT_CONSTANT_SPEED, IDC_SEGMENT_TARGET_SPEED,
                    IDC_SEGMENT_SPEED, IDC_SEGMENT_CHANGE_HEIGHT, IDC_SEGMENT_CONSTANT_HEIGHT,
                    IDC_SEGMENT_TARGET_HEIGHT, IDC_SEGMENT_HEIGHT}));
    const QMap<QString, int> buddies{{QStringLiteral("&Speed:"), IDC_SEGMENT_SPEED},
                                     {QStringLiteral("&Height:"), IDC_SEGMENT_HEIGHT}};
    QCOMPARE(BuddyIds(dialog), buddies);
}

void OtherDialogsTest::trackSegmentShowsAndStores() {
    // As the map fills it: both modes constant, both boxes clear.
    SegmentForm form{false, kSegmentConstant, 143, false, kSegmentConstant, 1250};
    TrackSegmentDialog dialog(form);
    dialog.show();
    // The stored modes and numbers are shown even while the boxes are clear and the controls
    // disabled.
    QVERIFY(Checked(dialog, IDC_SEGMENT_CONSTANT_SPEED));
    QVERIFY(Checked(dialog, IDC_SEGMENT_CONSTANT_HEIGHT));
    QCOMPARE(ControlById<QLineEdit>(dialog, IDC_SEGMENT_SPEED)->text(), QStringLiteral("143"));
    QCOMPARE(ControlById<QLineEdit>(dialog, IDC_SEGMENT_HEIGHT)->text(), QStringLiteral("1250"));
    QVERIFY(AllEnabled(dialog, kSpeedControls, false));

    // The box has to come first: click() does nothing on a disabled button, so the radio below
    // could not be chosen otherwise.
    ControlById<QCheckBox>(dialog, IDC_SEGMENT_CHANGE_SPEED)->click();
    ControlById<QRadioButton>(dialog, IDC_SEGMENT_TARGET_SPEED)->click();
    // Negative and fractional speeds are accepted.
    ControlById<QLineEdit>(dialog, IDC_SEGMENT_SPEED)->setText(QStringLiteral("-12.25"));
    PressOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Only the speed half changes; the height half comes back with its box clear and 1250 kept.
    QCOMPARE(form, (SegmentForm{true, kSegmentTarget, -12.25, false, kSegmentConstant, 1250}));
}

// A lone dot is no number, so OK must warn, keep the dialog open and return the focus to the
// field.
void OtherDialogsTest::trackSegmentRefusesNoNumber() {
    RecordedWarnings warnings;
    SegmentForm form;
    const SegmentForm before = form;
    TrackSegmentDialog dialog(form);
    dialog.show();
    // Enables the height field, as a disabled one could not take the focus that is checked at the
    // end.
    ControlById<QCheckBox>(dialog, IDC_SEGMENT_CHANGE_HEIGHT)->click();
    auto* height = ControlById<QLineEdit>(dialog, IDC_SEGMENT_HEIGHT);
    height->setText(QStringLiteral("."));
    PressOk(dialog);
    QVERIFY(dialog.isVisible());
    // The tick in the height box must not reach the form either.
    QCOMPARE(form, before);
    QCOMPARE(warnings.texts, QStringList{QStringLiteral("Please enter a number.")});
    QCOMPARE(dialog.focusWidget(), height);
}

// Runs each form dialog through its entry point. The airport is tried with Cancel first and then
// with OK, making the same edit, so only the button explains the different outcome.
void OtherDialogsTest::runFormDialogsWriteOnlyOnOk() {
    AirportForm airport;
    airport.name = "Old";
    AnswerNextDialog(QDialogButtonBox::Cancel, [](QDialog& dialog) {
        ControlById<QLineEdit>(dialog, IDC_AIRPORT_NAME)->setText(QStringLiteral("New"));
    });
    QVERIFY(!RunAirportPropertiesDialog(nullptr, airport));
    QCOMPARE(airport.name, std::string("Old"));
    AnswerNextDialog(QDialogButtonBox::Ok, [](QDialog& dialog) {
        ControlById<QLineEdit>(dialog, IDC_AIRPORT_NAME)->setText(QStringLiteral("New"));
    });
    QVERIFY(RunAirportPropertiesDialog(nullptr, airport));
    QCOMPARE(airport.name, std::string("New"));

    ObjectForm object;
    // One class is set from the start, because the normal form stays open on OK when no class is
    // ticked.
    object.classMask = 1;
    object.airlines = {{" none", 0}};
    object.airlineIndex = 0;
    AnswerNextDialog(QDialogButtonBox::Ok, [](QDialog& dialog) {
        ControlById<QCheckBox>(dialog, IDC_CLASS_GROUND)->click();
    });
    QVERIFY(RunObjectPropertiesDialog(nullptr, object));
    // The 1 from the start is kept and Ground adds bit 14, 0x4000.
    QCOMPARE(object.classMask, aerolane::ClassMask(0x4001));

    SegmentForm segment;
    AnswerNextDialog(QDialogButtonBox::Ok, [](QDialog& dialog) {
        ControlById<QCheckBox>(dialog, IDC_SEGMENT_CHANGE_SPEED)->click();
    });
    QVERIFY(RunTrackSegmentDialog(nullptr, segment));
    QVERIFY(segment.changeSpeed);

    AnswerNextDialog(QDialogButtonBox::Ok);
    // Gives no result to check; the queued OK has to close the dialog for this call to return.
    ShowAboutDialog(nullptr);
}

void OtherDialogsTest::aboutShowsIconNameAndVersion() {
    AboutDialog dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Aerolane Editor"));
    const QStringList texts = LabelTexts(dialog);
    QVERIFY(texts.contains(QStringLiteral("Aerolane EDITOR")));
    QVERIFY(texts.contains(
        QStringLiteral("Version ") +
        QString::fromLatin1(aerolane::kProjectVersion.data(),
                            static_cast<qsizetype>(aerolane::kProjectVersion.size()))));
    QVERIFY(DialogButton(dialog, QDialogButtonBox::Ok) != nullptr);
    // The button box exists, as the line before shows, so null here means that it has no Cancel
    // button.
    QCOMPARE(DialogButton(dialog, QDialogButtonBox::Cancel), nullptr);

    // The icon is drawn: some pixel of it is not transparent.
    auto* icon = dialog.findChild<QWidget*>(QStringLiteral("programIcon"));
    QVERIFY(icon != nullptr);
    const QImage image = icon->grab().toImage();
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y) {
        for (int x = 0; x < image.width() && !drawn; ++x) {
            // The second condition compares with the corner pixel, so an icon area filled with one
            // plain colour does not count as drawn. Both loops stop at the first pixel that
            // passes.
            drawn = qAlpha(image.pixel(x, y)) != 0 && image.pixel(x, y) != image.pixel(0, 0);
        }
    }
    QVERIFY(drawn);
}

// Supplies main and the application object that the widgets need.
QTEST_MAIN(OtherDialogsTest)
#include "other_dialogs_test.moc"
