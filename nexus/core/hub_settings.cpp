/*
 * Turns the hub's stored settings into values within their limits, and stores the main switch.
 */
#include "nexus/core/hub_settings.h"

#include <algorithm>

namespace aerolane::nexus {

bool ReadMainSwitch(ProfileStore& profile) {
    return profile.ReadUnsigned(kGeneralSection, kMainSwitchKey, 0) != 0;
}

CollisionSettings ReadCollisionSettings(ProfileStore& profile) {
    CollisionSettings s;
    // In this section the same key name holds a mode, not a switch: a 3 leaves the defaults, off
    // with mask 0.
    const std::uint32_t mode = profile.ReadUnsigned(kCollisionSection, kMainSwitchKey, 0);
    if (mode == 1) {
        s.mode = 1;
        s.mask = kCollisionMaskMode1;
    } else if (mode == 2) {
        s.mode = 2;
        s.mask = kCollisionMaskMode2;
    }
    // A stored 10 becomes 20, and 900 becomes 500.
    s.radius = std::clamp(profile.ReadUnsigned(kCollisionSection, kRadiusKey, kDefaultRadius),
                          kMinRadius, kMaxRadius);
    return s;
}

void WriteMainSwitch(ProfileStore& profile, bool on) {
    profile.WriteText(kGeneralSection, kMainSwitchKey, MainSwitchText(on));
}

}  // namespace aerolane::nexus
