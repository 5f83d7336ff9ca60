// Answers modal dialogs and message boxes from inside their own message loop,
// as a user would: a thread timer looks for an enabled dialog whose owner is
// disabled (the sign of a modal loop), records its texts and presses the next
// queued control id or caption (WM_COMMAND with BN_CLICKED), or leaves it
// open when asked to. Without a queued answer the
// dialog is left to whoever else answers it, or, when asked to, ended with
// IDCANCEL; a dialog that ignores its answer is ended with the answer after a
// few more ticks, so no test waits for ever.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "simhost/sim_host.h"

namespace aerolane::simhost {

class DialogAnswerer {
public:
    using Sink = std::function<void(const DialogRecord&)>;

    DialogAnswerer() = default;
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;
    ~DialogAnswerer() { Stop(); }

    bool Start(Sink sink, bool cancelUnanswered);
    void Stop();
    void Queue(int controlId) { answers_.push_back({controlId, {}, false}); }
    void QueueCaption(std::string caption) { answers_.push_back({0, std::move(caption), false}); }
    void QueueLeftOpen() { answers_.push_back({0, {}, true}); }
    std::size_t Pending() const { return answers_.size(); }

    // One look for a modal dialog of this thread (the timer calls it).
    void Tick();

    // The controls of a dialog as the answerer records them.
    static void Describe(HWND dialog, DialogRecord& record);

private:
    struct Open {
        HWND dialog;
        int answer;
        int ticks;
    };
    struct Answer {
        int controlId;
        std::string caption;  // when not empty: the button with this caption
        bool leaveOpen;
    };
    UINT_PTR timer_ = 0;
    Sink sink_;
    bool cancelUnanswered_ = false;
    std::deque<Answer> answers_;
    std::vector<Open> open_;
};

}  // namespace aerolane::simhost
