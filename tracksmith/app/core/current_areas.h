// The Areas configuration of the current directory (the target simulator's
// ORB\Common), found without regard to case as on Windows and read again at
// each call, so a change of the target simulator shows in the next dialog.
#pragma once

#include <vector>

#include "common/areas_config.h"

namespace aerolane::tracksmith {

// Empty when there is no such file or it cannot be read.
std::vector<AreaRegion> ReadCurrentAreas();

}  // namespace aerolane::tracksmith
