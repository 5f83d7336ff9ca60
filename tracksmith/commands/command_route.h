// Where a command of a document window goes: to the first of its panes that
// handles it, the active pane asked first. A pane that handles a command owns
// it even while the command is disabled there; the others are not asked.
#pragma once

#include <span>

#include "tracksmith/commands/command_pane.h"

namespace aerolane::tracksmith {

// Index in `panes` of the pane that carries out `id`, or -1 when none does
// (the document window or the frame answers it). `active` is the index of the
// active pane, or -1.
int PaneForCommand(std::span<const CommandPane* const> panes, int active, int id);

}  // namespace aerolane::tracksmith
