// The exported Linkage record: module id, init, deinit and the 34 services
// other modules call by position.
#include "nexus/core/client_services.h"
#include "nexus/core/hub_module.h"
#include "nexus/menu/menu_services.h"
#include "nexus/scene/mover_services.h"
#include "nexus/scene/object_services.h"
#include "nexus/scene/scene_services.h"
#include "nexus/scripts/thread_services.h"
#include "nexus/ui/hub_dialogs_win32.h"
#include "nexus/ui/message_service.h"
#include "nexus/ui/sound_service.h"
#include "siminterface/linkage.h"
#include "siminterface/nexus_services.h"

namespace {

namespace sim = aerolane::sim;
namespace ns = aerolane::sim::nexus_services;

// Erases a service's signature so that functions of different types fit one array. Nothing checks
// it afterwards: a caller casts the slot back to the type it expects, so parameters, result and
// calling convention must match on both sides.
template <typename Fn>
sim::ServiceProc Entry(Fn fn) {
    return reinterpret_cast<sim::ServiceProc>(fn);
}

// Filled by name while the library loads, before the host can read it.
// Entries not offered stay 0.
sim::NexusLinkage MakeLinkage() {
    // The empty second brace sets the service pointers to null before the assignments below. There
    // are 28 assignments for 34 positions, so at least six stay 0, and HostService hands such a
    // slot to its caller as nullptr. The init and deinit addresses are only stored here, not
    // called.
    sim::NexusLinkage record{
        {sim::kModuleNexus, &aerolane::nexus::NexusInit, &aerolane::nexus::NexusDeinit, {0, 0, 0}},
        {}};
    // The constant is the position other modules call by. The order of these lines is therefore
    // free, but a constant's value is not: changing it moves the function away from its callers.
    // On the 32-bit build service k lies at byte 24 + 4k, so the last one, 33, is at byte 156 of a
    // 160-byte record. If two constants shared a value, the later line would win without any
    // message.
    record.services[ns::kRunScript] = Entry(&aerolane::nexus::services::RunScript);
    record.services[ns::kStartThread] = Entry(&aerolane::nexus::services::StartThread);
    record.services[ns::kWakeThread] = Entry(&aerolane::nexus::services::WakeThread);
    record.services[ns::kStopThread] = Entry(&aerolane::nexus::services::StopThread);
    record.services[ns::kAddSceneObject] = Entry(&aerolane::nexus::services::AddSceneObject);
    record.services[ns::kSetObjectVar32] = Entry(&aerolane::nexus::services::SetObjectVar32);
    record.services[ns::kRemoveSceneObject] = Entry(&aerolane::nexus::services::RemoveSceneObject);
    record.services[ns::kSetObjectVar16] = Entry(&aerolane::nexus::services::SetObjectVar16);
    record.services[ns::kGetObjectVar16] = Entry(&aerolane::nexus::services::GetObjectVar16);
    record.services[ns::kAddMenuItem] = Entry(&aerolane::nexus::services::AddMenuItem);
    record.services[ns::kChangeMenuItem] = Entry(&aerolane::nexus::services::ChangeMenuItem);
    record.services[ns::kRemoveMenuItem] = Entry(&aerolane::nexus::services::RemoveMenuItem);
    record.services[ns::kResumeMover] = Entry(&aerolane::nexus::services::ResumeMover);
    record.services[ns::kSetMoverBase] = Entry(&aerolane::nexus::services::SetMoverBase);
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
    // Puts a real function in the slot, so a caller that tests for null finds something to call
    // here, unlike at the positions left empty.
    record.services[ns::kNoOperation] = Entry(&aerolane::nexus::services::NoOperation);
    record.services[ns::kOpenDocument] = Entry(&aerolane::nexus::services::OpenDocument);
    record.services[ns::kQueryClientDescriptor] =
        Entry(&aerolane::nexus::services::QueryClientDescriptor);
    return record;
}

}  // namespace

extern "C" {
// Exported as DATA under this name.
sim::NexusLinkage Linkage = MakeLinkage();
}
