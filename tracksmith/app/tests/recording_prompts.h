// Message boxes answered by the test: each question is recorded and gets the
// next scripted answer, or the first button when none is left.
#pragma once

#include <QList>
#include <QString>

#include "tracksmith/app/ui/user_prompts.h"

namespace aerolane::tracksmith::testing {

struct Prompt {
    QString text;
    PromptButtons buttons;
    PromptIcon icon;
};

class RecordingPrompts final : public UserPrompts {
public:
    PromptAnswer Ask(QWidget* /*parent*/, const QString& text, PromptButtons buttons,
                     PromptIcon icon) override {
        asked.append({text, buttons, icon});
        if (!answers.isEmpty()) {
            return answers.takeFirst();
        }
        return buttons == PromptButtons::kYesNo || buttons == PromptButtons::kYesNoCancel
                   ? PromptAnswer::kYes
                   : PromptAnswer::kOk;
    }

    QStringList Texts() const {
        QStringList texts;
        for (const auto& prompt : asked) {
            texts.append(prompt.text);
        }
        return texts;
    }

    QList<Prompt> asked;
    QList<PromptAnswer> answers;
};

}  // namespace aerolane::tracksmith::testing
