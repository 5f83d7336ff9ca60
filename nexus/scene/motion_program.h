// The motion program interpreter: runs a mover's instructions from client
// memory until one yields or the program ends, and advances movers.
//
// Programs come from clients, so every instruction is read through
// ClientMemory with its length first. An instruction that is not mapped, an
// unknown opcode or a length below the opcode's fixed size ends the program
// (RunMotionProgram returns 0, so the frame step removes that object and the
// others keep running): a mover left suspended would sit in the scene with
// no way to learn what went wrong.
#pragma once

#include <cstdint>

#include "nexus/scene/client_memory.h"
#include "nexus/scene/motion_seam.h"
#include "nexus/scene/scene_host.h"

namespace aerolane::nexus {

// A run that executes this many instructions without yielding is a loop
// that would hang the simulator's frame: the program is ended instead.
inline constexpr int kInstructionsPerRun = 4096;

class MotionInterpreter final : public MotionPrograms {
public:
    MotionInterpreter(SceneAccess& scene, SceneHost& host, ClientMemory& memory,
                      MotionEffects& effects)
        : scene_(scene), host_(host), memory_(memory), effects_(effects) {}

    std::int32_t RunMotionProgram(Mover& mover) override;
    void AdvanceMover(Mover& mover, std::int32_t subStep) override;

private:
    SceneAccess& scene_;
    SceneHost& host_;
    ClientMemory& memory_;
    MotionEffects& effects_;
};

}  // namespace aerolane::nexus
