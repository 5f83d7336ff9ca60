/*
 * Turns the simulator's data block into one HostConditions snapshot and tests a client's
 * conditions against it. ReadHostConditions copies the values out and folds four of them into one
 * word with ComposeE; ConditionsHold compares the snapshot with one descriptor's ranges and masks.
 * Nothing here keeps state, so one snapshot can serve many clients.
 */
#include "nexus/core/activation_conditions.h"

#include "siminterface/data_block.h"

namespace aerolane::nexus {

namespace data = aerolane::sim::data;

std::optional<HostConditions> ReadHostConditions(aerolane::ByteSpan dataBlock) {
    // The loads below are unchecked, so kMaskIndexD has to stay the highest offset read.
    if (dataBlock.size() < data::kMaskIndexD + 2) {
        return std::nullopt;
    }
    const std::uint8_t* p = dataBlock.data();
    auto u16 = [p](std::size_t offset) { return LoadLEUnchecked<std::uint16_t>(p + offset); };
    HostConditions host;
    host.latitude = LoadLEUnchecked<std::int32_t>(p + data::kUserLatitudeInt);
    host.longitude = LoadLEUnchecked<std::int32_t>(p + data::kUserLongitudeInt);
    host.altitude = u16(data::kUserAltitudeInt);
    host.window = static_cast<std::uint16_t>(p[data::kWindowHigh] * 256 + p[data::kWindowLow]);
    host.indexA = u16(data::kMaskIndexA);
    host.indexB = u16(data::kMaskIndexB);
    host.indexC = u16(data::kMaskIndexC);
    host.indexD = u16(data::kMaskIndexD);
    host.composed = ComposeE(u16(data::kComposedA), u16(data::kComposedB), u16(data::kComposedC),
                             u16(data::kComposedD));
    return host;
}

// Each step doubles the sum and adds the next value: 1, 0, 1, 0 runs 3, 6, 13, 26.
std::uint16_t ComposeE(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    auto step = [](std::uint32_t value, std::uint16_t next) {
        return static_cast<std::uint16_t>(value * 2 + next);
    };
    return step(step(step(static_cast<std::uint16_t>(a + 2), b), c), d);
}

bool MaskMatches(std::uint16_t mask, std::uint16_t index) {
    // The range test comes first, so the shift never sees a large index.
    return index <= 4 && (mask & (1U << index)) != 0;
}

// All bounds are inclusive. A mask of 0 cannot match; maskE needs just one bit in common with
// composed, so 26 (binary 11010) meets 0x02 but not 0x04.
bool ConditionsHold(const DescriptorConditions& c, const HostConditions& host) {
    return c.latitudeMin <= host.latitude && host.latitude <= c.latitudeMax &&
           c.longitudeMin <= host.longitude && host.longitude <= c.longitudeMax &&
           c.altitudeMin <= host.altitude && host.altitude <= c.altitudeMax &&
           c.windowMin <= host.window && host.window <= c.windowMax &&
           MaskMatches(c.maskA, host.indexA) && MaskMatches(c.maskB, host.indexB) &&
           MaskMatches(c.maskC, host.indexC) && MaskMatches(c.maskD, host.indexD) &&
           (c.maskE & host.composed) != 0;
}

}  // namespace aerolane::nexus
