// The meeting point of the scene (object and mover lists, the frame step)
// and the motion programs: each side sees only the other's narrow face.
#pragma once

#include <cstdint>

#include "common/position.h"
#include "nexus/layout/scene_layout.h"

namespace aerolane::nexus {

// Motion programs as the frame step drives them.
class MotionPrograms {
public:
    virtual ~MotionPrograms() = default;
    // Runs instructions from mover.ip until one yields (1) or the program
    // ends (0). An instruction it cannot read or does not know also ends it.
    virtual std::int32_t RunMotionProgram(Mover& mover) = 0;
    virtual void AdvanceMover(Mover& mover, std::int32_t subStep) = 0;
};

// What motion programs ask of the scene they run in.
class SceneAccess {
public:
    virtual ~SceneAccess() = default;
    virtual std::int32_t MotionClock() const = 0;
    virtual std::int32_t AddSceneObject(Address object) = 0;
    virtual std::int32_t RemoveSceneObject(Address object) = 0;
    virtual std::int32_t SetObjectVar32(Address object, std::uint32_t index,
                                        std::uint32_t value) = 0;
    virtual std::int32_t SetObjectVar16(Address object, std::uint32_t index,
                                        std::uint32_t value) = 0;
    virtual std::uint32_t GetObjectVar16(Address object, std::uint32_t index) = 0;
    // Sets or clears the hidden flag of the object's entry, if it has one.
    virtual void SetHidden(Address object, bool hidden) = 0;
    // The mover of an object, or null.
    virtual Mover* FindMover(Address object) = 0;
};

// Work of the scripts, threads and messages that motion programs can start.
// Until those exist the hub answers with a seam that does nothing.
class MotionEffects {
public:
    virtual ~MotionEffects() = default;
    virtual void RunScript(Address script) { (void)script; }
    virtual void StartThread(Address first, Address second, Address third) {
        (void)first, (void)second, (void)third;
    }
    virtual void StopThread(Address script) { (void)script; }
    virtual void WakeThread(Address reference, std::uint32_t flags) {
        (void)reference, (void)flags;
    }
    virtual void QueueMessage(std::uint32_t seconds, Address text, Address sound) {
        (void)seconds, (void)text, (void)sound;
    }
    // Instruction 0x0406: a service of a loaded module, as scripts call it.
    virtual void CallModuleService(Address instruction) { (void)instruction; }
};

}  // namespace aerolane::nexus
