// Frame stepping, events, the message pump and scripted flight changes.
#include <cmath>
#include <cstdio>
#include <cstring>

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "common/units.h"
#include "simhost/host_state.h"
#include "simhost/win/menu_description_win32.h"
#include "siminterface/data_block.h"

namespace aerolane::simhost {
namespace {

constexpr double kTwoTo32 = 4294967296.0;
// Messages handled per pump at most, so a message storm cannot stall a frame.
constexpr int kMaxMessagesPerPump = 10000;

std::int64_t LatitudeFromDegrees(double degrees) {
    // Whole units end up in the upper 32 bits and the fraction in the lower 32.
    return std::llround(aerolane::DegreesToLatitudeUnits(degrees) * kTwoTo32);
}

// 2^64 per turn; 180 degrees east is the same place as 180 degrees west.
std::int64_t LongitudeFromDegrees(double degrees) {
    double turns = degrees / 360.0;
    // Brings any angle into 0 to 1 turn, negative ones too: -90 degrees is -0.25, minus floor -1,
    // which gives 0.75.
    turns -= std::floor(turns);
    // Moves the upper half to negative values so that the result fits a signed 64-bit number: 270
    // degrees becomes -0.25 turn, or -2^62. Exactly 180 must become -0.5, because +2^63 would
    // overflow while -2^63 fits.
    if (turns >= 0.5) {
        turns -= 1.0;
    }
    return std::llround(turns * kTwoTo32 * kTwoTo32);
}

}  // namespace

// Runs one frame in a fixed order: scripted changes, viewpoint, repaint, messages, events, sound
// ends, record lists. The changes come first so that handlers see this frame's values, and the
// record lists last so that whatever the handlers did to them is reported under the same frame.
void HostState::StepFrame() {
    if (ended || deinitialised) {
        return;
    }
    // Counted up before anything else, so the first step is frame 1 and entries logged before it
    // carry frame 0.
    ++frame;
    ApplyFlightChanges(frame);
    if (options.viewpointFollowsUser) {
        // After ApplyFlightChanges, or the viewpoint would trail the user's position by one frame.
        // It overwrites a viewpoint set by hand.
        std::memcpy(dataBlock.get() + sim::data::kViewpointPosition,
                    dataBlock.get() + sim::data::kUserPosition, aerolane::kPositionRecordSize);
    }
    // The first frame is repainted whatever the setting. For the repaint and for both ticks below,
    // 0 means off and must be tested before the modulo.
    if (frame == 1 || (options.framesPerRepaint != 0 && frame % options.framesPerRepaint == 0)) {
        RepaintFrame();
    }
    PumpMessages();
    // FireEvent checks deinitialised but not ended, so a frame in which the simulator ends still
    // runs through its remaining events.
    FireEvent(sim::kEventFrame);
    if (options.framesPerTimerTick != 0 && frame % options.framesPerTimerTick == 0) {
        FireEvent(sim::kEventTimer);
    }
    if (options.framesPerPeriodicTick != 0 && frame % options.framesPerPeriodicTick == 0) {
        FireEvent(sim::kEventPeriodic);
    }
    FireEvent(sim::kEventSceneDraw);
    DeliverSoundEnds();
    WatchRecords();
}

void HostState::FireEvent(std::uint32_t event) {
    if (deinitialised) {
        return;
    }
    events.Fire(event, [this, event](sim::EventHandler handler) {
        // Handlers take no arguments. The label, such as "event 3 handler", is a temporary that
        // lasts until CallModule returns, so the pointer must not be kept beyond the call.
        CallModule(reinterpret_cast<const void*>(handler), {}, event,
                   ("event " + std::to_string(event) + " handler").c_str());
    });
}

std::vector<std::string> HostState::MenuBarTitles() const {
    std::vector<std::string> titles;
    // Without a window or a menu the count stays 0 and the list comes back empty.
    HMENU bar = window.Window() != nullptr ? GetMenu(window.Window()) : nullptr;
    const int count = bar != nullptr ? GetMenuItemCount(bar) : 0;
    for (int i = 0; i < count; ++i) {
        char title[64] = {};
        // Read by position, since entries that open a popup have no command id to ask by. Titles
        // are cut to 63 characters.
        GetMenuStringA(bar, static_cast<UINT>(i), title, sizeof title, MF_BYPOSITION);
        titles.emplace_back(title);
    }
    return titles;
}

void HostState::RepaintFrame() {
    if (window.Window() == nullptr) {
        return;
    }
    // Taken right before the redraw, so the comparison below shows only what the redraw itself
    // changed; titles altered earlier are already in this list.
    const std::vector<std::string> before = MenuBarTitles();
    // RDW_UPDATENOW has the paint messages handled before the call returns. Without it, a module
    // that edits the menu while the frame is painted would do so after the second list was taken.
    RedrawWindow(window.Window(), nullptr, nullptr,
                 RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASENOW);
    const std::vector<std::string> after = MenuBarTitles();
    if (after != before) {
        std::string text = "menu bar now:";
        for (const std::string& title : after) {
            text += " \"" + title + "\"";
        }
        Record(Event("menu_bar_changed", std::move(text)).Set("titles", after));
    }
    LogMenuPopups();
}

void HostState::LogMenuPopups() {
    HMENU bar = window.Window() != nullptr ? GetMenu(window.Window()) : nullptr;
    for (const auto& [title, items] : DescribeMenuBarPopups(bar)) {
        // Creates an empty entry for a title not met before, so a popup first seen without items
        // is not logged. Entries are never removed here: a menu that disappears and returns
        // unchanged is not logged again.
        std::string& logged = loggedPopups[title];
        if (logged != items) {
            logged = items;
            Record(Event("menu_popup_changed", "menu " + title + " now: " + items)
                       .Set("title", title)
                       .Set("items", items));
        }
    }
}

void HostState::PumpMessages() {
    MSG message{};
    // The null window takes messages for any window of this thread, and those posted to the thread
    // itself. Messages beyond the limit stay queued for the next pump.
    for (int i = 0; i < kMaxMessagesPerPump && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
         ++i) {
        if (message.message == WM_QUIT) {
            EndSimulator("WM_QUIT");
            // Messages behind WM_QUIT stay in the queue.
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // Dispatching is what lets boxes open and close, so the check follows it.
    WatchModelessDialogs();
}

void HostState::ApplyFlightChanges(std::uint64_t upTo) {
    // Relies on flight being sorted by frame, since it stops at the first later change. With
    // changes at frames 0, 5, 5 and 9 and upTo 5, three are applied and the last one waits. Using
    // <= lets a script loaded in mid-run catch up.
    while (nextFlightChange < flight.size() && flight[nextFlightChange].frame <= upTo) {
        Apply(flight[nextFlightChange]);
        ++nextFlightChange;
    }
}

// Carries out one scripted change and logs it. Most kinds write to the data block here; the others
// pass to a method that does its own logging. Values go in with memcpy because the offsets need
// not be aligned for their types.
void HostState::Apply(const FlightChange& change) {
    using Kind = FlightChange::Kind;
    std::uint8_t* block = dataBlock.get();
    char text[128];
    // Every change is logged as "flight_change" with its own fields.
    auto record = [&](const char* what) {
        // Reads text when called, so each case has to fill text before it calls record.
        return Event("flight_change", text).Set("change", what);
    };
    switch (change.kind) {
        case Kind::kPosition: {
            const std::int64_t lat = LatitudeFromDegrees(change.first);
            const std::int64_t lon = LongitudeFromDegrees(change.second);
            std::memcpy(block + sim::data::kUserPosition + aerolane::kPositionLatitudeOffset, &lat,
                        8);
            std::memcpy(block + sim::data::kUserPosition + aerolane::kPositionLongitudeOffset, &lon,
                        8);
            std::snprintf(text, sizeof text, "flight: position %.6f %.6f", change.first,
                          change.second);
            Record(record("position")
                       .Set("latitude_deg", change.first)
                       .Set("longitude_deg", change.second));
            return;
        }
        case Kind::kAltitude: {
            // Metres with 32 fraction bits: 1.5 m is stored as 6442450944.
            const auto altitude = static_cast<std::int64_t>(std::llround(change.first * kTwoTo32));
            std::memcpy(block + sim::data::kUserAltitude, &altitude, 8);
            std::snprintf(text, sizeof text, "flight: altitude %.1f m", change.first);
            Record(record("altitude").Set("altitude_m", change.first));
            return;
        }
        case Kind::kHeading: {
            const std::uint32_t heading = aerolane::DegreesToAngle32(change.first);
            std::memcpy(block + sim::data::kUserHeading, &heading, 4);
            std::snprintf(text, sizeof text, "flight: heading %.1f", change.first);
            Record(record("heading").Set("heading_deg", change.first));
            return;
        }
        case Kind::kGround:
            block[sim::data::kUserOnGround] = static_cast<std::uint8_t>(change.value);
            std::snprintf(text, sizeof text, "flight: on the ground %u",
                          static_cast<unsigned>(change.value));
            Record(record("ground").Set("on_ground", change.value != 0));
            return;
        case Kind::kElevation: {
            // In 1/256 metre: 100.5 m is stored as 25728.
            const auto elevation = static_cast<std::int32_t>(std::lround(change.first * 256.0));
            std::memcpy(block + sim::data::kGroundElevation, &elevation, 4);
            std::snprintf(text, sizeof text, "flight: ground elevation %.1f m", change.first);
            Record(record("elevation").Set("elevation_m", change.first));
            return;
        }
        case Kind::kPoke: {
            // Keeps the write inside the block. The width must not exceed 4, the size of value; a
            // smaller one takes the low bytes, so 70000 (0x11170) with width 2 stores 0x1170, or
            // 4464.
            if (change.offset + change.width <= sim::data::kDataBlockSize) {
                const auto value = static_cast<std::uint32_t>(change.value);
                std::memcpy(block + change.offset, &value, change.width);
            }
            std::snprintf(text, sizeof text, "flight: data block 0x%04X (%u bytes) = %u",
                          change.offset, change.width, static_cast<unsigned>(change.value));
            Record(record("poke")
                       .Set("offset", change.offset)
                       .Set("width", change.width)
                       .Set("value", static_cast<std::uint32_t>(change.value)));
            return;
        }
        case Kind::kCommand:
            std::snprintf(text, sizeof text, "flight: menu command %u",
                          static_cast<unsigned>(change.value));
            Record(record("command").Set("id", static_cast<std::uint32_t>(change.value)));
            // Sent, not posted, so the window and any module that has subclassed it handle the
            // command before the next change is applied. The event is recorded first and therefore
            // stands ahead of its effects in the log.
            SendMessageA(window.Window(), WM_COMMAND, static_cast<WPARAM>(change.value), 0);
            return;
        case Kind::kEnd:
            EndSimulator("flight script");
            return;
        case Kind::kFill:
            // Also wipes values written by earlier changes, such as the position; changes that
            // should survive belong after the fill in the script.
            FillDataBlock(static_cast<std::uint32_t>(change.value));
            std::snprintf(text, sizeof text, "flight: data block filled with 0x%08X",
                          static_cast<unsigned>(change.value));
            Record(record("fill").SetAddress("pattern", static_cast<std::uint32_t>(change.value)));
            return;
        case Kind::kMenuBar:
            // This and the kinds below log for themselves, so text stays unused.
            ShowMenuBar(change.value != 0);
            return;
        case Kind::kSubclass:
            SetForeignSubclass(change.value != 0);
            return;
        case Kind::kInit:
            InitModuleAgain(change.name);
            return;
        case Kind::kCall:
            CallService(change);
            return;
        case Kind::kPause:
            Pause(static_cast<std::uint32_t>(change.value));
            return;
        case Kind::kProgress:
            DriveProgressBox(change);
            return;
        case Kind::kWindow:
        case Kind::kMask:
        case Kind::kComposed:
        case Kind::kTakeoff:
        case Kind::kLanding:
        case Kind::kRegion:
        case Kind::kSpeed:
        case Kind::kUnits:
            ApplyConditionWrites(change);
            return;
    }
}

// Handles the kinds whose memory writes were worked out beforehand: change.writes holds offset,
// width and value, and this method only copies them and logs the arguments beside the resulting
// writes.
void HostState::ApplyConditionWrites(const FlightChange& change) {
    using Kind = FlightChange::Kind;
    std::string text = "flight: " + change.name;
    for (const FlightChange::Argument& a : change.arguments) {
        text += ' ';
        // Arguments are held unsigned; these two kinds can be negative, so 4294967295 is shown as
        // -1.
        text += change.kind == Kind::kSpeed || change.kind == Kind::kUnits
                    ? std::to_string(static_cast<std::int32_t>(a.value))
                    : std::to_string(a.value);
    }
    std::vector<std::string> writes;
    for (const FlightChange::Write& w : change.writes) {
        // Skips a write that would pass the end of the block. Only bytes of w.value may be copied,
        // so its size limits the width.
        if (w.offset + w.width <= sim::data::kDataBlockSize) {
            std::memcpy(dataBlock.get() + w.offset, &w.value, w.width);
        }
        char one[32];
        std::snprintf(one, sizeof one, "0x%04X=%u", w.offset, w.value);
        writes.emplace_back(one);
    }
    text += " (";
    for (std::size_t i = 0; i < writes.size(); ++i) {
        text += (i == 0 ? "" : ", ") + writes[i];
    }
    text += ")";
    // The name up to its first space, or all of it if there is none.
    const std::string word = change.name.substr(0, change.name.find(' '));
    Event event("flight_change", text);
    event.Set("change", word);
    // at() throws if the change has too few arguments, so the kinds below rely on their counts:
    // four for kComposed, two for kUnits, one for the others that read any.
    const auto value = [&](std::size_t i) { return change.arguments.at(i).value; };
    const auto signedValue = [&](std::size_t i) { return static_cast<std::int32_t>(value(i)); };
    switch (change.kind) {
        case Kind::kWindow:
            event.Set("value", value(0));
            break;
        case Kind::kMask:
            // Takes what follows the first word, so "mask left" would give "left". The name needs
            // that space: without it the start lies past the end and substr throws.
            event.Set("mask", change.name.substr(word.size() + 1)).Set("index", value(0));
            break;
        case Kind::kComposed:
            event.Set("a", value(0)).Set("b", value(1)).Set("c", value(2)).Set("d", value(3));
            break;
        case Kind::kRegion:
            event.Set("code", value(0));
            break;
        case Kind::kSpeed:
            event.Set("value", signedValue(0));
            break;
        case Kind::kUnits:
            event.Set("latitude", signedValue(0)).Set("longitude", signedValue(1));
            break;
        // kTakeoff and kLanding come here; they have no fields beyond the word and the writes.
        default:
            break;
    }
    event.Set("writes", writes);
    Record(event);
}

// For this kind the change's fields have another use: offset is the module id and width the
// service number, so 0x1A and 3 are logged as "call 0x1A/3". The service is looked up among the
// initialised modules and called with the script's arguments.
void HostState::CallService(const FlightChange& change) {
    char id[16];
    std::snprintf(id, sizeof id, "0x%X/%u", change.offset, change.width);
    std::string text = std::string("call ") + id + " (";
    std::vector<std::uint32_t> args;
    for (const FlightChange::Argument& a : change.arguments) {
        text += args.empty() ? "" : ", ";
        if (a.isText) {
            // The service gets a bare pointer, so the string is stored in the host and not left in
            // a local. callTexts has to keep its elements in place as it grows, because pointers
            // to earlier texts are already in args.
            callTexts.push_back(a.text);
            // Arguments are 32 bits wide, so the text's address has to fit in 32 bits.
            args.push_back(static_cast<std::uint32_t>(
                reinterpret_cast<std::uintptr_t>(callTexts.back().c_str())));
            text += DescribeText(a.text);
        } else {
            args.push_back(a.value);
            text += std::to_string(a.value);
        }
    }
    text += ")";
    const void* fn = nullptr;
    for (const auto& m : modules) {
        if (!m->unloaded && m->initialised && m->linkage->moduleId == change.offset) {
            // The loop does not stop at a match, so if several modules share the id, the last one
            // decides.
            fn = reinterpret_cast<const void*>(
                sim::HostService<sim::ServiceProc>(m->linkage, change.width));
        }
    }
    if (fn == nullptr) {
        Record(Event("flight_call", text + ": no such service")
                   .Set("module", change.offset)
                   .Set("service", change.width)
                   .Set("served", false));
        return;
    }
    // Logged before the call, so whatever the service causes stands between this entry and
    // "flight_call_returned".
    Record(Event("flight_call", text)
               .Set("module", change.offset)
               .Set("service", change.width)
               .Set("served", true));
    const std::uint32_t result = CallModule(fn, args, change.width, "flight-script call");
    Record(Event("flight_call_returned",
                 std::string("call ") + id + " returned " + std::to_string(result))
               .Set("module", change.offset)
               .Set("service", change.width)
               .Set("result", result));
}

// Waits in real time while the frame number stands still, and keeps handling messages so that
// windows and boxes stay alive. It returns early if a message ends the simulator.
void HostState::Pause(std::uint32_t milliseconds) {
    Record(Event("flight_change", "flight: pause " + std::to_string(milliseconds) + " ms")
               .Set("change", "pause")
               .Set("milliseconds", milliseconds));
    const DWORD until = GetTickCount() + milliseconds;
    // The signed difference survives the wrap of the tick count: with until at 0x10 and now at
    // 0xFFFFFFF0 it gives 32 ms left. This holds for pauses below 2^31 ms.
    while (!ended && static_cast<std::int32_t>(until - GetTickCount()) > 0) {
        // Wakes on input or after 20 ms at the latest, so the time is checked again even when no
        // message comes.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        PumpMessages();
    }
}

void HostState::DriveProgressBox(const FlightChange& change) {
    // Refreshes the list first, so a box opened since the last pump is found and a closed one is
    // not used.
    WatchModelessDialogs();
    if (modeless.empty()) {
        Record(Event("flight_change", "flight: progress, but no progress box is open")
                   .Set("change", "progress")
                   .Set("box_open", false));
        return;
    }
    // The box noted last, when several are open.
    HWND box = modeless.back().first;
    // No argument means that the box is to be closed; otherwise the first argument is the new
    // position.
    if (change.arguments.empty()) {
        Record(Event("flight_change", "flight: progress box destroyed by its caller")
                   .Set("change", "progress_close"));
        DestroyWindow(box);
        // Records the closing now, in this frame, ahead of any later change in the script.
        WatchModelessDialogs();
        return;
    }
    const std::uint32_t position = change.arguments.front().value;
    Record(Event("flight_change", "flight: progress " + std::to_string(position))
               .Set("change", "progress")
               .Set("box_open", true)
               .Set("position", position));
    // 1025 is the same control id that host_boxes.cpp uses to recognise the progress box. The
    // message is sent, so the bar has moved by the time this returns.
    SendDlgItemMessageA(box, 1025, PBM_SETPOS, position, 0);
}

}  // namespace aerolane::simhost
