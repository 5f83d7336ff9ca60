// The Track Properties and Static Obj. Properties dialogs, normal and special
// aircraft ID form, on the offscreen platform.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "tracksmith/dialogs/ui/object_properties_dialog.h"
#include "tracksmith/dialogs/ui/tests/dialog_test_support.h"

using namespace aerolane;
using namespace aerolane::tracksmith;
using namespace aerolane::tracksmith::testing;

// Checks that the object dialog shows an ObjectForm, writes it back on OK, and leaves it alone on
// Cancel or when an entry is refused. The tests share one pattern: SampleForm makes a form, the
// dialog is built on a reference to it, controls found by id are changed, a button is pressed, and
// SameForm compares the result with a copy taken earlier. Many run once per row of kind and
// special flag, since these two choose which controls exist. The macro lets ObjectFormKind be the
// type of a test data column; it has to stand outside the namespaces.
Q_DECLARE_METATYPE(aerolane::tracksmith::ObjectFormKind)

namespace {

// Fills only the fields that belong to the asked kind and form; the others keep the defaults of
// ObjectForm. The values are relied on elsewhere: radio position 5 is Cargo, airline index 2 is
// Lufthansa, and density 1 is Normal. Changing one means changing the expectations in showsTheForm
// and okStoresTheFields too.
ObjectForm SampleForm(ObjectFormKind kind, bool special) {
    ObjectForm form;
    form.kind = kind;
    form.specialForm = special;
    form.caption =
        kind == ObjectFormKind::kTrack ? "TRACK: 36L - Approach / 3" : "STATIC OBJECT: 2";
    if (kind == ObjectFormKind::kTrack) {
        form.durationMinutes = 12;
        form.durationSeconds = 7;
    }
    if (special) {
        form.classRadioIndex = 5;
        form.objectId = 4100;
    } else {
        form.classMask = ClassBit(AircraftClass::kExecutive) | ClassBit(AircraftClass::kCargo) |
                         ClassBit(AircraftClass::kGround);
        form.airlines = {{" none", 0}, {"Alitalia", 258}, {"Lufthansa", 257}, {"Swissair", 513}};
        form.airlineIndex = 2;
    }
    form.cogMetres = -32768.0F;
    form.pitchDegrees = 12.5F;
    form.density = kind == ObjectFormKind::kStatic ? 1 : 0;
    return form;
}

// Compares field by field, so a field added to ObjectForm must be added here, or the tests will
// not notice when the dialog changes it. The floats are compared exactly, which works because the
// values used, such as 2.75 and 12.5, have exact binary forms.
bool SameForm(const ObjectForm& a, const ObjectForm& b) {
    return a.kind == b.kind && a.specialForm == b.specialForm && a.caption == b.caption &&
           a.durationMinutes == b.durationMinutes && a.durationSeconds == b.durationSeconds &&
           a.classMask == b.classMask && a.airlines == b.airlines &&
           a.airlineIndex == b.airlineIndex && a.classRadioIndex == b.classRadioIndex &&
           a.objectId == b.objectId && a.cogMetres == b.cogMetres &&
           a.pitchDegrees == b.pitchDegrees && a.density == b.density;
}

// Class check boxes, by class number, as the dialog's ids go.
const QList<int> kBoxClasses = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14};

// The special form's radios in tab order, as the user reads them.
const QStringList kRadioLabels = {"Executive",
                                  "Commuter",
                                  "Small Liner",
                                  "Medium Liner",
                                  "Large Liner",
                                  "Cargo",
                                  "Tourism",
                                  "Military",
                                  "Helicopter",
                                  "Historical",
                                  "Glider, balloon, ultralight",
                                  "Ground",
                                  "User defined"};

// Their ids: each radio keeps the id of its class's check box.
const QList<int> kRadioIds = {1020, 1029, 1021, 1022, 1023, 1030, 1024,
                              1025, 1026, 1027, 1028, 1032, 1031};

// The check boxes follow their ids, but the radios do not: Commuter is second among the radios and
// has id 1029, while as a check box it comes tenth.
QList<int> ClassIdsInTabOrder(bool special) {
    if (special) {
        return kRadioIds;
    }
    QList<int> ids;
    for (int id = IDC_CLASS_FIRST; id <= IDC_CLASS_GROUND; ++id) {
        ids.append(id);
    }
    return ids;
}

// The dialog must have a line edit with this id, as the pointer found is used unchecked.
void SetText(const QWidget& dialog, int id, const QString& text) {
    ControlById<QLineEdit>(dialog, id)->setText(text);
}

// Only for the normal form: the special one has radio buttons under these ids, so the lookup as
// QCheckBox would give null. It sets the state instead of clicking, since a click would tick the
// boxes that are already clear.
void UncheckAllClasses(const QWidget& dialog) {
    for (int id = IDC_CLASS_FIRST; id <= IDC_CLASS_GROUND; ++id) {
        ControlById<QCheckBox>(dialog, id)->setChecked(false);
    }
}

}  // namespace

// Qt Test calls the private slots in the order they are declared, and a slot ending in _data
// first, to supply the rows for the slot of the same name. The class has no fields: each test
// makes its own form and dialog, so one can be run without the others.
class ObjectDialogTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheForm_data();
    void showsTheForm();
    void okStoresTheFields_data();
    void okStoresTheFields();
    void airlineUnmatchedStaysUnselected();
    void noClassKeepsTheDialogOpen_data();
    void noClassKeepsTheDialogOpen();
    void classBitsWithoutBoxStay();
    void specialFormWithoutRadioKeepsTheCode();
    void refusedNumberKeepsTheDialogOpen_data();
    void refusedNumberKeepsTheDialogOpen();
    void cancelLeavesTheForm_data();
    void cancelLeavesTheForm();
    void specialRadiosInTheirOrder();

private:
    // Not a slot, so Qt Test does not take it for a test.
    static void AddFormRows();
};

// The column names and types must match the QFETCH lines of the tests that use these rows.
void ObjectDialogTest::AddFormRows() {
    QTest::addColumn<ObjectFormKind>("kind");
    QTest::addColumn<bool>("special");
    QTest::newRow("track") << ObjectFormKind::kTrack << false;
    QTest::newRow("track special") << ObjectFormKind::kTrack << true;
    QTest::newRow("static") << ObjectFormKind::kStatic << false;
    QTest::newRow("static special") << ObjectFormKind::kStatic << true;
}

void ObjectDialogTest::showsTheForm_data() {
    AddFormRows();
}

// Gathers the expected tab order and label buddies while it goes through the parts of the dialog,
// and compares both as a whole at the end. That way an extra control in the tab order or an extra
// buddy fails as well as a missing one.
void ObjectDialogTest::showsTheForm() {
    QFETCH(ObjectFormKind, kind);
    QFETCH(bool, special);
    ObjectForm form = SampleForm(kind, special);
    ObjectPropertiesDialog dialog(form);
    const bool track = kind == ObjectFormKind::kTrack;

    QCOMPARE(dialog.windowTitle(),
             track ? QStringLiteral("Aerolane Editor - Track Properties")
                   : QStringLiteral("Aerolane Editor - Static Obj. Properties"));
    QCOMPARE(ControlById<QLabel>(dialog, IDC_OBJECT_CAPTION)->text(),
             QString::fromStdString(form.caption));
    QCOMPARE(ControlById<QLineEdit>(dialog, IDC_COG_HEIGHT)->text(), QStringLiteral("-32768"));
    QCOMPARE(ControlById<QLineEdit>(dialog, IDC_PITCH)->text(), QStringLiteral("12.5"));

    // Filled in the order the user tabs: duration or density, the classes, object ID or airline,
    // then height and pitch.
    QList<int> tabOrder;
    QMap<QString, int> buddies{
        {QStringLiteral("Centre of &Grav. Height:\n(-32768 = ignore)"), IDC_COG_HEIGHT},
        {QStringLiteral("&Pitch (-180 = ignore):"), IDC_PITCH}};
    if (track) {
        const auto* minutes = ControlById<QLineEdit>(dialog, IDC_DURATION_MINUTES);
        const auto* seconds = ControlById<QLineEdit>(dialog, IDC_DURATION_SECONDS);
        QCOMPARE(minutes->text(), QStringLiteral("12"));
        QCOMPARE(seconds->text(), QStringLiteral("7"));
        // Read-only fields still take the focus, which is why both stand in the tab order below.
        QVERIFY(minutes->isReadOnly() && seconds->isReadOnly());
        QVERIFY(LabelTexts(dialog).contains(QStringLiteral("Duration:")));
        // Controls of the other kind are not created at all, not just hidden.
        QCOMPARE(ControlById(dialog, IDC_DENSITY), nullptr);
        tabOrder << IDC_DURATION_MINUTES << IDC_DURATION_SECONDS;
    } else {
        const auto* density = ControlById<QComboBox>(dialog, IDC_DENSITY);
        QCOMPARE(density->count(), 3);
        QCOMPARE(density->itemText(0), QStringLiteral("Sparse"));
        QCOMPARE(density->itemText(1), QStringLiteral("Normal"));
        QCOMPARE(density->itemText(2), QStringLiteral("Dense"));
        QCOMPARE(density->currentIndex(), 1);
        QCOMPARE(ControlById(dialog, IDC_DURATION_MINUTES), nullptr);
        buddies.insert(QStringLiteral("&Density"), IDC_DENSITY);
        tabOrder << IDC_DENSITY;
    }
    tabOrder << ClassIdsInTabOrder(special);

    if (special) {
        QCOMPARE(ControlById(dialog, IDC_AIRLINE), nullptr);
        QCOMPARE(ControlById<QLineEdit>(dialog, IDC_OBJECT_ID)->text(), QStringLiteral("4100"));
        // The loop index is the position the user sees, and classRadioIndex counts the same way;
        // the sample's 5 must check Cargo and no other radio.
        for (int i = 0; i < kRadioLabels.size(); ++i) {
            const auto* radio = ControlById<QRadioButton>(dialog, kRadioIds[i]);
            QVERIFY(radio != nullptr);
            QCOMPARE(radio->isChecked(), i == 5);
        }
        buddies.insert(QStringLiteral("Object &ID"), IDC_OBJECT_ID);
        tabOrder << IDC_OBJECT_ID;
    } else {
        QCOMPARE(ControlById(dialog, IDC_OBJECT_ID), nullptr);
        const auto* airline = ControlById<QComboBox>(dialog, IDC_AIRLINE);
        QCOMPARE(airline->count(), 4);
        QCOMPARE(airline->itemText(0), QStringLiteral(" none"));
        QCOMPARE(airline->itemText(3), QStringLiteral("Swissair"));
        QCOMPARE(airline->currentText(), QStringLiteral("Lufthansa"));
        // Box ids run on without a gap, but class numbers do not: the first twelve boxes are
        // classes 0 to 11, and the one at i = 12 is class 14.
        for (int i = 0; i < kBoxClasses.size(); ++i) {
            const auto* box = ControlById<QCheckBox>(dialog, IDC_CLASS_FIRST + i);
            QVERIFY(box != nullptr);
            QCOMPARE(box->text().toStdString(), AircraftClassName(kBoxClasses[i]));
            QCOMPARE(box->isChecked(), HasClass(form.classMask, kBoxClasses[i]));
        }
        buddies.insert(QStringLiteral("&Airline"), IDC_AIRLINE);
        tabOrder << IDC_AIRLINE;
    }
    QCOMPARE(BuddyIds(dialog), buddies);
    tabOrder << IDC_COG_HEIGHT << IDC_PITCH;
    QCOMPARE(TabOrderIds(dialog), tabOrder);
}

void ObjectDialogTest::okStoresTheFields_data() {
    AddFormRows();
}

// Makes the same edits in the controls and in a copy of the form, then expects both to be equal
// after OK. This also catches a field that OK changes although nobody touched it.
void ObjectDialogTest::okStoresTheFields() {
    QFETCH(ObjectFormKind, kind);
    QFETCH(bool, special);
    ObjectForm form = SampleForm(kind, special);
    ObjectPropertiesDialog dialog(form);
    dialog.show();
    ObjectForm expected = form;

    if (special) {
        // Position 12 is User defined, the last radio.
        ControlById<QRadioButton>(dialog, ClassControlId(11))->click();
        // The highest ID that is accepted; 8192 is refused in refusedNumberKeepsTheDialogOpen.
        SetText(dialog, IDC_OBJECT_ID, QStringLiteral("8191"));
        expected.classRadioIndex = 12;
        expected.objectId = 8191;
    } else {
        ControlById<QCheckBox>(dialog, ClassControlId(0))->click();   // off
        ControlById<QCheckBox>(dialog, ClassControlId(9))->click();   // Commuter on
        ControlById<QCheckBox>(dialog, ClassControlId(11))->click();  // User defined on
        ControlById<QComboBox>(dialog, IDC_AIRLINE)->setCurrentIndex(0);
        // The sample has classes 0, 10 and 14. The clicks clear 0 and add 9 and 11, which leaves
        // 9, 10, 11 and 14.
        expected.classMask = ClassBit(9) | ClassBit(10) | ClassBit(11) | ClassBit(14);
        expected.airlineIndex = 0;
    }
    if (kind == ObjectFormKind::kStatic) {
        ControlById<QComboBox>(dialog, IDC_DENSITY)->setCurrentIndex(2);
        expected.density = 2;
    }
    // The spaces around the number are there to show that they are accepted.
    SetText(dialog, IDC_COG_HEIGHT, QStringLiteral(" 2.75 "));
    // The lower limit itself is valid, and it is the value the label gives for ignoring the pitch.
    SetText(dialog, IDC_PITCH, QStringLiteral("-180"));
    expected.cogMetres = 2.75F;
    expected.pitchDegrees = -180.0F;
    PressOk(dialog);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(SameForm(form, expected));
}

// An empty airlineIndex shows as index -1 in the combo box, and OK must turn that back into an
// empty optional, not store -1 or fall back to the first airline.
void ObjectDialogTest::airlineUnmatchedStaysUnselected() {
    ObjectForm form = SampleForm(ObjectFormKind::kTrack, false);
    form.airlineIndex.reset();
    const ObjectForm before = form;
    ObjectPropertiesDialog dialog(form);
    dialog.show();
    QCOMPARE(ControlById<QComboBox>(dialog, IDC_AIRLINE)->currentIndex(), -1);
    PressOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(SameForm(form, before));
}

void ObjectDialogTest::noClassKeepsTheDialogOpen_data() {
    QTest::addColumn<ObjectFormKind>("kind");
    QTest::newRow("track") << ObjectFormKind::kTrack;
    QTest::newRow("static") << ObjectFormKind::kStatic;
}

// Two steps on one dialog: with no class ticked OK does nothing and gives no warning, and once a
// class is ticked the same press gets as far as the bad pitch.
void ObjectDialogTest::noClassKeepsTheDialogOpen() {
    QFETCH(ObjectFormKind, kind);
    // Stands in for the warning box, so the test can read the messages and no box waits for an
    // answer. It puts the former handler back when it goes out of scope.
    RecordedWarnings warnings;
    ObjectForm form = SampleForm(kind, false);
    const ObjectForm before = form;
    ObjectPropertiesDialog dialog(form);
    dialog.show();
    UncheckAllClasses(dialog);
    // The classes are judged first: a bad number behind them is not reported.
    SetText(dialog, IDC_PITCH, QStringLiteral("999"));
    PressOk(dialog);
    QVERIFY(dialog.isVisible());
    QVERIFY(SameForm(form, before));
    QCOMPARE(warnings.texts, QStringList());

    // With a class, the number is next.
    ControlById<QCheckBox>(dialog, ClassControlId(2))->click();
    // The 999 from above is still in the pitch field.
    PressOk(dialog);
    QVERIFY(dialog.isVisible());
    // The whole list is compared, so a second warning would fail too.
    QCOMPARE(warnings.texts, QStringList{"Please enter a number between -180 and 179."});
    QVERIFY(SameForm(form, before));
}

// Classes 12 and 13 have no check box, so the dialog must carry their bits over from the form it
// was given. Starting with 0, 12 and 13, clicking 0 off and 14 on must give 12, 13 and 14. A mask
// built from the boxes alone would lose two of them.
void ObjectDialogTest::classBitsWithoutBoxStay() {
    ObjectForm form = SampleForm(ObjectFormKind::kStatic, false);
    form.classMask = static_cast<ClassMask>(ClassBit(12) | ClassBit(13) | ClassBit(0));
    ObjectPropertiesDialog dialog(form);
    dialog.show();
    ControlById<QCheckBox>(dialog, ClassControlId(0))->click();
    ControlById<QCheckBox>(dialog, ClassControlId(14))->click();
    PressOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(form.classMask, ClassMask(ClassBit(12) | ClassBit(13) | ClassBit(14)));
}

// Here a missing class does not block OK, unlike in the normal form. The empty classRadioIndex
// stays empty while the new ID is stored, and no warning appears.
void ObjectDialogTest::specialFormWithoutRadioKeepsTheCode() {
    RecordedWarnings warnings;
    ObjectForm form = SampleForm(ObjectFormKind::kTrack, true);
    form.classRadioIndex.reset();
    ObjectPropertiesDialog dialog(form);
    dialog.show();
    SetText(dialog, IDC_OBJECT_ID, QStringLiteral("5000"));
    PressOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(form.classRadioIndex, std::nullopt);
    QCOMPARE(form.objectId, 5000);
    QCOMPARE(warnings.texts, QStringList());
}

// Most rows lie just outside a limit, such as 4095 and 8192 for an ID of 4096 to 8191. 4096.5 is
// within the limits but not an integer, 1e is an unfinished exponent, and empty text counts as no
// number. The ids are cast to int because a value must have exactly the type of its column.
void ObjectDialogTest::refusedNumberKeepsTheDialogOpen_data() {
    QTest::addColumn<bool>("special");
    QTest::addColumn<int>("controlId");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString id = QStringLiteral("Please enter an integer between 4096 and 8191.");
    const QString cog = QStringLiteral("Please enter a number between -32768 and 32767.");
    const QString pitch = QStringLiteral("Please enter a number between -180 and 179.");
    QTest::newRow("id below") << true << int(IDC_OBJECT_ID) << "4095" << id;
    QTest::newRow("id above") << true << int(IDC_OBJECT_ID) << "8192" << id;
    QTest::newRow("id real") << true << int(IDC_OBJECT_ID) << "4096.5" << id;
    QTest::newRow("cog above") << false << int(IDC_COG_HEIGHT) << "32767.5" << cog;
    QTest::newRow("cog no number") << false << int(IDC_COG_HEIGHT) << "1e" << cog;
    QTest::newRow("cog empty") << true << int(IDC_COG_HEIGHT) << "" << cog;
    QTest::newRow("pitch 180") << false << int(IDC_PITCH) << "180" << pitch;
    QTest::newRow("pitch below") << true << int(IDC_PITCH) << "-180.5" << pitch;
}

// A refused number must leave the dialog open and the form untouched, give one message, and bring
// the user back to the field.
void ObjectDialogTest::refusedNumberKeepsTheDialogOpen() {
    QFETCH(bool, special);
    QFETCH(int, controlId);
    QFETCH(QString, text);
    QFETCH(QString, message);
    RecordedWarnings warnings;
    ObjectForm form = SampleForm(ObjectFormKind::kStatic, special);
    const ObjectForm before = form;
    ObjectPropertiesDialog dialog(form);
    dialog.show();
    // A valid edit next to the bad one: the form must not take the new density when the number is
    // refused.
    ControlById<QComboBox>(dialog, IDC_DENSITY)->setCurrentIndex(0);
    SetText(dialog, controlId, text);
    PressOk(dialog);

    QVERIFY(dialog.isVisible());
    QVERIFY(SameForm(form, before));
    QCOMPARE(warnings.texts, QStringList{message});
    auto* field = ControlById<QLineEdit>(dialog, controlId);
    // Asks the dialog for its own focus widget, which does not depend on the window being the
    // active one.
    QCOMPARE(dialog.focusWidget(), field);
    // The whole text is selected, so typing replaces it. In the row with empty text both sides are
    // empty.
    QCOMPARE(field->selectedText(), field->text());
}

void ObjectDialogTest::cancelLeavesTheForm_data() {
    AddFormRows();
}

void ObjectDialogTest::cancelLeavesTheForm() {
    QFETCH(ObjectFormKind, kind);
    QFETCH(bool, special);
    ObjectForm form = SampleForm(kind, special);
    const ObjectForm before = form;
    ObjectPropertiesDialog dialog(form);
    dialog.show();
    // Looked up as QAbstractButton because the control is a check box in the normal form and a
    // radio in the special one. Class 3 is not chosen in either sample, so the click is a real
    // change that Cancel must drop.
    ControlById<QAbstractButton>(dialog, ClassControlId(3))->click();
    SetText(dialog, IDC_COG_HEIGHT, QStringLiteral("10"));
    PressCancel(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(SameForm(form, before));
}

// Opens a new dialog for each position, checks that an empty classRadioIndex leaves the radios
// clear, then clicks one and expects its position back. The position is stored, not the class:
// User defined gives 12 although its class number is 11.
void ObjectDialogTest::specialRadiosInTheirOrder() {
    const QList<int>& ids = kRadioIds;
    for (int position = 0; position < kRadioLabels.size(); ++position) {
        ObjectForm form = SampleForm(ObjectFormKind::kTrack, true);
        form.classRadioIndex.reset();
        ObjectPropertiesDialog dialog(form);
        dialog.show();
        for (const int id : ids) {
            QVERIFY(!ControlById<QRadioButton>(dialog, id)->isChecked());
        }
        auto* radio = ControlById<QRadioButton>(dialog, ids[position]);
        QCOMPARE(radio->text(), kRadioLabels[position]);
        radio->click();
        PressOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(form.classRadioIndex, std::optional<int>(position));
    }
}

// Supplies main. The moc file has to be included below it because the Q_OBJECT class is declared
// in this source file and not in a header.
QTEST_MAIN(ObjectDialogTest)
#include "object_dialog_test.moc"
