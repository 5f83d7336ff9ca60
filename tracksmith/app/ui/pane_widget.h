// A pane of a document window as the child frame holds it: the widget it puts
// in its splitter and the commands it routes to that pane.
#pragma once

#include "tracksmith/commands/command_pane.h"

class QWidget;

namespace aerolane::tracksmith {

struct PaneWidget {
    QWidget* widget;
    CommandPane* commands;
};

}  // namespace aerolane::tracksmith
