/*
 * Keeps the timer handler attached only while script threads or messages need it. The attached_
 * flag pairs each Add with one Remove, so queueing several messages adds the handler once, and
 * detaching twice does no harm.
 */
#include "nexus/core/hub_timer.h"

#include "siminterface/data_block.h"

namespace aerolane::nexus {
namespace data = aerolane::sim::data;

std::int32_t HubTimer::QueueMessage(const char* text, const char* sound, std::uint32_t seconds) {
    if (messages_.Queue(text, sound, seconds) == 0) {
        return 0;
    }
    EnsureAttached();
    return 1;
}

bool HubTimer::EnsureAttached() {
    if (attached_) {
        return false;
    }
    events_.Add(aerolane::sim::kEventTimer, handler_);
    attached_ = true;
    return true;
}

void HubTimer::OnTimer(aerolane::ByteSpan dataBlock) {
    // A flag that cannot be read counts as not paused.
    if (aerolane::LoadLE<std::uint16_t>(dataBlock, data::kPaused).value_or(0) != 0) {
        return;
    }
    if (threads_ != nullptr) {
        threads_->Tick();
    }
    StepMessageQueue(dataBlock);
    // Asked after both steps, so a message queued during Tick and still waiting keeps the handler
    // attached.
    if (messages_.Empty() && (threads_ == nullptr || threads_->Idle())) {
        Detach();
    }
}

void HubTimer::StepMessageQueue(aerolane::ByteSpan dataBlock) {
    messages_.Step(aerolane::LoadLE<std::uint16_t>(dataBlock, data::kRate).value_or(0), output_);
}

void HubTimer::StopAll() {
    messages_.Clear();
    if (threads_ != nullptr) {
        threads_->StopAll();
    }
    Detach();
}

void HubTimer::Detach() {
    if (attached_) {
        events_.Remove(aerolane::sim::kEventTimer, handler_);
        attached_ = false;
    }
}

}  // namespace aerolane::nexus
