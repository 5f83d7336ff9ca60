// The descriptor header's fields as the text form names them, in the order
// `dis` writes them, at the offsets of the hub's own DescriptorHeader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "nexus/layout/descriptor_layout.h"

namespace aerolane::orbtool {

enum class HeaderKind : std::uint8_t {
    kU16,
    kU32,
    kI32,
    kLatitude,   // i32 integer part; degrees with a decimal point
    kLongitude,  // i32 integer part; degrees with a decimal point
    kMask,       // u16 bit set: the host index values whose bits are set
    kFlags,      // u32 descriptor flags by name
    kBodyRef16,  // u16 body offset
    kBodyRef32,  // u32 body offset
};

struct HeaderField {
    std::string_view name;
    std::size_t offset;
    HeaderKind kind;
};

namespace header_detail {
using C = nexus::DescriptorConditions;
using H = nexus::DescriptorHeader;
}  // namespace header_detail

inline constexpr HeaderField kHeaderFields[] = {
    {"version", offsetof(header_detail::H, version), HeaderKind::kI32},
    {"body_offset", offsetof(header_detail::C, bodyOffset), HeaderKind::kU32},
    {"latitude_min", offsetof(header_detail::C, latitudeMin), HeaderKind::kLatitude},
    {"latitude_max", offsetof(header_detail::C, latitudeMax), HeaderKind::kLatitude},
    {"longitude_min", offsetof(header_detail::C, longitudeMin), HeaderKind::kLongitude},
    {"longitude_max", offsetof(header_detail::C, longitudeMax), HeaderKind::kLongitude},
    {"altitude_min", offsetof(header_detail::C, altitudeMin), HeaderKind::kU16},
    {"altitude_max", offsetof(header_detail::C, altitudeMax), HeaderKind::kU16},
    {"window_min", offsetof(header_detail::C, windowMin), HeaderKind::kU16},
    {"window_max", offsetof(header_detail::C, windowMax), HeaderKind::kU16},
    {"mask_a", offsetof(header_detail::C, maskA), HeaderKind::kMask},
    {"mask_b", offsetof(header_detail::C, maskB), HeaderKind::kMask},
    {"mask_c", offsetof(header_detail::C, maskC), HeaderKind::kMask},
    {"mask_d", offsetof(header_detail::C, maskD), HeaderKind::kMask},
    {"mask_e", offsetof(header_detail::C, maskE), HeaderKind::kU16},
    {"flags", offsetof(header_detail::C, descriptorFlags), HeaderKind::kFlags},
    {"query", offsetof(header_detail::C, queryOffset), HeaderKind::kBodyRef16},
    {"activate", offsetof(header_detail::C, activateScript), HeaderKind::kBodyRef32},
    {"deactivate", offsetof(header_detail::C, deactivateScript), HeaderKind::kBodyRef32},
    {"switch_off", offsetof(header_detail::C, switchOffScript), HeaderKind::kBodyRef32},
};
inline constexpr std::size_t kSignatureOffset = offsetof(header_detail::H, signature);

struct FlagName {
    std::string_view name;
    std::uint32_t bit;
};
inline constexpr FlagName kFlagNames[] = {
    {"activate_script", nexus::descriptor_flags::kActivateScript},
    {"deactivate_script", nexus::descriptor_flags::kDeactivateScript},
    {"excluded", nexus::descriptor_flags::kExcluded},
    {"activate_at_discovery", nexus::descriptor_flags::kActivateAtDiscovery},
    {"pending_activation", nexus::descriptor_flags::kPendingActivation},
    {"no_periodic_check", nexus::descriptor_flags::kNoPeriodicCheck},
};

}  // namespace aerolane::orbtool
