#include "tracksmith/app/core/internal_mode.h"

namespace aerolane::tracksmith {

namespace {
int g_internal_mode = 0;  // the user-interface thread only
}

int InternalMode() {
    return g_internal_mode;
}
void SetInternalMode(int value) {
    g_internal_mode = value;
}

}  // namespace aerolane::tracksmith
