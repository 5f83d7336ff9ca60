#include "planewright/dll/planewright_exports_win32.h"

#include "siminterface/host_services.h"
#include "siminterface/nexus_services.h"

namespace {

HINSTANCE ownInstance = nullptr;

std::int32_t SIMCALL PlanewrightInit() {
    return 1;
}

std::int32_t SIMCALL PlanewrightDeinit() {
    return 1;
}

}  // namespace

extern "C" {

// The dialog and the reset of converted aircraft (services 0 and 1) come with
// the module's commands; until then their entries stay 0, so a caller sees
// no service rather than a false success.
aerolane::sim::Linkage<2> Linkage = {
    {aerolane::planewright::kPlanewrightId, &PlanewrightInit, &PlanewrightDeinit, {0, 0, 0}},
    {nullptr, nullptr}};

aerolane::sim::ImportEntry ImportTable[] = {
    {aerolane::sim::kModuleCore, nullptr},    {aerolane::sim::kModuleDataBlock, nullptr},
    {aerolane::sim::kModuleScenery, nullptr}, {aerolane::planewright::kModuleAircraft, nullptr},
    {aerolane::sim::kModuleNexus, nullptr},   {0, nullptr},
};

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        ownInstance = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

}  // extern "C"

namespace aerolane::planewright {

const void* BoundModule(std::uint32_t moduleId) {
    for (const sim::ImportEntry* entry = ImportTable; entry->moduleId != 0; ++entry) {
        if (entry->moduleId == moduleId) {
            return entry->linkage;
        }
    }
    return nullptr;
}

HINSTANCE OwnInstance() {
    return ownInstance;
}

}  // namespace aerolane::planewright
