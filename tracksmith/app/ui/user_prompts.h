// Message boxes behind a seam: the application asks, tests answer.
#pragma once

#include <QString>

#include "tracksmith/app/core/app_strings.h"

class QWidget;

namespace aerolane::tracksmith {

enum class PromptButtons { kOk, kOkCancel, kYesNo, kYesNoCancel };
enum class PromptIcon { kStop, kQuestion, kExclamation, kInformation };
enum class PromptAnswer { kOk, kCancel, kYes, kNo };

class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    virtual PromptAnswer Ask(QWidget* parent, const QString& text, PromptButtons buttons,
                             PromptIcon icon) = 0;

protected:
    UserPrompts() = default;
    UserPrompts(const UserPrompts&) = default;
    UserPrompts& operator=(const UserPrompts&) = default;
};

// Modal QMessageBox titled with the program's name.
class MessageBoxPrompts final : public UserPrompts {
public:
    PromptAnswer Ask(QWidget* parent, const QString& text, PromptButtons buttons,
                     PromptIcon icon) override;
};

// A text of the string table as a QString.
QString LoadString(int id);
// One field of the document type string.
QString LoadDocTypeString(DocTypeField field);
// A text without a string number, translated.
QString LoadText(AppText text);

}  // namespace aerolane::tracksmith
