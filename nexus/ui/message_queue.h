// The queue of on-screen messages: at most ten entries, each a text shown for
// a while and a sound played when it comes to the front. One timer tick
// counts the front's display time down by the simulator's rate.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace aerolane::nexus {

inline constexpr std::size_t kMessageQueueCapacity = 10;
inline constexpr std::size_t kMessageTextSize = 256;  // 255 characters and a NUL
// Display time counts 1536 a second (6 timer ticks at rate 256); the text's
// time on screen 18 a second (frames).
inline constexpr std::uint32_t kMessageTimePerSecond = 1536;
inline constexpr std::uint32_t kMessageTextTimePerSecond = 18;

struct MessageEntry {
    std::uint32_t displayTime;
    std::uint32_t textDuration;
    const char* sound;  // the caller's; kept alive by it
    char text[kMessageTextSize];
};
#if defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(MessageEntry) == 268);
#endif

// What the front entry does when it comes up.
class MessageOutput {
public:
    virtual ~MessageOutput() = default;
    virtual void ShowText(const char* text, std::uint32_t duration) = 0;
    virtual void PlayNamedSound(const char* name) = 0;
};

class MessageQueue {
public:
    // 0 when there is neither text nor sound, or no time; else 1. A full
    // queue drops its front, even while it is shown.
    std::int32_t Queue(const char* text, const char* sound, std::uint32_t seconds);
    // One timer tick; `rate` is the data block's rate.
    void Step(std::uint16_t rate, MessageOutput& output);
    void Clear();
    // Entries whose sound name lies in [begin, begin + size) lose the sound:
    // the memory holding the name is about to be freed.
    void ForgetSoundsIn(const void* begin, std::size_t size);

    bool Empty() const { return count_ == 0; }
    std::size_t Count() const { return count_; }
    const MessageEntry& At(std::size_t i) const { return entries_[i]; }
    // Display time left for the front; 0 = not shown yet.
    std::uint32_t Remaining() const { return remaining_; }

private:
    void DropFront();

    std::array<MessageEntry, kMessageQueueCapacity> entries_{};
    std::size_t count_ = 0;
    std::uint32_t remaining_ = 0;
};

}  // namespace aerolane::nexus
