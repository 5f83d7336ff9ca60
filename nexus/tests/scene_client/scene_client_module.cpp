// A client of the hub for the stand-in host's JSON log, until client
// descriptors can place objects: at init it adds two objects through
// Nexus's service 10, 100 m and 200 m north of where the scripted flight
// puts the user; every frame it moves the second one a metre north through
// its own block's position; on frame 7 it removes the first through
// service 12, at deinit the second. When Nexus offers no service 10 it
// only says so on screen (the test is then skipped).
#include <cstdint>

#include "nexus/layout/scene_layout.h"
#include "siminterface/host_services.h"
#include "siminterface/nexus_services.h"

namespace sim = aerolane::sim;
namespace ns = aerolane::sim::nexus_services;
using aerolane::nexus::ObjectBlock;

namespace {

std::int32_t SIMCALL Init();
std::int32_t SIMCALL Deinit();

using ObjectFn = std::int32_t(SIMCALL*)(void* object);

// An object block with room for its variables.
struct Object {
    ObjectBlock block;
    std::uint8_t variables[128];
};

constexpr std::int64_t kUnit = std::int64_t{1} << 32;
// Latitude units of the flight's 47.5 degrees north, and its 8.5 degrees
// east as a longitude.
constexpr std::int64_t kUserLatitude = 5'278'701;
constexpr std::int64_t kUserLongitude = 435'548'123'962'586'624;

const std::uint8_t kNearModel[8] = {0x4E, 0x45, 0x41, 0x52};
const std::uint8_t kFarModel[8] = {0x46, 0x41, 0x52};
Object gStill{};
Object gMoving{};
std::uint32_t gFrames = 0;

}  // namespace

extern "C" {
__declspec(dllexport) sim::ImportEntry ImportTable[] = {
    {sim::kModuleEvents, nullptr},
    {sim::kModuleText, nullptr},
    {sim::kModuleNexus, nullptr},
    {0, nullptr},
};
__declspec(dllexport) sim::ModuleLinkage Linkage = {0x7E60, Init, Deinit, {0, 0, 0}};
}

namespace {

constexpr std::size_t kEvents = 0;
constexpr std::size_t kText = 1;
constexpr std::size_t kNexus = 2;

ObjectFn NexusService(std::size_t k) {
    return sim::HostService<ObjectFn>(ImportTable[kNexus].linkage, k);
}

void Say(const char* text) {
    sim::HostService<sim::ShowTextFn>(ImportTable[kText].linkage, sim::kShowText)(
        text, sim::kShowTextStyle, 2 * sim::kShowTextTicksPerSecond, 0);
}

void Place(Object& object, std::int64_t metresNorth) {
    object.block.farModel = reinterpret_cast<aerolane::nexus::Address>(kFarModel);
    object.block.nearModel = reinterpret_cast<aerolane::nexus::Address>(kNearModel);
    object.block.visibleRange = 5000;
    object.block.nearRange = 1000;
    object.block.objectFlags = aerolane::nexus::object_flags::kHoldsAddresses;
    object.block.position.latitude = (kUserLatitude + metresNorth) * kUnit;
    object.block.position.longitude = kUserLongitude;
    object.block.position.heading = 0x4000'0000;  // east
}

void Remove(Object& object) {
    if (ObjectFn remove = NexusService(ns::kRemoveSceneObject)) {
        remove(&object);
    }
}

void SIMCALL OnFrame() {
    ++gFrames;
    gMoving.block.position.latitude += kUnit;
    if (gFrames == 7) {
        Remove(gStill);
    }
}

std::int32_t SIMCALL Init() {
    ObjectFn add = NexusService(ns::kAddSceneObject);
    if (add == nullptr) {
        Say("scene client: Nexus has no service 10 (AddSceneObject) yet");
        return 1;
    }
    Place(gStill, 100);
    Place(gMoving, 200);
    const bool added = add(&gStill) == 1 && add(&gMoving) == 1;
    Say(added ? "scene client: 2 objects added" : "scene client: AddSceneObject refused");
    sim::HostService<sim::AddEventHandlerFn>(ImportTable[kEvents].linkage, sim::kAddEventHandler)(
        sim::kEventFrame, OnFrame);
    return 1;
}

std::int32_t SIMCALL Deinit() {
    if (NexusService(ns::kAddSceneObject) == nullptr) {
        return 1;
    }
    sim::HostService<sim::RemoveEventHandlerFn>(
        ImportTable[kEvents].linkage, sim::kRemoveEventHandler)(sim::kEventFrame, OnFrame);
    Remove(gMoving);
    return 1;
}

}  // namespace
