/*
 * Common ground for the editor's dialogs: factories for their controls, and the path taken when OK
 * is pressed. Each control's numeric id is stored as its object name, which is how a refused field
 * is found again. OK calls the derived dialog's Store, which reads edits through the Read
 * functions. These parse the text and, on failure, pass the id and reason to Refuse, which warns
 * and moves the focus.
 */
#include "tracksmith/dialogs/ui/editor_dialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "tracksmith/dialogs/forms/number_field.h"
#include "tracksmith/dialogs/ui/dialog_warning.h"
#include "tracksmith/dialogs/ui/up_down_control.h"

namespace aerolane::tracksmith {

namespace {

// What may be typed; whether it is a number in range is OK's question, so a
// half-typed "-" or "1e" stays possible.
const QRegularExpression& IntegerCharacters() {
    static const QRegularExpression expression(QStringLiteral(R"( *[-+]?[0-9]* *)"));
    return expression;
}
const QRegularExpression& RealCharacters() {
    // Each part is optional so that typing can pass through incomplete text; a lone "." is let in
    // here and left to ParseRealField.
    static const QRegularExpression expression(
        QStringLiteral(R"( *[-+]?[0-9]*\.?[0-9]*([eE][-+]?[0-9]*)? *)"));
    return expression;
}

int ControlIdOf(const QWidget* control) {
    // Reverses SetControlId; a name that isn't a number gives 0.
    return control->objectName().toInt();
}

std::string TextOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

}  // namespace

void SetControlId(QObject* control, int controlId) {
    control->setObjectName(QString::number(controlId));
}

QLabel* MakeBuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Alt with the letter marked by & in the label moves the focus to the buddy.
    label->setBuddy(buddy);
    return label;
}

void ChainTabOrder(const std::vector<QWidget*>& controls) {
    // Links neighbours from front to back, each call building on the one before. Starting at 1
    // means an empty list or a single control does nothing.
    for (std::size_t i = 1; i < controls.size(); ++i) {
        QWidget::setTabOrder(controls[i - 1], controls[i]);
    }
}

EditorDialog::EditorDialog(const QString& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    setModal(true);
}

// The OK button ends up here. When Store returns false the dialog stays open with what the user
// typed.
void EditorDialog::accept() {
    if (Store()) {
        QDialog::accept();
    }
}

QLabel* EditorDialog::MakeCaption(const QString& text, int controlId) {
    auto* caption = new QLabel(text, this);
    QFont font = caption->font();
    font.setBold(true);
    caption->setFont(font);
    // 0 means the caption needs no id, and it is left unnamed.
    if (controlId != 0) {
        SetControlId(caption, controlId);
    }
    return caption;
}

QDialogButtonBox* EditorDialog::MakeButtons(QDialogButtonBox::StandardButtons buttons) {
    auto* box = new QDialogButtonBox(buttons, this);
    connect(box, &QDialogButtonBox::accepted, this, &EditorDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &EditorDialog::reject);
    // Null when the caller didn't ask for an OK button.
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
        ok->setDefault(true);
    }
    return box;
}

QLineEdit* EditorDialog::MakeIntegerEdit(int controlId, int digits) {
    auto* edit = new QLineEdit(this);
    SetControlId(edit, controlId);
    // The line edit doesn't take ownership of a validator, so the edit is made its parent and
    // deletes it.
    edit->setValidator(new QRegularExpressionValidator(IntegerCharacters(), edit));
    edit->setAlignment(Qt::AlignRight);
    const QFontMetrics metrics(edit->font());
    // Room for the digits and a blank either side, inside the frame.
    edit->setFixedWidth(metrics.horizontalAdvance(QString(digits + 2, u'0')) + 8);
    return edit;
}

UpDownControl* EditorDialog::MakeUpDown(QLineEdit* edit, int controlId, int minimum, int maximum) {
    auto* upDown = new UpDownControl(edit, minimum, maximum, this);
    SetControlId(upDown, controlId);
    return upDown;
}

QLineEdit* EditorDialog::MakeRealEdit(int controlId) {
    auto* edit = new QLineEdit(this);
    SetControlId(edit, controlId);
    edit->setValidator(new QRegularExpressionValidator(RealCharacters(), edit));
    const QFontMetrics metrics(edit->font());
    // A sample of a long value sets the minimum width; longer text still fits by scrolling.
    edit->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("-32767.9999")) + 12);
    return edit;
}

QWidget* EditorDialog::Control(int controlId) const {
    // Returns the first descendant with that name, or null, so an id must be unique within a
    // dialog.
    return findChild<QWidget*>(QString::number(controlId));
}

// An empty result means the user has already been told, so callers must not warn again. The bounds
// are inclusive and appear in the message.
std::optional<int> EditorDialog::ReadInteger(const QLineEdit* edit, int minimum, int maximum) {
    FieldValue<int> field = ParseIntegerField(TextOf(edit), minimum, maximum);
    if (!field.Ok()) {
        Refuse(ControlIdOf(edit), field.error);
    }
    return field.value;
}

std::optional<float> EditorDialog::ReadReal(const QLineEdit* edit, float minimum, float maximum) {
    FieldValue<float> field = ParseRealField(TextOf(edit), minimum, maximum);
    if (!field.Ok()) {
        Refuse(ControlIdOf(edit), field.error);
    }
    return field.value;
}

// Has no bounds to name, so its message only asks for a number.
std::optional<double> EditorDialog::ReadUnboundedReal(const QLineEdit* edit) {
    FieldValue<double> field = ParseUnboundedRealField(TextOf(edit));
    if (!field.Ok()) {
        Refuse(ControlIdOf(edit), field.error);
    }
    return field.value;
}

void EditorDialog::Refuse(int controlId, const std::string& reason) {
    // A refusal without a reason opens no box but still moves the focus if the control exists.
    if (!reason.empty()) {
        ShowDialogWarning(this, QString::fromStdString(reason));
    }
    QWidget* control = Control(controlId);
    if (control == nullptr) {
        return;
    }
    // Done after the warning, so the focus is set once the message box has closed.
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // With everything selected, typing replaces the refused text.
        edit->selectAll();
    }
}

}  // namespace aerolane::tracksmith
