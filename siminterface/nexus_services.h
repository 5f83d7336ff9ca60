// Nexus as other modules see it: module id 0x1954 and the positions of its
// 34 services in its Linkage record (service k at byte 24 + 4k). The order
// is an interface between modules and never changes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "siminterface/linkage.h"

namespace aerolane::sim {

inline constexpr std::uint32_t kModuleNexus = 0x1954;

namespace nexus_services {

inline constexpr std::size_t kAddMenuItem = 0;
inline constexpr std::size_t kChangeMenuItem = 1;
inline constexpr std::size_t kRemoveMenuItem = 2;
inline constexpr std::size_t kRunScript = 6;
inline constexpr std::size_t kStartThread = 7;
inline constexpr std::size_t kWakeThread = 8;
inline constexpr std::size_t kStopThread = 9;
inline constexpr std::size_t kAddSceneObject = 10;
inline constexpr std::size_t kSetObjectVar32 = 11;
inline constexpr std::size_t kRemoveSceneObject = 12;
inline constexpr std::size_t kResumeMover = 13;
inline constexpr std::size_t kShowMessage = 14;
inline constexpr std::size_t kShowDialog = 15;
inline constexpr std::size_t kOpenProgressBox = 16;
inline constexpr std::size_t kSelectHostObjectByName = 17;
inline constexpr std::size_t kQueueMessage = 19;
inline constexpr std::size_t kPlaySoundByName = 20;
inline constexpr std::size_t kReadHostVariable = 21;
inline constexpr std::size_t kWriteHostVariable = 22;
inline constexpr std::size_t kSetObjectVar16 = 23;
inline constexpr std::size_t kOffsetPosition = 24;
inline constexpr std::size_t kOffsetFromUser = 25;
inline constexpr std::size_t kShowMessageById = 26;
inline constexpr std::size_t kGetObjectVar16 = 27;
inline constexpr std::size_t kNoOperation = 28;
inline constexpr std::size_t kSetMoverBase = 31;
inline constexpr std::size_t kOpenDocument = 32;
inline constexpr std::size_t kQueryClientDescriptor = 33;

inline constexpr std::size_t kCount = 34;

// Positions that hold no service, now or later: their entries are 0.
inline constexpr std::array<std::size_t, 6> kNever = {3, 4, 5, 18, 29, 30};

}  // namespace nexus_services

using NexusLinkage = Linkage<nexus_services::kCount>;

#if defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(NexusLinkage) == 160);
static_assert(offsetof(NexusLinkage, services) == kLinkageServicesOffset);
static_assert(ServiceOffset(nexus_services::kQueryClientDescriptor) == 156);
#endif

}  // namespace aerolane::sim
