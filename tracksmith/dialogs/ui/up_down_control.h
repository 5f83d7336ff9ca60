// An up-down control bound to the integer edit beside it, as the dialogs'
// number fields pair them: the arrows and the Up/Down keys in the edit step
// the edit's number within the range. The edit keeps whatever the user types,
// so OK can refuse a text that is no number or out of range.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace aerolane::tracksmith {

class UpDownControl final : public QWidget {
    Q_OBJECT

public:
    UpDownControl(QLineEdit* buddy, int minimum, int maximum, QWidget* parent = nullptr);

    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    QLineEdit* Buddy() const { return buddy_; }

    // Writes the buddy's number plus `steps`, kept within the range; a text
    // that is no number counts as the minimum.
    void StepBy(int steps);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* buddy_;
    int minimum_;
    int maximum_;
};

}  // namespace aerolane::tracksmith
