/*
 * Keeps the module handle in one process-wide variable, null until SetOwnInstance has run.
 */
#include "nexus/core/module_instance_win32.h"

namespace aerolane::nexus {
namespace {
HINSTANCE gInstance = nullptr;
}  // namespace

void SetOwnInstance(HINSTANCE instance) {
    gInstance = instance;
}
HINSTANCE OwnInstance() {
    return gInstance;
}

}  // namespace aerolane::nexus
