// The hub's settings ("ORB\\_ORB.INI"): main switch and collision check.
#pragma once

#include <cstdint>

#include "nexus/core/profile_store.h"

namespace aerolane::nexus {

inline constexpr char kSettingsPath[] = "ORB\\_ORB.INI";
inline constexpr char kGeneralSection[] = "General";
inline constexpr char kCollisionSection[] = "CollisionCheck";
inline constexpr char kMainSwitchKey[] = "MainSwitch";
inline constexpr char kRadiusKey[] = "Radius";

inline constexpr std::uint32_t kDefaultRadius = 85;
inline constexpr std::uint32_t kMinRadius = 20;
inline constexpr std::uint32_t kMaxRadius = 500;

// Collision modes and the object classes each one checks.
inline constexpr std::uint32_t kCollisionOff = 0;
inline constexpr std::uint32_t kCollisionMaskMode1 = 0x0048;
inline constexpr std::uint32_t kCollisionMaskMode2 = 0x0050;

struct CollisionSettings {
    std::uint32_t mode = kCollisionOff;
    std::uint32_t mask = 0;
    std::uint32_t radius = kDefaultRadius;

    friend bool operator==(const CollisionSettings&, const CollisionSettings&) = default;
};

// Any value other than 0 turns the switch on.
bool ReadMainSwitch(ProfileStore& profile);

// Mode 1 or 2, else off; radius clamped to [20, 500].
CollisionSettings ReadCollisionSettings(ProfileStore& profile);

// The text stored for the main switch.
constexpr const char* MainSwitchText(bool on) {
    return on ? "1" : "0";
}

void WriteMainSwitch(ProfileStore& profile, bool on);

}  // namespace aerolane::nexus
