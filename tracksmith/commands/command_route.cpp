/*
 * Chooses a pane's index in two passes: the active pane first, if its index is in range, then the
 * others in order.
 */
#include "tracksmith/commands/command_route.h"

namespace aerolane::tracksmith {

int PaneForCommand(std::span<const CommandPane* const> panes, int active, int id) {
    const int count = static_cast<int>(panes.size());
    if (active >= 0 && active < count && panes[active]->HandlesCommand(id)) {
        return active;
    }
    for (int i = 0; i < count; ++i) {
        // Skips the pane already asked; with an active of -1 none is skipped.
        if (i != active && panes[i]->HandlesCommand(id)) {
            return i;
        }
    }
    return -1;
}

}  // namespace aerolane::tracksmith
