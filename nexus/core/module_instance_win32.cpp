#include "nexus/core/module_instance_win32.h"

namespace nexus {
namespace {
HINSTANCE g_instance = nullptr;
}  // namespace

void SetOwnInstance(HINSTANCE instance) {
    g_instance = instance;
}
HINSTANCE OwnInstance() {
    return g_instance;
}

}  // namespace nexus
