// Modules 3, 4, 14, 20, 22, 23 and 39, and the installation of every record.
#include <cstdio>
#include <cstring>

#include "simhost/core/scenery_code.h"
#include "simhost/host_state.h"

namespace aerolane::simhost {

// Serves the smaller simulator modules and sets up the records of all host modules. The services
// are thin adapters: they replace null pointers or an absent host with fixed answers, then call
// the geometry and scenery helpers or the current HostState. Event handlers, drawn models and
// shown texts also leave entries in the host's log. InstallServices is the entry point; it resets
// the records, has module 1 filled by InstallCoreServices, adds the services defined here and
// finishes with TrapUnserved.
void InstallCoreServices(HostState& state);

namespace {

void SIMCALL DistanceAndBearingService(const PositionRecord* from, const PositionRecord* to,
                                       std::uint32_t* bearing, std::uint32_t* distance) {
    // Starts at zero so that a missing position still gives defined results. Each output is
    // optional, and one that is given is written on every path.
    DistanceBearing result{0, 0};
    if (from != nullptr && to != nullptr) {
        result = DistanceAndBearing(*from, *to);
    }
    if (bearing != nullptr) {
        *bearing = result.bearing;
    }
    if (distance != nullptr) {
        *distance = result.distance;
    }
}

// Serves the log alone. An event number without a name here can still be attached and is logged as
// "unknown".
const char* EventName(std::uint32_t event) {
    switch (event) {
        case sim::kEventFrame:
            return "frame";
        case sim::kEventTimer:
            return "timer";
        case sim::kEventPeriodic:
            return "periodic";
        case sim::kEventSceneDraw:
            return "scene drawing";
        default:
            return "unknown";
    }
}

std::int32_t SIMCALL AddEventHandlerService(std::uint32_t event, sim::EventHandler handler) {
    HostState* host = CurrentHost();
    // A missing host and a handler that Add turns down look the same to the module: both return 0,
    // and neither leaves a log entry.
    if (host == nullptr || !host->events.Add(event, handler)) {
        return 0;
    }
    char text[96];
    // The count is read after Add and so includes the new handler: the first one attached to an
    // event logs "1 now".
    std::snprintf(text, sizeof text, "event %u (%s): handler attached, %zu now", event,
                  EventName(event), host->events.Count(event));
    host->Record(Event("handler_attached", text)
                     .Set("number", event)
                     .Set("name", EventName(event))
                     .Set("count", host->events.Count(event))
                     .SetAddress("handler", reinterpret_cast<const void*>(handler)));
    return 1;
}

std::int32_t SIMCALL RemoveEventHandlerService(std::uint32_t event, sim::EventHandler handler) {
    HostState* host = CurrentHost();
    if (host == nullptr || !host->events.Remove(event, handler)) {
        return 0;
    }
    char text[96];
    // Counted after the removal, so taking off the last handler logs "0 left".
    std::snprintf(text, sizeof text, "event %u (%s): handler detached, %zu left", event,
                  EventName(event), host->events.Count(event));
    host->Record(Event("handler_detached", text)
                     .Set("number", event)
                     .Set("name", EventName(event))
                     .Set("count", host->events.Count(event))
                     .SetAddress("handler", reinterpret_cast<const void*>(handler)));
    return 1;
}

void SIMCALL DrawModelService(const void* model, const PositionRecord* position) {
    HostState* host = CurrentHost();
    if (host == nullptr) {
        return;
    }
    // Works on a copy, so the entry keeps the position as it was at this call even if the module
    // reuses its record for the next model. A null position is drawn at a value-initialised
    // record.
    const PositionRecord where = position != nullptr ? *position : PositionRecord{};
    // Stored before the trace test, because Draws() must hold the draws of all frames while the
    // log may be thinned by traceEvery. The original pointer is kept beside the copy to tell which
    // record was passed, null included.
    host->draws.push_back({model, where, host->frame, position});
    if (!host->Traced()) {
        return;
    }
    const PositionDegrees at = ToDegrees(where);
    char text[128];
    std::snprintf(text, sizeof text, "model %p drawn at %.6f %.6f, %.1f m, heading %.1f", model,
                  at.latitude, at.longitude, at.altitude, at.heading);
    // Logs the position twice: in degrees and metres for a reader, and as the raw fields, which
    // show exact values that the conversion or the rounded text could hide.
    host->Record(Event("model_drawn", text)
                     .SetAddress("model", model)
                     .SetAddress("position_at", position)
                     .Set("latitude_deg", at.latitude)
                     .Set("longitude_deg", at.longitude)
                     .Set("altitude_m", at.altitude)
                     .Set("heading_deg", at.heading)
                     .Set("pitch_deg", at.pitch)
                     .Set("bank_deg", at.bank)
                     .Set("latitude_raw", where.latitude)
                     .Set("longitude_raw", where.longitude)
                     .Set("altitude_raw", where.altitude)
                     .Set("pitch_raw", where.pitch)
                     .Set("bank_raw", where.bank)
                     .Set("heading_raw", where.heading));
}

const void* SIMCALL NextInstructionService(const void* instruction) {
    return NextInstruction(static_cast<const std::uint8_t*>(instruction));
}

void SIMCALL SinCosService(std::uint32_t angle16, std::int32_t* sine, std::int32_t* cosine) {
    SinCos(angle16, sine, cosine);
}

void SIMCALL EastToLongitudeService(const std::int64_t* east, const PositionRecord* at,
                                    std::int64_t* longitudeOffset) {
    // Without a place for the result there is nothing to do. If just an input is missing, the
    // offset is set to 0, which leaves a longitude it is added to unchanged.
    if (longitudeOffset == nullptr) {
        return;
    }
    *longitudeOffset = east != nullptr && at != nullptr ? EastToLongitude(*east, *at) : 0;
}

std::uint32_t SIMCALL Random16Service() {
    HostState* host = CurrentHost();
    // The numbers come from one generator in the host, shared by all modules that call this, so an
    // extra call by one module shifts what the others get.
    return host != nullptr ? host->random.Next() : 0;
}

// The fourth argument is ignored but remains part of the signature and of the 4 words stated at
// installation.
void SIMCALL ShowTextService(const char* text, std::uint32_t style, std::uint32_t duration,
                             std::uint32_t) {
    HostState* host = CurrentHost();
    if (host == nullptr) {
        return;
    }
    host->texts.push_back({TextOf(text), style, duration, host->frame});
    // Duration counts eighteenths of a second, the length of one frame: 36 is logged as "36/18 s"
    // and means two seconds.
    host->Record(Event("text_shown", "text shown for " + std::to_string(duration) + "/18 s: \"" +
                                         TextOf(text) + "\"")
                     .Set("text", TextOf(text))
                     .Set("style", style)
                     .Set("duration", duration));
}

std::int32_t SIMCALL SelectByNameService(const char* name) {
    HostState* host = CurrentHost();
    return host != nullptr ? host->SelectByName(name) : 0;
}

std::int32_t SIMCALL GetNameService(const void* object, std::uint32_t what, char* buffer,
                                    std::uint32_t size) {
    HostState* host = CurrentHost();
    if (host == nullptr) {
        // Same fallback as the profile read in module 1: an empty, terminated name when the buffer
        // has room for one byte.
        if (buffer != nullptr && size > 0) {
            buffer[0] = '\0';
        }
        return 0;
    }
    return host->GetName(object, what, buffer, size);
}

// The argument is ignored, so a module gets the volume from HostOptions whatever it passes.
std::uint32_t SIMCALL GetSoundVolumeService(std::uint32_t) {
    HostState* host = CurrentHost();
    return host != nullptr ? host->options.soundVolume : 0;
}

// Stores fn in slot k behind a stack check of `words` arguments (see
// core_services.cpp).
template <typename Fn>
void Put(HostState& state, HostRecord& record, std::size_t k, Fn fn, std::uint32_t words) {
    // The cast drops the signature, so the Fn named at each call is what ties a service to the
    // type its slot expects.
    state.Serve(record, k, reinterpret_cast<const void*>(fn), words);
}

}  // namespace

void InstallServices(HostState& state) {
    // Runs up to and including kLastHostModule, so modules without any service here also get a
    // clean record carrying their own id.
    for (std::uint32_t id = 0; id <= kLastHostModule; ++id) {
        state.records[id] = HostRecord{};
        state.records[id].header.moduleId = id;
    }
    // Has to follow the loop, which would otherwise wipe the services again. The ids must be in
    // place too, as the early copy of module 1 takes over its header.
    InstallCoreServices(state);

    HostRecord& geometry = state.records[sim::kModuleGeometry];
    Put<sim::DistanceAndBearingFn>(state, geometry, sim::kDistanceAndBearing,
                                   DistanceAndBearingService, 4);

    HostRecord& events = state.records[sim::kModuleEvents];
    Put<sim::AddEventHandlerFn>(state, events, sim::kAddEventHandler, AddEventHandlerService, 2);
    Put<sim::RemoveEventHandlerFn>(state, events, sim::kRemoveEventHandler,
                                   RemoveEventHandlerService, 2);

    HostRecord& scenery = state.records[sim::kModuleScenery];
    Put<sim::DrawModelFn>(state, scenery, sim::kDrawModel, DrawModelService, 2);
    Put<sim::NextInstructionFn>(state, scenery, sim::kNextInstruction, NextInstructionService, 1);

    HostRecord& math = state.records[sim::kModuleMath];
    Put<sim::SinCosFn>(state, math, sim::kSinCos, SinCosService, 3);
    Put<sim::EastToLongitudeFn>(state, math, sim::kEastToLongitude, EastToLongitudeService, 3);
    Put<sim::Random16Fn>(state, math, sim::kRandom16, Random16Service, 0);

    Put<sim::ShowTextFn>(state, state.records[sim::kModuleText], sim::kShowText, ShowTextService,
                         4);

    HostRecord& objects = state.records[sim::kModuleObjects];
    Put<sim::SelectByNameFn>(state, objects, sim::kSelectByName, SelectByNameService, 1);
    Put<sim::GetNameFn>(state, objects, sim::kGetName, GetNameService, 4);

    Put<sim::GetSoundVolumeFn>(state, state.records[sim::kModuleSound], sim::kGetSoundVolume,
                               GetSoundVolumeService, 1);
    // Stays last, when the slots that hold a service are settled. A call to a slot the host does
    // not serve is a fault that fails the run (HostFailure::Kind::kUnservedSlot), so new Put calls
    // belong above this line.
    state.TrapUnserved();
}

}  // namespace aerolane::simhost
