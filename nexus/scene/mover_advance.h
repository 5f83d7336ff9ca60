// One sub-step of a mover: along its segment, after the user aircraft,
// riding with it, or through a ramp of a model value; pitch, bank and
// heading turn the short way.
#pragma once

#include <cstdint>

#include "nexus/layout/scene_layout.h"
#include "nexus/scene/client_memory.h"
#include "nexus/scene/scene_host.h"

namespace aerolane::nexus {

// `clock` is the motion clock after this sub-step of `subStep` units.
void StepMover(Mover& mover, std::int32_t subStep, std::int32_t clock, SceneHost& host,
               ClientMemory& memory);

// Byte 12 of a model's data: the value a ramp drives.
inline constexpr std::uint32_t kRampValueOffset = 12;

// Writes a ramp's value into the object's near model, then its far model.
void WriteRampValue(ClientMemory& memory, Address object, std::uint32_t value);

}  // namespace aerolane::nexus
