// A module that uses the hub's menu as a client would: at init it adds a tree
// of items through services 0-2 (a leading separator, plain items, one that
// stays enabled while the main switch is off, a submenu, an empty popup and
// an item it removes again); choosing an item puts a text on screen naming
// its slot, so a run's log shows which commands reached it.
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "siminterface/host_services.h"
#include "siminterface/nexus_services.h"

namespace sim = aerolane::sim;
namespace ns = aerolane::sim::nexus_services;

namespace {

std::int32_t SIMCALL Init();
std::int32_t SIMCALL Deinit();

}  // namespace

extern "C" {
__declspec(dllexport) sim::ImportEntry ImportTable[] = {
    {sim::kModuleNexus, nullptr},
    {sim::kModuleText, nullptr},
    {0, nullptr},
};
__declspec(dllexport) sim::Linkage<1> Linkage = {{0x7E61, &Init, &Deinit, {0, 0, 0}}, {nullptr}};
}

namespace {

constexpr std::uint32_t kPopup = MF_POPUP;
constexpr std::uint32_t kSeparator = MF_SEPARATOR;
constexpr std::uint32_t kEnabledWhenOff = 0x20000;

using AddFn = std::uint32_t(SIMCALL*)(std::uint32_t, const char*, const void*, std::uint32_t);
using RemoveFn = std::int32_t(SIMCALL*)(std::uint32_t, const char*, std::uint32_t);

char gShown[64];

std::int32_t SIMCALL OnItem(HWND /*window*/, std::uint32_t slot, std::uint32_t* /*flags*/,
                            const void* /*item*/) {
    std::snprintf(gShown, sizeof gShown, "menu client: item %u chosen", slot);
    auto show = sim::HostService<sim::ShowTextFn>(ImportTable[1].linkage, sim::kShowText);
    if (show != nullptr) {
        show(gShown, sim::kShowTextStyle, 2 * sim::kShowTextTicksPerSecond, 0);
    }
    return 0;
}

std::int32_t SIMCALL Init() {
    auto add = sim::HostService<AddFn>(ImportTable[0].linkage, ns::kAddMenuItem);
    auto remove = sim::HostService<RemoveFn>(ImportTable[0].linkage, ns::kRemoveMenuItem);
    if (add == nullptr || remove == nullptr) {
        return 0;
    }
    const void* item = reinterpret_cast<const void*>(&OnItem);
    add(0, "-", nullptr, kSeparator);
    add(0, "Traffic &Report", item, 0);
    add(0, "Always &On", item, kEnabledWhenOff);
    add(0, "Gone", item, 0);
    add(0, "--", nullptr, kSeparator);
    const std::uint32_t airports = add(0, "&Airports", nullptr, kPopup);
    add(airports, "LIPZ Venice", item, 0);
    add(airports, "LOWW Vienna", item, kEnabledWhenOff);
    add(0, "Empty", nullptr, kPopup);
    remove(0, "Gone", 0);
    return 1;
}

std::int32_t SIMCALL Deinit() {
    auto remove = sim::HostService<RemoveFn>(ImportTable[0].linkage, ns::kRemoveMenuItem);
    if (remove != nullptr) {
        remove(0, "&Airports", 0);
    }
    return 1;
}

}  // namespace
