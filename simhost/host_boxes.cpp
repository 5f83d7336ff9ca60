// Boxes the modules show: modal dialogs as the answerer saw and answered
// them, and modeless dialogs (progress boxes) from when they open to when
// they close. The hub's own templates are told by their controls.
#include <algorithm>

#include "simhost/host_state.h"

namespace aerolane::simhost {
namespace {

// Controls of the hub's message box (template 103) and progress box (104).
constexpr int kTitleControl = 1000;
constexpr int kTextControl = 1001;
constexpr int kPictureControl = 1002;
constexpr int kProgressControl = 1025;

// First control with this id, or null. The pointer leads into the record, so it must not outlive
// the record or a change to its controls.
const DialogControl* Control(const DialogRecord& record, int id) {
    const auto it = std::find_if(record.controls.begin(), record.controls.end(),
                                 [id](const DialogControl& c) { return c.id == id; });
    return it != record.controls.end() ? &*it : nullptr;
}

}  // namespace

// Quotes the text and escapes line breaks, quotes and backslashes, so a description stays on one
// line and its end can be told. A text of a, line feed, b comes out as "a\nb".
std::string DescribeText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

namespace {

std::string TemplateOf(const DialogRecord& record) {
    // Both the title and the picture control are needed; a box with control 1000 alone goes on to
    // the progress test.
    if (Control(record, kTitleControl) != nullptr && Control(record, kPictureControl) != nullptr) {
        return "template 103";
    }
    if (Control(record, kProgressControl) != nullptr) {
        return "template 104";
    }
    return "own template";
}

std::string Buttons(const DialogRecord& record) {
    std::string out;
    for (const DialogControl& c : record.controls) {
        // Lists only the buttons a user could press at that moment; hidden or disabled ones are
        // left out here and in ButtonList.
        if (c.pushButton && c.visible && c.enabled) {
            out += (out.empty() ? "" : ", ") + std::to_string(c.id) + " " + DescribeText(c.text);
        }
    }
    return out.empty() ? "none" : out;
}

std::string Picture(const DialogRecord& record) {
    for (const DialogControl& c : record.controls) {
        // The first bitmap control decides. If its picture has no width the answer is "none", and
        // later bitmap controls are not looked at.
        if (c.bitmapStatic) {
            return c.pictureWidth > 0
                       ? std::to_string(c.pictureWidth) + "x" + std::to_string(c.pictureHeight)
                       : "none";
        }
    }
    return "none";
}

std::string Answer(const DialogRecord& record) {
    // A missing button is put in front of the outcome and does not replace it, as in: no button
    // "Yes", unanswered, cancelled.
    std::string out = record.missingButton.empty()
                          ? ""
                          : "no button " + DescribeText(record.missingButton) + ", ";
    if (record.answered) {
        return out + "answered with " + std::to_string(record.answer);
    }
    // Tested before the answer number, so a box left open is not described as cancelled whatever
    // number it carries.
    if (record.leftOpen) {
        return out + "left open";
    }
    return out + (record.answer == 0 ? "open, nothing queued" : "unanswered, cancelled");
}

}  // namespace

std::string DescribeDialog(const DialogRecord& record) {
    std::string text = (record.modal ? "box " : "progress box ") + DescribeText(record.title) +
                       ", " + TemplateOf(record);
    if (const DialogControl* title = Control(record, kTitleControl)) {
        text += ", title " + DescribeText(title->text);
    }
    if (const DialogControl* body = Control(record, kTextControl)) {
        text += ", text " + DescribeText(body->text);
    }
    if (!record.modal) {
        // A modeless box has no answer to tell, so its line ends with its state, and buttons and
        // picture are left out.
        return text + (record.closed ? ": closed" : ": opened");
    }
    return text + ", buttons " + Buttons(record) + ", picture " + Picture(record) + ": " +
           Answer(record);
}

namespace {

int TemplateNumber(const DialogRecord& record) {
    const std::string name = TemplateOf(record);
    // Compares with the exact words TemplateOf returns; changing them there would turn both
    // numbers into 0, which stands for a module's own template.
    return name == "template 103" ? 103 : name == "template 104" ? 104 : 0;
}

std::vector<std::string> ButtonList(const DialogRecord& record) {
    std::vector<std::string> out;
    for (const DialogControl& c : record.controls) {
        if (c.pushButton && c.visible && c.enabled) {
            out.push_back(std::to_string(c.id) + " " + c.text);
        }
    }
    return out;
}

// Makes the same tests in the same order as Answer, so the "outcome" field and the description
// agree; keep the two in step.
const char* Outcome(const DialogRecord& record) {
    if (!record.modal) {
        return record.closed ? "closed" : "opened";
    }
    if (record.answered) {
        return "answered";
    }
    if (record.leftOpen) {
        return "left_open";
    }
    return record.answer == 0 ? "open" : "cancelled";
}

Event DialogEvent(const DialogRecord& record) {
    Event event(record.modal ? "box" : "progress_box", DescribeDialog(record));
    // "caption" is the record's own title, while "title" below is the text of control 1000,
    // present only if the box has that control.
    event.Set("caption", record.title).Set("template", TemplateNumber(record));
    if (const DialogControl* title = Control(record, kTitleControl)) {
        event.Set("title", title->text);
    }
    if (const DialogControl* body = Control(record, kTextControl)) {
        event.Set("text", body->text);
    }
    if (record.modal) {
        event.Set("buttons", ButtonList(record)).Set("picture", Picture(record));
        if (!record.missingButton.empty()) {
            event.Set("missing_button", record.missingButton);
        }
        event.Set("answer", record.answer);
    }
    return event.Set("outcome", Outcome(record));
}

}  // namespace

void HostState::OnDialogSeen(DialogRecord record) {
    record.frame = frame;
    // Logged before the move below empties the record.
    Record(DialogEvent(record));
    dialogs.push_back(std::move(record));
}

namespace {

// Carries the main window into the enumeration callback and the matching dialogs back out.
struct Found {
    HWND owner;
    std::vector<HWND> dialogs;
};

BOOL CALLBACK CollectModeless(HWND window, LPARAM found) {
    auto* f = reinterpret_cast<Found*>(found);
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    // #32770 is the window class of standard dialogs. A modal dialog disables its owner while it
    // is up, so requiring an enabled owner leaves those to the answerer and takes only modeless
    // boxes.
    if (std::string(name) == "#32770" && IsWindowVisible(window) &&
        GetWindow(window, GW_OWNER) == f->owner && IsWindowEnabled(f->owner)) {
        f->dialogs.push_back(window);
    }
    // TRUE keeps the enumeration going; FALSE would stop it at this window.
    return TRUE;
}

}  // namespace

// Compares the boxes known so far with the windows now on screen: closings are reported first,
// then new boxes. A box that is merely hidden counts as closed, and is reported as opened again if
// it comes back.
void HostState::WatchModelessDialogs() {
    for (auto it = modeless.begin(); it != modeless.end();) {
        if (IsWindow(it->first) && IsWindowVisible(it->first)) {
            ++it;
            continue;
        }
        // The stored record is used because the window may no longer exist, so a closing is
        // described with the texts the box had when it was first seen.
        DialogRecord record = std::move(it->second);
        record.closed = true;
        OnDialogSeen(std::move(record));
        it = modeless.erase(it);
    }
    // Comes after the loop above, so closings are still reported when the main window is gone.
    if (window.Window() == nullptr) {
        return;
    }
    Found found{window.Window(), {}};
    // Looks only at windows of the calling thread, so this has to run on the thread that creates
    // the boxes.
    EnumThreadWindows(GetCurrentThreadId(), CollectModeless, reinterpret_cast<LPARAM>(&found));
    for (HWND dialog : found.dialogs) {
        if (std::any_of(modeless.begin(), modeless.end(),
                        [dialog](const auto& m) { return m.first == dialog; })) {
            continue;
        }
        DialogRecord record;
        DialogAnswerer::Describe(dialog, record);
        record.modal = false;
        // Stores a copy: this one serves the closing report later, the other is moved into the log
        // now.
        modeless.emplace_back(dialog, record);
        OnDialogSeen(std::move(record));
    }
}

}  // namespace aerolane::simhost
