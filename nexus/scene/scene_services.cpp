/*
 * Puts a plain call interface over the scene functions of the outer namespace. A service that has
 * work to do asks the host for its data block at the time of the call and hands it on with the
 * caller's arguments. Where the scene code needs geometry or object selection, a stateless adapter
 * on the stack forwards those calls to the host functions.
 */
#include "nexus/scene/scene_services.h"

#include "nexus/host/host_services.h"
#include "nexus/scene/host_object_select.h"
#include "nexus/scene/host_variables.h"
#include "nexus/scene/offset_position.h"

namespace aerolane::nexus::services {
namespace {

class BoundGeo final : public GeoServices {
public:
    void SinCos(std::uint32_t angle16, std::int32_t& sine, std::int32_t& cosine) override {
        host::SinCos(angle16, sine, cosine);
    }
    std::int64_t EastToLongitude(std::int64_t east, const aerolane::PositionRecord& at) override {
        return host::EastToLongitude(east, at);
    }
};

class BoundObjects final : public HostObjects {
public:
    void SelectByName(const char* name) override { host::SelectByName(name); }
    void GetName(const void* object, char* buffer, std::uint32_t size) override {
        host::GetName(object, buffer, size);
    }
};

}  // namespace

std::int32_t SIMCALL SelectHostObjectByName(const char* name, char* previous, std::uint32_t size) {
    BoundObjects objects;
    // The full qualification picks the function of the outer namespace, which shares this
    // service's name.
    return aerolane::nexus::SelectHostObjectByName(host::DataBlock(), objects, name, previous,
                                                   size);
}

std::uint32_t SIMCALL ReadHostVariable(std::uint32_t id) {
    return aerolane::nexus::ReadHostVariable(host::DataBlock(), id);
}

std::int32_t SIMCALL WriteHostVariable(std::uint32_t id, std::uint32_t value) {
    aerolane::nexus::WriteHostVariable(host::DataBlock(), id, value);
    return 0;
}

std::int32_t SIMCALL OffsetPosition(std::int32_t distance, std::uint32_t bearing,
                                    std::int32_t altitude, const aerolane::PositionRecord* base,
                                    aerolane::PositionRecord* out, std::uint32_t flags) {
    // Both pointers are turned into references below, so they are tested first; a null one gives 0
    // with nothing computed or written.
    if (base == nullptr || out == nullptr) {
        return 0;
    }
    BoundGeo geo;
    aerolane::nexus::OffsetPosition(host::DataBlock(), geo, distance, bearing, altitude, *base,
                                    *out, flags);
    return 0;
}

std::int32_t SIMCALL OffsetFromUser(std::int32_t distance, std::uint32_t bearing,
                                    std::int32_t altitude, aerolane::PositionRecord* out,
                                    std::uint32_t flags) {
    if (out == nullptr) {
        return 0;
    }
    BoundGeo geo;
    aerolane::nexus::OffsetFromUser(host::DataBlock(), geo, distance, bearing, altitude, *out,
                                    flags);
    return 0;
}

// Touches neither the host nor its argument, and answers 1 where the write and offset services
// answer 0.
std::int32_t SIMCALL NoOperation(std::uint32_t /*value*/) {
    return 1;
}

}  // namespace aerolane::nexus::services
