// Toolbar and menu icons, drawn in code on a 16 x 16 grid and scaled to
// whatever size is asked for, so they stay sharp at every scale.
#pragma once

#include <QIcon>

namespace aerolane::tracksmith {

// Id of the program's own icon (the main frame's resource number).
inline constexpr int kProgramIconId = 128;

// The icon of a command id; a null icon for commands without one.
QIcon CommandIcon(int command_id);

}  // namespace aerolane::tracksmith
