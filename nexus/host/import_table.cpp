/*
 * Holds the table in which the host stores module addresses, and finds an address by module id
 * with a linear scan.
 */
#include "nexus/host/import_table.h"

#include "siminterface/host_services.h"

namespace {
using aerolane::sim::ImportEntry;
namespace sim = aerolane::sim;
}  // namespace

extern "C" {
// The closing {0, nullptr} pair stops the scan, so a new module goes before it.
ImportEntry ImportTable[] = {
    {sim::kModuleCore, nullptr},     {sim::kModuleDataBlock, nullptr},
    {sim::kModuleGeometry, nullptr}, {sim::kModuleEvents, nullptr},
    {sim::kModuleScenery, nullptr},  {sim::kModuleMath, nullptr},
    {sim::kModuleText, nullptr},     {sim::kModuleObjects, nullptr},
    {sim::kModuleSound, nullptr},    {0, nullptr},
};
}

namespace aerolane::nexus {

void* BoundModule(std::uint32_t moduleId) {
    // Id 0 is the end mark and yields nullptr, as does a listed module still unbound.
    for (const ImportEntry* e = ImportTable; e->moduleId != 0; ++e) {
        if (e->moduleId == moduleId) {
            return e->linkage;
        }
    }
    return nullptr;
}

}  // namespace aerolane::nexus
