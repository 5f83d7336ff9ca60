/*
 * Drives the message queue and the timer that steps it, with one recorder in place of the screen,
 * the sound and the host's events. Entries wait in order; each Step takes a rate, shows the front
 * entry if it is new, or counts down its time and moves on to the next. The timer attaches its
 * handler when there is work, steps the queue on ticks that are not paused, and detaches once
 * queue and threads have nothing left. Output and attach calls land in one list, so the tests
 * check their order too.
 */
#include "nexus/ui/message_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nexus/core/hub_timer.h"
#include "siminterface/data_block.h"

namespace aerolane::nexus {
namespace {

namespace data = aerolane::sim::data;
using Calls = std::vector<std::string>;

class Recorder final : public MessageOutput, public HostEvents {
public:
    void ShowText(const char* text, std::uint32_t duration) override {
        calls.push_back("text " + std::string(text) + " " + std::to_string(duration));
    }
    void PlayNamedSound(const char* name) override {
        // A text queued without a sound still leads to a call here with null, and building a
        // std::string from null is undefined, so it is spelled out.
        calls.push_back("sound " + std::string(name != nullptr ? name : "(none)"));
    }
    void Add(std::uint32_t event, aerolane::sim::EventHandler) override {
        calls.push_back("attach " + std::to_string(event));
    }
    void Remove(std::uint32_t event, aerolane::sim::EventHandler) override {
        calls.push_back("detach " + std::to_string(event));
    }
    Calls calls;
};

void SIMCALL NoHandler() {}

// The vector starts zeroed, so a block reads as not paused until a test sets that field.
std::vector<std::uint8_t> Block(std::uint16_t rate) {
    std::vector<std::uint8_t> block(data::kDataBlockSize);
    aerolane::StoreLE<std::uint16_t>(block, data::kRate, rate);
    return block;
}

TEST(MessageQueue, RefusesNothingToShowOrNoTime) {
    MessageQueue q;
    EXPECT_EQ(q.Queue(nullptr, nullptr, 3), 0);
    EXPECT_EQ(q.Queue("", "", 3), 0);
    EXPECT_EQ(q.Queue("hello", nullptr, 0), 0);
    EXPECT_TRUE(q.Empty());
    EXPECT_EQ(q.Queue("", "ORB\\Ding", 3), 1) << "a sound alone is something";
    EXPECT_EQ(q.Queue("hello", nullptr, 1), 1);
    EXPECT_EQ(q.Count(), 2U);
    // One second is 1536 units of queue time and 18 of text duration; 3 seconds would make 4608
    // and 54.
    EXPECT_EQ(q.At(1).displayTime, 1536U);
    EXPECT_EQ(q.At(1).textDuration, 18U);
}

TEST(MessageQueue, KeepsACopyOfAtMost255Characters) {
    MessageQueue q;
    std::string text(300, 'a');
    ASSERT_EQ(q.Queue(text.c_str(), nullptr, 1), 1);
    // Changing the caller's string after queuing proves the copy: a kept pointer would show the
    // 'b'.
    text[0] = 'b';
    EXPECT_EQ(std::string(q.At(0).text), std::string(255, 'a'));
}

TEST(MessageQueue, ElevenInOneTickKeepTheLastTen) {
    MessageQueue q;
    Recorder out;
    const std::vector<std::string> texts = {"m1", "m2", "m3", "m4",  "m5", "m6",
                                            "m7", "m8", "m9", "m10", "m11"};
    for (const std::string& t : texts) {
        q.Queue(t.c_str(), nullptr, 1);
    }
    // m11 finds ten entries waiting and pushes out m1 at the front, so m2 to m11 remain.
    ASSERT_EQ(q.Count(), 10U);
    // Six ticks each; the last one goes on the tick after.
    for (int tick = 0; tick < 61; ++tick) {
        q.Step(256, out);
    }
    Calls shown;
    for (const std::string& c : out.calls) {
        if (c.rfind("text ", 0) == 0) {
            // Cuts "m2" out of "text m2 18": 5 skips "text ", and the next space ends the name, so
            // the texts here must hold no spaces.
            shown.push_back(c.substr(5, c.find(' ', 5) - 5));
        }
    }
    EXPECT_EQ(shown, Calls(texts.begin() + 1, texts.end()));
    EXPECT_TRUE(q.Empty());
}

TEST(MessageQueue, FrontStaysForItsTimeAtTheRate) {
    struct Case {
        std::uint16_t rate;
        std::uint32_t seconds;
        int ticksShown;  // ticks from showing the front to showing the next
    };
    // The ticks are 1536 times the seconds, divided by the rate and rounded up: 1536 / 100 gives
    // 16, and a rate of 4000 still shows the entry for one tick.
    const Case cases[] = {{256, 1, 6}, {256, 2, 12}, {512, 1, 3}, {100, 1, 16}, {4000, 1, 1}};
    for (const Case& c : cases) {
        MessageQueue q;
        Recorder out;
        q.Queue("first", nullptr, c.seconds);
        q.Queue("second", nullptr, 1);
        q.Step(c.rate, out);
        ASSERT_EQ(out.calls,
                  (Calls{"text first " + std::to_string(18 * c.seconds), "sound (none)"}));
        int ticks = 0;
        // Showing an entry adds a text and a sound call, so the size leaves 2 when the second one
        // appears. The cap ends the loop if the front never goes.
        while (out.calls.size() == 2 && ticks < 1000) {
            q.Step(c.rate, out);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticksShown) << "rate " << c.rate;
    }
}

TEST(MessageQueue, SoundOnlyEntryShowsNoText) {
    MessageQueue q;
    Recorder out;
    q.Queue("", "ORB\\Ding", 3);
    q.Step(256, out);
    EXPECT_EQ(out.calls, Calls{"sound ORB\\Ding"});
    // The step that shows an entry takes nothing off its time, so all 4608 units are left.
    EXPECT_EQ(q.Remaining(), 3U * 1536);
}

TEST(MessageQueue, AFullQueueDropsTheShownFrontAndShowsTheNextAtOnce) {
    MessageQueue q;
    Recorder out;
    q.Queue("shown", nullptr, 5);
    q.Step(256, out);
    // "shown" and n0 to n8 fill the ten places, and n9 then pushes out the front although it is on
    // screen. n0 must not wait out the rest of those five seconds, so the next step shows it.
    for (int i = 0; i < 10; ++i) {
        q.Queue(("n" + std::to_string(i)).c_str(), nullptr, 1);
    }
    EXPECT_EQ(q.Count(), 10U);
    EXPECT_STREQ(q.At(0).text, "n0");
    out.calls.clear();
    q.Step(256, out);
    EXPECT_EQ(out.calls, (Calls{"text n0 18", "sound (none)"}));
}

TEST(MessageQueue, ForgettingSoundsInARangeKeepsTheTexts) {
    MessageQueue q;
    Recorder out;
    // Two names share one buffer: the first takes bytes 0 to 4 and its terminator byte 5, so the
    // second starts at names + 6. sizeof covers both, where strlen would stop after the first.
    const char names[] = "ORB\\A\0ORB\\B";
    const char* other = "ORB\\C";
    q.Queue("one", names, 1);
    q.Queue("two", other, 1);
    q.Queue("three", names + 6, 1);
    q.ForgetSoundsIn(names, sizeof names);
    ASSERT_EQ(q.Count(), 3U);
    EXPECT_EQ(q.At(0).sound, nullptr);
    EXPECT_EQ(q.At(1).sound, other);
    EXPECT_EQ(q.At(2).sound, nullptr);
    EXPECT_STREQ(q.At(2).text, "three");
}

TEST(HubTimer, AttachesOnQueueStepsAndDetachesWhenEmpty) {
    MessageQueue q;
    Recorder rec;
    HubTimer timer(rec, &NoHandler, q, rec);
    EXPECT_EQ(timer.QueueMessage("", nullptr, 1), 0);
    EXPECT_TRUE(rec.calls.empty()) << "nothing queued, nothing attached";
    EXPECT_EQ(timer.QueueMessage("a", nullptr, 1), 1);
    EXPECT_EQ(timer.QueueMessage("b", nullptr, 1), 1);
    EXPECT_EQ(rec.calls, Calls{"attach 5"}) << "once";

    std::vector<std::uint8_t> block = Block(256);
    aerolane::StoreLE<std::uint16_t>(block, data::kPaused, 1);
    timer.OnTimer(block);
    EXPECT_EQ(rec.calls.size(), 1U) << "paused: nothing";
    aerolane::StoreLE<std::uint16_t>(block, data::kPaused, 0);
    // "a" shows on the first call, "b" on the seventh, and the thirteenth empties the queue and
    // detaches within the same call.
    for (int tick = 0; tick < 13; ++tick) {
        timer.OnTimer(block);
    }
    EXPECT_EQ(rec.calls, (Calls{"attach 5", "text a 18", "sound (none)", "text b 18",
                                "sound (none)", "detach 5"}));
    EXPECT_FALSE(timer.Attached());
}

TEST(HubTimer, StopAllClearsAndDetachesOnce) {
    MessageQueue q;
    Recorder rec;
    HubTimer timer(rec, &NoHandler, q, rec);
    timer.QueueMessage("a", nullptr, 1);
    timer.StopAll();
    timer.StopAll();
    EXPECT_EQ(rec.calls, (Calls{"attach 5", "detach 5"}));
    EXPECT_TRUE(q.Empty());
    EXPECT_EQ(q.Remaining(), 0U);
}

// Writes into the recorder's own list by reference, so thread ticks and queue output appear in
// their true order. The list has to outlive this object.
class FakeThreads final : public TimerThreads {
public:
    explicit FakeThreads(Calls& calls) : calls_(calls) {}
    void Tick() override { calls_.push_back("threads"); }
    bool Idle() const override { return idle; }
    void StopAll() override { calls_.push_back("threads stop"); }
    bool idle = false;

private:
    Calls& calls_;
};

TEST(HubTimer, ThreadsTickBeforeTheQueueAndKeepTheHandlerUntilIdle) {
    MessageQueue q;
    Recorder rec;
    HubTimer timer(rec, &NoHandler, q, rec);
    FakeThreads threads(rec.calls);
    timer.UseThreads(threads);
    // The result tells whether this call did the attaching. Queuing a message afterwards finds the
    // handler in place and adds no second attach.
    EXPECT_TRUE(timer.EnsureAttached());
    EXPECT_FALSE(timer.EnsureAttached()) << "already attached";
    timer.QueueMessage("a", nullptr, 1);
    std::vector<std::uint8_t> block = Block(256);
    timer.OnTimer(block);
    EXPECT_EQ(rec.calls, (Calls{"attach 5", "threads", "text a 18", "sound (none)"}));
    // Six more ticks are enough to empty the queue, so by the eighth only the threads hold the
    // handler.
    for (int tick = 0; tick < 8; ++tick) {
        timer.OnTimer(block);
    }
    EXPECT_TRUE(timer.Attached()) << "the queue is empty, the threads are not";
    threads.idle = true;
    rec.calls.clear();
    timer.OnTimer(block);
    EXPECT_EQ(rec.calls, (Calls{"threads", "detach 5"}));
    // The timer has already detached, yet StopAll still passes the stop on to the threads.
    timer.StopAll();
    EXPECT_EQ(rec.calls.back(), "threads stop");
}

}  // namespace
}  // namespace aerolane::nexus
