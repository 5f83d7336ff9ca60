// The exported Linkage record: module id, init, deinit and the 34 services
// other modules call by position.
#include "nexus/core/hub_module.h"
#include "nexus/scene/scene_services.h"
#include "nexus/ui/hub_dialogs_win32.h"
#include "nexus/ui/message_service.h"
#include "nexus/ui/sound_service.h"
#include "siminterface/linkage.h"
#include "siminterface/nexus_services.h"

namespace {

namespace sim = aerolane::sim;
namespace ns = aerolane::sim::nexus_services;

template <typename Fn>
sim::ServiceProc Entry(Fn fn) {
    return reinterpret_cast<sim::ServiceProc>(fn);
}

// Filled by name while the library loads, before the host can read it.
// Entries not offered stay 0.
sim::NexusLinkage MakeLinkage() {
    sim::NexusLinkage record{
        {sim::kModuleNexus, &aerolane::nexus::NexusInit, &aerolane::nexus::NexusDeinit, {0, 0, 0}},
        {}};
    record.services[ns::kShowMessage] = Entry(&aerolane::nexus::services::ShowMessage);
    record.services[ns::kShowDialog] = Entry(&aerolane::nexus::services::ShowDialog);
    record.services[ns::kOpenProgressBox] = Entry(&aerolane::nexus::services::OpenProgressBox);
    record.services[ns::kSelectHostObjectByName] =
        Entry(&aerolane::nexus::services::SelectHostObjectByName);
    record.services[ns::kQueueMessage] = Entry(&aerolane::nexus::services::QueueMessage);
    record.services[ns::kPlaySoundByName] = Entry(&aerolane::nexus::services::PlaySoundByName);
    record.services[ns::kReadHostVariable] = Entry(&aerolane::nexus::services::ReadHostVariable);
    record.services[ns::kWriteHostVariable] = Entry(&aerolane::nexus::services::WriteHostVariable);
    record.services[ns::kOffsetPosition] = Entry(&aerolane::nexus::services::OffsetPosition);
    record.services[ns::kOffsetFromUser] = Entry(&aerolane::nexus::services::OffsetFromUser);
    record.services[ns::kShowMessageById] = Entry(&aerolane::nexus::services::ShowMessageById);
    record.services[ns::kNoOperation] = Entry(&aerolane::nexus::services::NoOperation);
    record.services[ns::kOpenDocument] = Entry(&aerolane::nexus::services::OpenDocument);
    return record;
}

}  // namespace

extern "C" {
// Exported as DATA under this name.
sim::NexusLinkage Linkage = MakeLinkage();
}
