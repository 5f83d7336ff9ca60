// The hub's timer work (event 5): attached while there is something to do,
// each tick steps the on-screen message queue, detached once it is empty.
// Script threads join it later through the same tick.
#pragma once

#include "common/byte_order.h"
#include "nexus/core/hub_seams.h"
#include "nexus/ui/message_queue.h"

namespace aerolane::nexus {

class HubTimer final : public TimerWork {
public:
    // `handler` is the event-5 entry that ends up in OnTimer.
    HubTimer(HostEvents& events, aerolane::sim::EventHandler handler, MessageQueue& messages,
             MessageOutput& output)
        : events_(events), handler_(handler), messages_(messages), output_(output) {}

    // QueueMessage: queues and makes sure the timer runs.
    std::int32_t QueueMessage(const char* text, const char* sound, std::uint32_t seconds);
    void EnsureAttached();
    // One tick: nothing while paused; else the message queue's step, then
    // detach when nothing is left.
    void OnTimer(aerolane::ByteSpan dataBlock);
    // The message queue's step on its own, at the data block's rate.
    void StepMessageQueue(aerolane::ByteSpan dataBlock);
    void ClearMessageQueue() { messages_.Clear(); }
    // Shut-down: clears the queue and detaches.
    void StopAll() override;

    bool Attached() const { return attached_; }

private:
    void Detach();

    HostEvents& events_;
    aerolane::sim::EventHandler handler_;
    MessageQueue& messages_;
    MessageOutput& output_;
    bool attached_ = false;
};

}  // namespace aerolane::nexus
