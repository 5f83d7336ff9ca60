/*
 * Joins the host to one ConverterModule through two exported tables, and holds that module between
 * init and deinit. DllMain notes the instance handle; once the host has filled ImportTable,
 * PlanewrightInit looks up the bound records there and builds the module from them. Both services
 * reach the module through the same pointer and do nothing while it is empty.
 */
#include "planewright/dll/planewright_exports_win32.h"

#include <memory>

#include "planewright/dll/converter_module_win32.h"
#include "siminterface/host_services.h"
#include "siminterface/nexus_services.h"

namespace {

using aerolane::planewright::ConverterModule;

HINSTANCE ownInstance = nullptr;
std::unique_ptr<ConverterModule> module;

std::int32_t SIMCALL PlanewrightInit() {
    // The records are looked up here and not at load, because the linkage fields of ImportTable
    // start out null.
    module = std::make_unique<ConverterModule>(aerolane::planewright::ModuleBinding{
        ownInstance, aerolane::planewright::BoundModule(aerolane::sim::kModuleCore),
        aerolane::planewright::BoundModule(aerolane::sim::kModuleScenery),
        aerolane::planewright::BoundModule(aerolane::sim::kModuleNexus)});
    module->Start();
    return 1;
}

std::int32_t SIMCALL PlanewrightDeinit() {
    if (module) {
        // Stop needs the living object, so it comes before the reset; a second deinit finds the
        // pointer empty and skips both.
        module->Stop();
        module.reset();
    }
    return 1;
}

// The first u32 of the caller's parameter block is the picture.
std::uint32_t PictureOf(const std::uint32_t* block) {
    return block == nullptr ? 0 : *block;
}

// Service 0: the Aircraft Converter.
std::int32_t SIMCALL OpenConverterService(const std::uint32_t* block) {
    if (module) {
        module->OpenConverter(PictureOf(block));
    }
    return 0;
}

// Service 1: the reset of converted aircraft.
std::int32_t SIMCALL ResetConvertedService(const std::uint32_t* block) {
    if (module) {
        module->ResetConverted(PictureOf(block));
    }
    return 0;
}

}  // namespace

extern "C" {

aerolane::sim::Linkage<2> Linkage = {
    {aerolane::planewright::kPlanewrightId, &PlanewrightInit, &PlanewrightDeinit, {0, 0, 0}},
    {reinterpret_cast<aerolane::sim::ServiceProc>(&OpenConverterService),
     reinterpret_cast<aerolane::sim::ServiceProc>(&ResetConvertedService)}};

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
    // The entry with id 0 ends the walk and must stay last in ImportTable. A listed module whose
    // linkage is still null gives nullptr, just like an unlisted one.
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
