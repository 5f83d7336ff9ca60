// The hub's timer work (event 5): attached while there is something to do.
// Each tick runs the script threads' part first, then steps the on-screen
// message queue, and detaches once both are idle.
#pragma once

#include "common/byte_order.h"
#include "nexus/core/hub_seams.h"
#include "nexus/ui/message_queue.h"

namespace aerolane::nexus {

// The script threads' part of a tick (everything before the message queue).
class TimerThreads {
public:
    virtual ~TimerThreads() = default;
    virtual void Tick() = 0;
    // No thread and no pending change.
    virtual bool Idle() const = 0;
    virtual void StopAll() = 0;
};

class HubTimer final : public TimerWork {
public:
    // `handler` is the event-5 entry that ends up in OnTimer.
    HubTimer(HostEvents& events, aerolane::sim::EventHandler handler, MessageQueue& messages,
             MessageOutput& output)
        : events_(events), handler_(handler), messages_(messages), output_(output) {}

    // QueueMessage: queues and makes sure the timer runs.
    std::int32_t QueueMessage(const char* text, const char* sound, std::uint32_t seconds);
    // True when it attached now (it was not attached before).
    bool EnsureAttached();
    void UseThreads(TimerThreads& threads) { threads_ = &threads; }
    // One tick: nothing while paused; else the threads' part, the message
    // queue's step, then detach when nothing is left.
    void OnTimer(aerolane::ByteSpan dataBlock);
    // The message queue's step on its own, at the data block's rate.
    void StepMessageQueue(aerolane::ByteSpan dataBlock);
    void ClearMessageQueue() { messages_.Clear(); }
    void ForgetSoundsIn(const void* begin, std::size_t size) {
        messages_.ForgetSoundsIn(begin, size);
    }
    // Shut-down: clears the queue, forgets the threads and detaches.
    void StopAll() override;

    bool Attached() const { return attached_; }

private:
    void Detach();

    HostEvents& events_;
    aerolane::sim::EventHandler handler_;
    MessageQueue& messages_;
    MessageOutput& output_;
    TimerThreads* threads_ = nullptr;
    bool attached_ = false;
};

}  // namespace aerolane::nexus
