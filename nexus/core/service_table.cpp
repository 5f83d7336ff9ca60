// The exported Linkage record: module id, init, deinit and the 34 services
// other modules call by position (service k at byte 24 + 4k).
#include "nexus/core/hub_module.h"
#include "nexus/scene/scene_services.h"
#include "nexus/ui/sound_service.h"
#include "siminterface/linkage.h"
#include "siminterface/nexus_services.h"

namespace {

namespace sim = aerolane::sim;

template <typename Fn>
sim::ServiceProc Entry(Fn fn) {
    return reinterpret_cast<sim::ServiceProc>(fn);
}

constexpr std::size_t kNexusServiceCount = 34;

}  // namespace

extern "C" {
// Exported as DATA under this name. Entries not offered are 0.
sim::Linkage<kNexusServiceCount> Linkage = {
    {sim::kModuleNexus, &nexus::NexusInit, &nexus::NexusDeinit, {0, 0, 0}},
    {
        nullptr,                                          // 0 AddMenuItem
        nullptr,                                          // 1 ChangeMenuItem
        nullptr,                                          // 2 RemoveMenuItem
        nullptr,                                          // 3
        nullptr,                                          // 4
        nullptr,                                          // 5
        nullptr,                                          // 6 RunScript
        nullptr,                                          // 7 StartThread
        nullptr,                                          // 8 WakeThread
        nullptr,                                          // 9 StopThread
        nullptr,                                          // 10 AddSceneObject
        nullptr,                                          // 11 SetObjectVar32
        nullptr,                                          // 12 RemoveSceneObject
        nullptr,                                          // 13 ResumeMover
        nullptr,                                          // 14 ShowMessage
        nullptr,                                          // 15 ShowDialog
        nullptr,                                          // 16 OpenProgressBox
        Entry(&nexus::services::SelectHostObjectByName),  // 17
        nullptr,                                          // 18
        nullptr,                                          // 19 QueueMessage
        Entry(&nexus::services::PlaySoundByName),         // 20
        Entry(&nexus::services::ReadHostVariable),        // 21
        Entry(&nexus::services::WriteHostVariable),       // 22
        nullptr,                                          // 23 SetObjectVar16
        Entry(&nexus::services::OffsetPosition),          // 24
        Entry(&nexus::services::OffsetFromUser),          // 25
        nullptr,                                          // 26 ShowMessageById
        nullptr,                                          // 27 GetObjectVar16
        Entry(&nexus::services::NoOperation),             // 28
        nullptr,                                          // 29
        nullptr,                                          // 30
        nullptr,                                          // 31 SetMoverBase
        nullptr,                                          // 32 OpenDocument
        nullptr,                                          // 33 QueryClientDescriptor
    },
};
}

static_assert(sizeof(Linkage) == sim::kLinkageServicesOffset + 4 * kNexusServiceCount ||
              sizeof(void*) != 4);
