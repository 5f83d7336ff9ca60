// How a dialog tells the user why OK did not close it. A message box by
// default; tests put a recorder in its place so nothing waits for a click.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace aerolane::tracksmith {

using DialogWarning = std::function<void(QWidget* dialog, const QString& text)>;

// Installs `warning` (empty: the message box again) and returns the one it
// replaces.
DialogWarning SetDialogWarning(DialogWarning warning);

// A warning box titled as the dialog.
void ShowDialogWarning(QWidget* dialog, const QString& text);

}  // namespace aerolane::tracksmith
