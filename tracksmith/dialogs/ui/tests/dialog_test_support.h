// Helpers of the dialog tests: controls by id, the tab order as ids, the
// mnemonic labels with their buddies, OK, and a recorder in place of the
// warning box.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include "tracksmith/dialogs/ui/dialog_warning.h"

namespace aerolane::tracksmith::testing {

template <typename T = QWidget>
T* ControlById(const QWidget& dialog, int controlId) {
    return dialog.findChild<T*>(QString::number(controlId));
}

// Ids of the controls Tab reaches, in order (buttons without id left out).
inline QList<int> TabOrderIds(QWidget& dialog) {
    QList<int> ids;
    for (QWidget* w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain()) {
        bool numeric = false;
        const int id = w->objectName().toInt(&numeric);
        if (numeric && (w->focusPolicy() & Qt::TabFocus) != 0) {
            ids.append(id);
        }
    }
    return ids;
}

// Every label with a buddy: its text and the buddy's id.
inline QMap<QString, int> BuddyIds(const QWidget& dialog) {
    QMap<QString, int> buddies;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) {
            buddies.insert(label->text(), label->buddy()->objectName().toInt());
        }
    }
    return buddies;
}

inline QStringList LabelTexts(const QWidget& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    return texts;
}

inline QAbstractButton* DialogButton(const QDialog& dialog,
                                     QDialogButtonBox::StandardButton which) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    return box != nullptr ? box->button(which) : nullptr;
}

inline void PressOk(const QDialog& dialog) {
    DialogButton(dialog, QDialogButtonBox::Ok)->click();
}
inline void PressCancel(const QDialog& dialog) {
    DialogButton(dialog, QDialogButtonBox::Cancel)->click();
}

// Takes the warnings while it lives.
class RecordedWarnings {
public:
    RecordedWarnings()
        : previous_(SetDialogWarning(
              [this](QWidget* /*dialog*/, const QString& text) { texts.append(text); })) {}
    ~RecordedWarnings() { SetDialogWarning(previous_); }
    RecordedWarnings(const RecordedWarnings&) = delete;
    RecordedWarnings& operator=(const RecordedWarnings&) = delete;

    QStringList texts;

private:
    DialogWarning previous_;
};

}  // namespace aerolane::tracksmith::testing
