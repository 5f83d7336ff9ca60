/*
 * Turns the application's texts into QStrings and its questions into modal message boxes. Ask
 * translates the program's own icon and button enums to Qt's, takes the box title from LoadString
 * and translates the button pressed back to a PromptAnswer, so callers never handle Qt's button
 * values.
 */
#include "tracksmith/app/ui/user_prompts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <string>

#include "tracksmith/app/core/app_strings.h"

namespace aerolane::tracksmith {

// The table's text is read as UTF-8, by its length and not up to a terminating zero.
QString LoadString(int id) {
    const std::string_view text = AppString(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString LoadDocTypeString(DocTypeField field) {
    const std::string_view text = DocTypeString(field);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// translate() needs a zero-terminated string, hence the std::string copy, which lives until the
// call is done. Where no translation is installed for the context "Tracksmith", the source text
// itself comes back.
QString LoadText(AppText text) {
    const std::string_view source = AppTextOf(text);
    return QCoreApplication::translate("Tracksmith", std::string(source).c_str());
}

PromptAnswer MessageBoxPrompts::Ask(QWidget* parent, const QString& text, PromptButtons buttons,
                                    PromptIcon icon) {
    QMessageBox::Icon boxIcon = QMessageBox::Warning;
    switch (icon) {
        case PromptIcon::kStop:
            boxIcon = QMessageBox::Critical;
            break;
        case PromptIcon::kQuestion:
            boxIcon = QMessageBox::Question;
            break;
        case PromptIcon::kExclamation:
            boxIcon = QMessageBox::Warning;
            break;
        case PromptIcon::kInformation:
            boxIcon = QMessageBox::Information;
            break;
    }
    // These starting values are the ones for kOk, whose case changes nothing; kOkCancel keeps Ok
    // as the default button too.
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
    switch (buttons) {
        case PromptButtons::kOk:
            break;
        case PromptButtons::kOkCancel:
            standard = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case PromptButtons::kYesNo:
            standard = QMessageBox::Yes | QMessageBox::No;
            defaultButton = QMessageBox::Yes;
            break;
        case PromptButtons::kYesNoCancel:
            standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            defaultButton = QMessageBox::Yes;
            break;
    }
    QMessageBox box(boxIcon, LoadString(IDS_MAINFRAME_TITLE), text, standard, parent);
    box.setDefaultButton(defaultButton);
    // exec() blocks until the box is closed. Cancel has no case of its own and is answered by the
    // default branch.
    switch (box.exec()) {
        case QMessageBox::Ok:
            return PromptAnswer::kOk;
        case QMessageBox::Yes:
            return PromptAnswer::kYes;
        case QMessageBox::No:
            return PromptAnswer::kNo;
        default:
            // Escape or closing the box answers like Cancel (No where there is none).
            return buttons == PromptButtons::kYesNo ? PromptAnswer::kNo : PromptAnswer::kCancel;
    }
}

}  // namespace aerolane::tracksmith
