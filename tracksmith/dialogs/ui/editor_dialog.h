// What the editor's dialogs share: the title, the caption line, OK and
// Cancel, controls named by their ids (as decimal text), number fields read
// through the forms' parsers, and an OK that closes only once every value was
// read and accepted.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;

namespace aerolane::tracksmith {

class UpDownControl;

// Names a control by its id ("1001").
void SetControlId(QObject* control, int controlId);

// A label whose mnemonic (&) focuses `buddy`.
QLabel* MakeBuddyLabel(const QString& text, QWidget* buddy, QWidget* parent);

// Tab order in the given sequence.
void ChainTabOrder(const std::vector<QWidget*>& controls);

class EditorDialog : public QDialog {
    Q_OBJECT

public:
    // Closes only when Store() accepts the values.
    void accept() override;

protected:
    EditorDialog(const QString& title, QWidget* parent);

    // Reads the controls into the caller's values; false keeps the dialog
    // open (Refuse() says why) and must leave those values untouched.
    virtual bool Store() = 0;

    // The caption line at the top of the dialog.
    QLabel* MakeCaption(const QString& text, int controlId = 0);
    QDialogButtonBox* MakeButtons(QDialogButtonBox::StandardButtons buttons);
    // An integer edit sized for `digits` digits, and its up-down with the
    // edit's range.
    QLineEdit* MakeIntegerEdit(int controlId, int digits);
    UpDownControl* MakeUpDown(QLineEdit* edit, int controlId, int minimum, int maximum);
    // An edit for a real number.
    QLineEdit* MakeRealEdit(int controlId);

    QWidget* Control(int controlId) const;

    // A field's value, or nothing after Refuse() with the parser's reason.
    std::optional<int> ReadInteger(const QLineEdit* edit, int minimum, int maximum);
    std::optional<float> ReadReal(const QLineEdit* edit, float minimum, float maximum);
    std::optional<double> ReadUnboundedReal(const QLineEdit* edit);

    // Shows the reason (none when empty), then focuses and selects the
    // control that holds the refused value.
    void Refuse(int controlId, const std::string& reason);
};

}  // namespace aerolane::tracksmith
