// The About dialog: the program's icon, name and version.
#pragma once

#include "tracksmith/dialogs/ui/editor_dialog.h"

namespace aerolane::tracksmith {

class AboutDialog final : public EditorDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);

protected:
    bool Store() override { return true; }
};

}  // namespace aerolane::tracksmith
