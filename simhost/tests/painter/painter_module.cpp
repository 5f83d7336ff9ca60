// A module for the host's log tests that draws and keeps records as the hub
// does, without being the hub: a 12-byte record list whose records name its
// objects, one model drawn every frame at a position moving north by a metre
// a frame, a second record added on frame 5 and the first removed on frame 7.
#include <cstdint>

#include "common/position.h"
#include "siminterface/host_services.h"
#include "siminterface/record_list.h"

namespace sim = aerolane::sim;

namespace {

std::int32_t SIMCALL Init();
std::int32_t SIMCALL Deinit();

struct Record {
    const void* object;
    std::uint32_t unused[2];
};
static_assert(sizeof(Record) == 12);

const std::uint8_t kModel[4] = {0x22, 0, 0, 0};
std::uint8_t gFirst[56];
std::uint8_t gSecond[56];
aerolane::PositionRecord gWhere{};
sim::RecordList gRecords{};
std::uint32_t gFrames = 0;

}  // namespace

extern "C" {
__declspec(dllexport) sim::ImportEntry ImportTable[] = {
    {sim::kModuleCore, nullptr},
    {sim::kModuleEvents, nullptr},
    {sim::kModuleScenery, nullptr},
    {0, nullptr},
};
__declspec(dllexport) sim::ModuleLinkage Linkage = {0x7E5A, Init, Deinit, {0, 0, 0}};
}

namespace {

template <typename Fn>
Fn Service(std::size_t import, std::size_t k) {
    return sim::HostService<Fn>(ImportTable[import].linkage, k);
}

void Add(const void* object) {
    auto* record = static_cast<Record*>(Service<sim::ListAppendFn>(0, sim::kListAppend)(&gRecords));
    if (record != nullptr) {
        record->object = object;
    }
}

void Remove(const void* object) {
    auto* records = reinterpret_cast<Record*>(gRecords.elements);
    for (std::uint32_t i = 0; i < gRecords.count; ++i) {
        if (records[i].object == object) {
            Service<sim::ListRemoveFn>(0, sim::kListRemove)(&gRecords, &records[i]);
            return;
        }
    }
}

void SIMCALL OnFrame() {
    ++gFrames;
    gWhere.latitude += std::int64_t{1} << 32;
    if (gFrames == 5) {
        Add(gSecond);
    } else if (gFrames == 7) {
        Remove(gFirst);
    }
}

void SIMCALL OnDraw() {
    Service<sim::DrawModelFn>(2, sim::kDrawModel)(kModel, &gWhere);
}

std::int32_t SIMCALL Init() {
    gRecords.elementSize = sizeof(Record);
    gWhere.latitude = std::int64_t{5'278'701} << 32;  // about 47.5 degrees north
    gWhere.heading = 0x4000'0000;                     // east
    Add(gFirst);
    auto attach = Service<sim::AddEventHandlerFn>(1, sim::kAddEventHandler);
    attach(sim::kEventFrame, OnFrame);
    attach(sim::kEventSceneDraw, OnDraw);
    return 1;
}

std::int32_t SIMCALL Deinit() {
    auto detach = Service<sim::RemoveEventHandlerFn>(1, sim::kRemoveEventHandler);
    detach(sim::kEventFrame, OnFrame);
    detach(sim::kEventSceneDraw, OnDraw);
    Service<sim::ListFreeFn>(0, sim::kListFree)(&gRecords);
    return 1;
}

}  // namespace
