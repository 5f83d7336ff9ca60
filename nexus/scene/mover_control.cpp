/*
 * Looks up an object's mover in the scene and changes it in place: one function clears the flags
 * that hold it, the other replaces its base position. An object without a mover is left alone.
 */
#include "nexus/scene/mover_control.h"

namespace aerolane::nexus {

std::int32_t ResumeMover(SceneAccess& scene, Address object, std::uint32_t flags) {
    if ((flags & kResumeRequested) == 0) {
        return 0;
    }
    Mover* mover = scene.FindMover(object);
    if (mover == nullptr) {
        return 0;
    }
    // An attached or waiting mover is released only when the caller says so.
    if ((mover->moverFlags & mover_flags::kAttached) != 0 && (flags & kResumeAttached) == 0) {
        return 0;
    }
    if ((mover->moverFlags & mover_flags::kWaiting) != 0 && (flags & kResumeWaiting) == 0) {
        return 0;
    }
    // The three holds go together. With kResumeRequested alone, a suspended mover is freed, but
    // one that is suspended and waiting keeps both flags.
    mover->moverFlags &=
        ~(mover_flags::kSuspended | mover_flags::kAttached | mover_flags::kWaiting);
    return 0;
}

std::int32_t SetMoverBase(SceneAccess& scene, Address object,
                          const aerolane::PositionRecord& position) {
    Mover* mover = scene.FindMover(object);
    if (mover == nullptr) {
        return 0;
    }
    mover->base = position;
    return 1;
}

}  // namespace aerolane::nexus
