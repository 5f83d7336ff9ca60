/*
 * Handles modal dialogs on the thread that called Start. A thread timer, dispatched by the
 * dialog's own message loop, reaches the running instance through gActive and calls Tick, which
 * gathers the modal dialogs, describes each new one, takes the next queued answer, tells the sink
 * and then acts. The open_ list remembers dialogs already handled, so one dialog uses up at most
 * one answer, and counts the ticks until an ignored answer is forced. Start, Tick and Stop belong
 * on one thread, because both the timer and the window search are per thread.
 */
#include "simhost/win/dialog_answerer_win32.h"

#include <algorithm>
#include <optional>

#include "common/ascii_case.h"

namespace aerolane::simhost {
namespace {

using aerolane::EqualsNoCase;

// An answered dialog is ended on its 26th later tick (the first count above 25), so after roughly
// 26 x 20 = 520 ms, or longer when the message loop is busy.
constexpr UINT kTickMs = 20;
// Ticks an answered dialog may stay open before the answerer ends it.
constexpr int kGraceTicks = 25;

// A timer callback gets no user pointer, so the instance to tick is kept here; the last one
// started receives the ticks.
DialogAnswerer* gActive = nullptr;

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (gActive != nullptr) {
        gActive->Tick();
    }
}

// Text beyond 1023 characters is cut off, and a failed read gives an empty string.
std::string TextOf(HWND window) {
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// "#32770" is the system's class for dialogs and message boxes. A dialog without an owner counts
// as modal too; a disabled one does not, which leaves out a dialog waiting beneath a nested one.
bool IsModalDialog(HWND window) {
    if (ClassOf(window) != "#32770" || !IsWindowVisible(window) || !IsWindowEnabled(window)) {
        return false;
    }
    HWND owner = GetWindow(window, GW_OWNER);
    return owner == nullptr || !IsWindowEnabled(owner);
}

BOOL CALLBACK CollectDialog(HWND window, LPARAM found) {
    if (IsModalDialog(window)) {
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    }
    return TRUE;
}

BOOL CALLBACK CollectControl(HWND control, LPARAM record) {
    DialogControl c{GetDlgCtrlID(control), ClassOf(control), TextOf(control),
                    IsWindowVisible(control) != 0, IsWindowEnabled(control) != 0};
    const auto style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
    c.style = style;
    // Check boxes, radio buttons and group boxes share the class "Button", so the type bits of the
    // style have to tell push buttons apart.
    c.pushButton =
        EqualsNoCase(c.className, "Button") &&
        ((style & BS_TYPEMASK) == BS_PUSHBUTTON || (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    if (EqualsNoCase(c.className, "Static") && (style & SS_TYPEMASK) == SS_BITMAP) {
        c.bitmapStatic = true;
        // The bitmap still belongs to the control: it is measured here and must not be deleted.
        auto bitmap =
            reinterpret_cast<HBITMAP>(SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
        BITMAP info{};
        if (bitmap != nullptr && GetObjectA(bitmap, sizeof info, &info) == sizeof info) {
            c.pictureWidth = info.bmWidth;
            c.pictureHeight = info.bmHeight;
        }
    }
    reinterpret_cast<DialogRecord*>(record)->controls.push_back(std::move(c));
    return TRUE;
}

// Drops the mnemonic marks, so a queued "Yes" matches a button whose text is "&Yes".
std::string WithoutAmpersands(std::string text) {
    std::erase(text, '&');
    return text;
}

// The control id of the visible, enabled button captioned `caption`; 0 when none is.
int ButtonCaptioned(const DialogRecord& record, const std::string& caption) {
    for (const DialogControl& c : record.controls) {
        if (c.pushButton && c.visible && c.enabled &&
            EqualsNoCase(WithoutAmpersands(c.text), WithoutAmpersands(caption))) {
            return c.id;
        }
    }
    return 0;
}

}  // namespace

bool DialogAnswerer::Start(Sink sink, bool cancelUnanswered) {
    sink_ = std::move(sink);
    cancelUnanswered_ = cancelUnanswered;
    gActive = this;
    timer_ = SetTimer(nullptr, 0, kTickMs, OnTimer);
    return timer_ != 0;
}

void DialogAnswerer::Stop() {
    if (timer_ != 0) {
        KillTimer(nullptr, timer_);
        timer_ = 0;
    }
    // Another instance may have started since; its ticks must go on.
    if (gActive == this) {
        gActive = nullptr;
    }
}

void DialogAnswerer::Tick() {
    std::vector<HWND> dialogs;
    EnumThreadWindows(GetCurrentThreadId(), CollectDialog, reinterpret_cast<LPARAM>(&dialogs));
    // Windows can reuse a handle, so an entry for a closed dialog could make a new dialog look
    // already handled.
    std::erase_if(open_, [](const Open& o) { return !IsWindow(o.dialog); });
    for (HWND dialog : dialogs) {
        auto seen = std::find_if(open_.begin(), open_.end(),
                                 [dialog](const Open& o) { return o.dialog == dialog; });
        if (seen != open_.end()) {
            if (seen->answer != 0 && ++seen->ticks > kGraceTicks) {
                EndDialog(dialog, seen->answer);
            }
            continue;
        }
        DialogRecord record;
        Describe(dialog, record);
        std::optional<Answer> answer;
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
            if (!answer->caption.empty()) {
                // The answer is used up even when no button has its caption; the dialog then goes
                // on as unanswered, with the caption kept in the record.
                answer->controlId = ButtonCaptioned(record, answer->caption);
                if (answer->controlId == 0) {
                    record.missingButton = answer->caption;
                    answer.reset();
                }
            }
        }
        if (answer && answer->leaveOpen) {
            // Seen, left for a person; never ended by the answerer.
            record.leftOpen = true;
            open_.push_back({dialog, 0, 0});
        } else if (!answer) {
            // Answer 0: seen, left alone.
            record.answer = cancelUnanswered_ ? IDCANCEL : 0;
            record.answered = false;
            // Starting at the limit, a cancelled dialog that is still open gets EndDialog again on
            // the next tick (26 > 25). With answer 0 the count is never looked at.
            open_.push_back({dialog, record.answer, kGraceTicks});
        } else {
            record.answer = answer->controlId;
            record.answered = true;
            open_.push_back({dialog, record.answer, 0});
        }
        // The dialog is already in open_, so a sink that pumps messages cannot make a nested Tick
        // answer it twice.
        if (sink_) {
            sink_(record);
        }
        if (record.answered) {
            // Posted, not sent: the press is handled after Tick returns, so a handler that opens
            // another dialog does not run inside this loop.
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(record.answer, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, record.answer)));
        } else if (record.answer == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
        }
    }
}

void DialogAnswerer::Describe(HWND dialog, DialogRecord& record) {
    record.title = TextOf(dialog);
    // CollectControl only appends, so a reused record must start empty. Nested child windows are
    // listed as well.
    record.controls.clear();
    EnumChildWindows(dialog, CollectControl, reinterpret_cast<LPARAM>(&record));
}

}  // namespace aerolane::simhost
