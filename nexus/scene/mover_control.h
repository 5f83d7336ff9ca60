// Releasing a held mover and setting its base position: services 13 and 31,
// also reached from motion programs (0x080F).
#pragma once

#include <cstdint>

#include "common/position.h"
#include "nexus/scene/motion_seam.h"

namespace aerolane::nexus {

// ResumeMover flags.
inline constexpr std::uint32_t kResumeRequested = 0x02;
inline constexpr std::uint32_t kResumeAttached = 0x04;
inline constexpr std::uint32_t kResumeWaiting = 0x08;

// Always 0, as the service answers.
std::int32_t ResumeMover(SceneAccess& scene, Address object, std::uint32_t flags);

// 1, or 0 when the object has no mover.
std::int32_t SetMoverBase(SceneAccess& scene, Address object,
                          const aerolane::PositionRecord& position);

}  // namespace aerolane::nexus
