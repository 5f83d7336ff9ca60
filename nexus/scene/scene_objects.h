// The scene objects the hub draws and moves: the object list and the mover
// list (host record lists), the draw and frame handlers, attached to their
// events only while there is work for them, and the scene as the motion
// programs see it.
#pragma once

#include <cstdint>
#include <vector>

#include "nexus/core/hub_seams.h"
#include "nexus/core/hub_settings.h"
#include "nexus/layout/scene_layout.h"
#include "nexus/scene/client_memory.h"
#include "nexus/scene/collision_index.h"
#include "nexus/scene/motion_seam.h"
#include "nexus/scene/record_store.h"
#include "nexus/scene/scene_host.h"
#include "siminterface/host_services.h"

namespace aerolane::nexus {

struct SceneParts {
    RecordStore& objects;  // ObjectEntry records
    RecordStore& movers;   // Mover records
    ClientMemory& memory;
    SceneHost& host;
    HostEvents& events;
    aerolane::sim::EventHandler drawHandler;   // event 16, ends in OnSceneDraw
    aerolane::sim::EventHandler frameHandler;  // event 1, ends in OnFrame
};

class SceneObjectList final : public SceneObjects, public SceneAccess {
public:
    explicit SceneObjectList(const SceneParts& parts);

    // Until this is called every motion program ends at once.
    void UseMotionPrograms(MotionPrograms& motion) { motion_ = &motion; }

    // StopAllObjects: from the main switch and deinit.
    void StopAll() override;

    void OnSceneDraw();
    void OnFrame(const CollisionSettings& collision);

    // SceneAccess, and services 10, 12, 11, 23 and 27.
    std::int32_t MotionClock() const override { return clock_; }
    std::int32_t AddSceneObject(Address object) override;
    std::int32_t RemoveSceneObject(Address object) override;
    std::int32_t SetObjectVar32(Address object, std::uint32_t index, std::uint32_t value) override;
    std::int32_t SetObjectVar16(Address object, std::uint32_t index, std::uint32_t value) override;
    std::uint32_t GetObjectVar16(Address object, std::uint32_t index) override;
    void SetHidden(Address object, bool hidden) override;
    Mover* FindMover(Address object) override;

    bool DrawHandlerAttached() const { return drawAttached_; }
    bool FrameHandlerAttached() const { return frameAttached_; }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFU;

    ObjectEntry* EntryAt(std::uint32_t index);
    Mover* MoverAt(std::uint32_t index);
    ObjectBlock* Block(Address object);
    std::uint32_t FindEntry(Address object);
    std::uint32_t FindMoverIndex(Address object);

    void ConvertReferences(ObjectBlock& block, Address object, bool toAddresses);
    void Release(std::uint32_t entryIndex);
    void DetachIdle();
    void ReleaseMarked();
    void RunProgram(std::uint32_t moverIndex);
    void MarkForRemoval(Address object);
    std::int32_t FrameStep();
    void AdvanceAll(std::int32_t step, const CollisionSettings& collision);

    SceneParts parts_;
    MotionPrograms* motion_;
    bool drawAttached_ = false;
    bool frameAttached_ = false;
    std::int32_t clock_ = 0;
    bool inFrameStep_ = false;
    bool removalsPending_ = false;
    // The mover whose program runs: the program works on this copy, since
    // objects it adds may move the mover list.
    std::uint32_t runningIndex_ = kNone;
    Mover running_{};
    std::vector<const ObjectBlock*> moverObjects_;
    CollisionIndex collisionIndex_;
};

}  // namespace aerolane::nexus
