#include "tracksmith/app/core/internal_mode.h"

namespace aerolane::tracksmith {

namespace {
int gInternalMode = 0;  // the user-interface thread only
}

int InternalMode() {
    return gInternalMode;
}
void SetInternalMode(int value) {
    gInternalMode = value;
}

}  // namespace aerolane::tracksmith
