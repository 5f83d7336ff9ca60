// Frame stepping, events, the message pump and scripted flight changes.
#include <cmath>
#include <cstdio>
#include <cstring>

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
    return std::llround(aerolane::DegreesToLatitudeUnits(degrees) * kTwoTo32);
}

// 2^64 per turn; 180 degrees east is the same place as 180 degrees west.
std::int64_t LongitudeFromDegrees(double degrees) {
    double turns = degrees / 360.0;
    turns -= std::floor(turns);
    if (turns >= 0.5) {
        turns -= 1.0;
    }
    return std::llround(turns * kTwoTo32 * kTwoTo32);
}

}  // namespace

void HostState::StepFrame() {
    if (ended || deinitialised) {
        return;
    }
    ++frame;
    ApplyFlightChanges(frame);
    if (options.viewpointFollowsUser) {
        std::memcpy(dataBlock.get() + sim::data::kViewpointPosition,
                    dataBlock.get() + sim::data::kUserPosition, aerolane::kPositionRecordSize);
    }
    if (frame == 1 || (options.framesPerRepaint != 0 && frame % options.framesPerRepaint == 0)) {
        RepaintFrame();
    }
    PumpMessages();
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
        CallModule(reinterpret_cast<const void*>(handler), {}, event,
                   ("event " + std::to_string(event) + " handler").c_str());
    });
}

std::vector<std::string> HostState::MenuBarTitles() const {
    std::vector<std::string> titles;
    HMENU bar = window.Window() != nullptr ? GetMenu(window.Window()) : nullptr;
    const int count = bar != nullptr ? GetMenuItemCount(bar) : 0;
    for (int i = 0; i < count; ++i) {
        char title[64] = {};
        GetMenuStringA(bar, static_cast<UINT>(i), title, sizeof title, MF_BYPOSITION);
        titles.emplace_back(title);
    }
    return titles;
}

void HostState::RepaintFrame() {
    if (window.Window() == nullptr) {
        return;
    }
    const std::vector<std::string> before = MenuBarTitles();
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
    for (int i = 0; i < kMaxMessagesPerPump && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
         ++i) {
        if (message.message == WM_QUIT) {
            EndSimulator("WM_QUIT");
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void HostState::ApplyFlightChanges(std::uint64_t upTo) {
    while (nextFlightChange < flight.size() && flight[nextFlightChange].frame <= upTo) {
        Apply(flight[nextFlightChange]);
        ++nextFlightChange;
    }
}

void HostState::Apply(const FlightChange& change) {
    using Kind = FlightChange::Kind;
    std::uint8_t* block = dataBlock.get();
    char text[128];
    // Every change is logged as "flight_change" with its own fields.
    auto record = [&](const char* what) {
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
            const auto elevation = static_cast<std::int32_t>(std::lround(change.first * 256.0));
            std::memcpy(block + sim::data::kGroundElevation, &elevation, 4);
            std::snprintf(text, sizeof text, "flight: ground elevation %.1f m", change.first);
            Record(record("elevation").Set("elevation_m", change.first));
            return;
        }
        case Kind::kPoke: {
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
            SendMessageA(window.Window(), WM_COMMAND, static_cast<WPARAM>(change.value), 0);
            return;
        case Kind::kEnd:
            EndSimulator("flight script");
            return;
        case Kind::kFill:
            FillDataBlock(static_cast<std::uint32_t>(change.value));
            std::snprintf(text, sizeof text, "flight: data block filled with 0x%08X",
                          static_cast<unsigned>(change.value));
            Record(record("fill").SetAddress("pattern", static_cast<std::uint32_t>(change.value)));
            return;
        case Kind::kMenuBar:
            ShowMenuBar(change.value != 0);
            return;
        case Kind::kSubclass:
            SetForeignSubclass(change.value != 0);
            return;
        case Kind::kInit:
            InitModuleAgain(change.name);
            return;
    }
}

}  // namespace aerolane::simhost
