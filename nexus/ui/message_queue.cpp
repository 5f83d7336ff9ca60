/*
 * Queues on-screen messages and shows them one after another. Queue appends an entry, and Step,
 * called once per timer tick, counts down the front, drops it when its time is up and brings up
 * the next. remaining_ belongs to the front only, and 0 means it has not been shown.
 */
#include "nexus/ui/message_queue.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace aerolane::nexus {
namespace {

bool NoText(const char* text) {
    return text == nullptr || text[0] == '\0';
}

// Multiplies in 64 bits and stops at the 32-bit maximum: 3,000,000 seconds at 1536 would otherwise
// wrap from 4,608,000,000 to 313,032,704.
std::uint32_t Times(std::uint32_t seconds, std::uint32_t perSecond) {
    const std::uint64_t t = std::uint64_t{seconds} * perSecond;
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(t, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

std::int32_t MessageQueue::Queue(const char* text, const char* sound, std::uint32_t seconds) {
    if ((NoText(text) && NoText(sound)) || seconds == 0) {
        return 0;
    }
    if (count_ == kMessageQueueCapacity) {
        DropFront();
    }
    MessageEntry& e = entries_[count_++];
    e.displayTime = Times(seconds, kMessageTimePerSecond);
    e.textDuration = Times(seconds, kMessageTextTimePerSecond);
    e.sound = sound;
    e.text[0] = '\0';
    if (text != nullptr) {
        // Reads at most 255 characters, so a longer text is cut and the NUL still fits.
        const std::size_t n = strnlen(text, kMessageTextSize - 1);
        std::memcpy(e.text, text, n);
        e.text[n] = '\0';
    }
    return 1;
}

void MessageQueue::Step(std::uint16_t rate, MessageOutput& output) {
    if (count_ == 0) {
        return;
    }
    if (remaining_ != 0) {
        // An entry of one second starts at 1536. At rate 256 five ticks bring it to 256, and the
        // sixth drops it and shows the next. Rate 0 holds the front in place.
        if (remaining_ > rate) {
            remaining_ -= rate;
            return;
        }
        DropFront();
    }
    if (count_ == 0) {
        return;
    }
    const MessageEntry& front = entries_[0];
    if (front.text[0] != '\0') {
        output.ShowText(front.text, front.textDuration);
    }
    // Also called for entries without a sound, so the output has to accept a null name.
    output.PlayNamedSound(front.sound);
    remaining_ = front.displayTime;
}

void MessageQueue::Clear() {
    count_ = 0;
    remaining_ = 0;
}

void MessageQueue::ForgetSoundsIn(const void* begin, std::size_t size) {
    const auto first = reinterpret_cast<std::uintptr_t>(begin);  // NOLINT
    for (std::size_t i = 0; i < count_; ++i) {
        const auto at = reinterpret_cast<std::uintptr_t>(entries_[i].sound);  // NOLINT
        // Comparing the distance avoids computing begin + size, which could overflow. The entry
        // keeps its text and time.
        if (at >= first && at - first < size) {
            entries_[i].sound = nullptr;
        }
    }
}

// The next entry has not been shown, whether or not this one was.
void MessageQueue::DropFront() {
    // Needs at least one entry; both callers check count_ first.
    std::move(entries_.begin() + 1, entries_.begin() + static_cast<std::ptrdiff_t>(count_),
              entries_.begin());
    --count_;
    remaining_ = 0;
}

}  // namespace aerolane::nexus
