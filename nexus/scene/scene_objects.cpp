/*
 * Keeps a list of scene objects and a list of movers for those with a motion program, and works
 * through them on two events. The draw event picks the near or far model by distance and draws it.
 * The frame event runs the programs of movers that are neither held nor moving, then advances the
 * movers in sub-steps of the motion clock. Objects are known by the address of their client block,
 * which is mapped when needed. Removals asked for during a frame are marked in the block and
 * carried out at its end, because a release shifts the lists the loops walk by index.
 */
#include "nexus/scene/scene_objects.h"

#include <algorithm>

#include "common/byte_order.h"
#include "nexus/scene/null_motion_programs.h"
#include "siminterface/data_block.h"

namespace aerolane::nexus {
namespace {

namespace data = aerolane::sim::data;

// The model's length is the simulator's to know; its first byte is all the
// mapping is asked for before the model goes to DrawModel.
constexpr std::size_t kModelProbeBytes = 1;

// With kScaledVariables these 16-bit variables keep a quarter or a half.
constexpr std::uint32_t kQuarterVariableA = 36;
constexpr std::uint32_t kQuarterVariableB = 44;
constexpr std::uint32_t kHalfVariable = 37;

// Either bit, 0 or 8, is enough to count as lights on.
constexpr std::uint16_t kLightsOn = 0x0101;

// Clock and durations wrap as the 32-bit values they are.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The index counts in units of the width, so 16-bit variable 4 and 32-bit variable 2 both start 8
// bytes into the variables.
Address VariableAddress(Address object, std::uint32_t index, std::uint32_t width) {
    return object + static_cast<Address>(kObjectVariablesOffset) + index * width;
}

template <typename T>
void StoreVariable(ClientMemory& memory, Address object, std::uint32_t index, T value) {
    if (std::uint8_t* p = memory.Bytes(VariableAddress(object, index, sizeof(T)), sizeof(T))) {
        StoreLEUnchecked(p, value);
    }
}

// One shared instance gives motion_ a valid target from construction until UseMotionPrograms
// replaces it.
NullMotionPrograms& EndingPrograms() {
    static NullMotionPrograms programs;
    return programs;
}

}  // namespace

SceneObjectList::SceneObjectList(const SceneParts& parts)
    : parts_(parts), motion_(&EndingPrograms()) {}

ObjectEntry* SceneObjectList::EntryAt(std::uint32_t index) {
    return reinterpret_cast<ObjectEntry*>(parts_.objects.At(index));  // NOLINT: record bytes
}

// The pointer is good only until the mover list grows or shrinks; fetch it again by index after
// anything that may do so.
Mover* SceneObjectList::MoverAt(std::uint32_t index) {
    return reinterpret_cast<Mover*>(parts_.movers.At(index));  // NOLINT: record bytes
}

// Null unless the whole block can be mapped, so callers test it before touching a field.
ObjectBlock* SceneObjectList::Block(Address object) {
    // NOLINTNEXTLINE: the client's block, laid out as ObjectBlock
    return reinterpret_cast<ObjectBlock*>(parts_.memory.Bytes(object, kObjectBlockSize));
}

std::uint32_t SceneObjectList::FindEntry(Address object) {
    const std::uint32_t count = parts_.objects.Count();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (EntryAt(i)->object == object) {
            return i;
        }
    }
    return kNone;
}

std::uint32_t SceneObjectList::FindMoverIndex(Address object) {
    const std::uint32_t count = parts_.movers.Count();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (MoverAt(i)->object == object) {
            return i;
        }
    }
    return kNone;
}

// A block may hold its references as offsets from its own start. With the block at 0x1000, offset
// 0x200 becomes 0x1200, and the way back subtracts the same address. Zero means no reference and
// stays zero in both directions.
void SceneObjectList::ConvertReferences(ObjectBlock& block, Address object, bool toAddresses) {
    for (Address* field : {&block.farModel, &block.nearModel, &block.motion}) {
        if (*field != 0) {
            *field = toAddresses ? *field + object : *field - object;
        }
    }
}

std::int32_t SceneObjectList::AddSceneObject(Address object) {
    // Adding a listed object again succeeds without a second entry, and without converting its
    // offsets twice.
    if (FindEntry(object) != kNone) {
        return 1;
    }
    ObjectBlock* block = Block(object);
    if (block == nullptr) {
        return 0;
    }
    // Both records are appended before the block is changed, so running out of memory leaves the
    // client's block as it was.
    auto* entry = reinterpret_cast<ObjectEntry*>(parts_.objects.Append());  // NOLINT
    if (entry == nullptr) {
        return 0;
    }
    Mover* mover = nullptr;
    if (block->motion != 0) {
        mover = reinterpret_cast<Mover*>(parts_.movers.Append());  // NOLINT
        if (mover == nullptr) {
            // The object entry just appended is still the last one; it is taken back so that no
            // object with a program stays listed without a mover.
            parts_.objects.Remove(parts_.objects.Count() - 1);
            return 0;
        }
    }
    // This has to come before ip is set below, which needs the program's address and not its
    // offset.
    if ((block->objectFlags & object_flags::kHoldsAddresses) == 0) {
        ConvertReferences(*block, object, true);
    }
    if (mover != nullptr) {
        *mover = Mover{};
        mover->object = object;
        mover->ip = block->motion;
        mover->current = block->position;
        // The clock restarts when the first mover arrives. Movers added while others exist join
        // the running clock.
        if (!frameAttached_) {
            parts_.events.Add(aerolane::sim::kEventFrame, parts_.frameHandler);
            frameAttached_ = true;
            clock_ = 0;
        }
    }
    *entry = ObjectEntry{object, 0, 0};
    if (!drawAttached_) {
        parts_.events.Add(aerolane::sim::kEventSceneDraw, parts_.drawHandler);
        drawAttached_ = true;
    }
    return 1;
}

// An unknown object also answers 1, so removing twice does no harm.
std::int32_t SceneObjectList::RemoveSceneObject(Address object) {
    const std::uint32_t index = FindEntry(object);
    if (index == kNone) {
        return 1;
    }
    // During a frame the entry stays listed and keeps its index; ReleaseMarked takes it out once
    // the loops are done.
    if (inFrameStep_) {
        MarkForRemoval(object);
    } else {
        Release(index);
    }
    return 1;
}

void SceneObjectList::MarkForRemoval(Address object) {
    if (ObjectBlock* block = Block(object)) {
        block->objectFlags |= object_flags::kMarkedForRemoval;
        removalsPending_ = true;
    }
}

// Undoes AddSceneObject: the block gets its offsets back, so it can be added again, and the mover
// and entry leave their lists. If the block is no longer mapped, the list records are still
// removed.
void SceneObjectList::Release(std::uint32_t entryIndex) {
    const Address object = EntryAt(entryIndex)->object;
    if (ObjectBlock* block = Block(object)) {
        block->objectFlags &= static_cast<std::uint16_t>(~object_flags::kMarkedForRemoval);
        // The program is freed while motion still holds an address; the conversion below would
        // turn it back into an offset.
        if ((block->objectFlags & object_flags::kMotionGlobalMemory) != 0 && block->motion != 0) {
            parts_.memory.FreeGlobal(block->motion);
        }
        if ((block->objectFlags & object_flags::kHoldsAddresses) == 0) {
            ConvertReferences(*block, object, false);
        }
    }
    const std::uint32_t moverIndex = FindMoverIndex(object);
    if (moverIndex != kNone) {
        parts_.movers.Remove(moverIndex);
    }
    parts_.objects.Remove(entryIndex);
    DetachIdle();
}

// Each handler follows its own list: the draw handler goes with the last object, the frame handler
// with the last mover, even if objects without programs remain.
void SceneObjectList::DetachIdle() {
    if (drawAttached_ && parts_.objects.Count() == 0) {
        parts_.events.Remove(aerolane::sim::kEventSceneDraw, parts_.drawHandler);
        drawAttached_ = false;
    }
    if (frameAttached_ && parts_.movers.Count() == 0) {
        parts_.events.Remove(aerolane::sim::kEventFrame, parts_.frameHandler);
        frameAttached_ = false;
    }
}

// Handlers come off first, so the DetachIdle call inside each Release finds nothing left to
// detach.
void SceneObjectList::StopAll() {
    if (drawAttached_) {
        parts_.events.Remove(aerolane::sim::kEventSceneDraw, parts_.drawHandler);
        drawAttached_ = false;
    }
    if (frameAttached_) {
        parts_.events.Remove(aerolane::sim::kEventFrame, parts_.frameHandler);
        frameAttached_ = false;
    }
    // Each release moves the next entry to index 0, so the loop ends with an empty list. Going
    // through Release also restores the client blocks, which freeing the list alone would not do.
    while (parts_.objects.Count() > 0) {
        Release(0);
    }
    parts_.objects.Free();
    parts_.movers.Clear();
    parts_.movers.Free();
    removalsPending_ = false;
}

// The answer is 1 whether or not the value was stored, also for an unknown object.
std::int32_t SceneObjectList::SetObjectVar32(Address object, std::uint32_t index,
                                             std::uint32_t value) {
    if (FindEntry(object) != kNone) {
        StoreVariable(parts_.memory, object, index, value);
    }
    return 1;
}

std::int32_t SceneObjectList::SetObjectVar16(Address object, std::uint32_t index,
                                             std::uint32_t value) {
    if (FindEntry(object) == kNone) {
        return 1;
    }
    const ObjectBlock* block = Block(object);
    if (block != nullptr && (block->objectFlags & object_flags::kScaledVariables) != 0) {
        // Shifted as 32 bits, so a negative 16-bit value stays negative.
        if (index == kQuarterVariableA || index == kQuarterVariableB) {
            // A value of -8 arrives as 0xFFFFFFF8, shifts to 0x3FFFFFFE and is stored as 0xFFFE,
            // which is -2.
            value >>= 2U;
        } else if (index == kHalfVariable) {
            value >>= 1U;
        }
    }
    StoreVariable(parts_.memory, object, index, static_cast<std::uint16_t>(value));
    return 1;
}

// Returns the stored value, so a variable reduced by SetObjectVar16 comes back reduced. It is
// widened without sign: a stored -1 reads as 65535. Unknown or unmapped objects read as 0.
std::uint32_t SceneObjectList::GetObjectVar16(Address object, std::uint32_t index) {
    if (FindEntry(object) == kNone) {
        return 0;
    }
    const std::uint8_t* p = parts_.memory.Bytes(VariableAddress(object, index, 2), 2);
    return p != nullptr ? LoadLEUnchecked<std::uint16_t>(p) : 0;
}

// The flag sits in the list entry, not in the client's block, so it is lost when the object is
// released.
void SceneObjectList::SetHidden(Address object, bool hidden) {
    const std::uint32_t index = FindEntry(object);
    if (index == kNone) {
        return;
    }
    ObjectEntry* entry = EntryAt(index);
    entry->entryFlags =
        hidden ? (entry->entryFlags | kEntryHidden) : (entry->entryFlags & ~kEntryHidden);
}

// While a mover's program runs, its working copy is handed out instead of the list record. A
// change made to the record would be overwritten when RunProgram copies the result back.
Mover* SceneObjectList::FindMover(Address object) {
    const std::uint32_t index = FindMoverIndex(object);
    if (index == kNone) {
        return nullptr;
    }
    return index == runningIndex_ ? &running_ : MoverAt(index);
}

void SceneObjectList::OnSceneDraw() {
    const aerolane::MutableByteSpan block = parts_.host.DataBlock();
    const std::uint16_t light =
        (LoadLE<std::uint16_t>(block, data::kLights).value_or(0) & kLightsOn) != 0 ? 1 : 0;
    const aerolane::PositionRecord viewpoint =
        LoadPositionRecord(block, data::kViewpointPosition).value_or(aerolane::PositionRecord{});
    for (std::uint32_t i = 0; i < parts_.objects.Count(); ++i) {
        ObjectEntry* entry = EntryAt(i);
        ObjectBlock* object = Block(entry->object);
        if (object == nullptr) {
            continue;
        }
        // Cleared before the range and hidden tests, so an object skipped by them shows neither
        // flag after this pass.
        object->objectFlags &=
            static_cast<std::uint16_t>(~(object_flags::kDrawnFar | object_flags::kDrawnNear));
        const std::uint32_t distance =
            parts_.host.DistanceAndBearing(object->position, viewpoint).distance;
        if (distance >= object->visibleRange || (entry->entryFlags & kEntryHidden) != 0) {
            continue;
        }
        Address model = 0;
        // A distance equal to nearRange still takes the near model, while one equal to
        // visibleRange was already skipped above.
        if (distance > object->nearRange) {
            model = object->farModel;
            object->objectFlags |= object_flags::kDrawnFar;
        } else {
            model = object->nearModel;
            object->objectFlags |= object_flags::kDrawnNear;
        }
        // Recorded even when the chosen model is 0 and nothing is drawn. An object skipped for
        // range or hiding keeps its earlier value.
        entry->modelDrawnLast = model;
        if (model == 0) {
            continue;
        }
        // Stored before the draw call, so the model's variables already hold this pass's light
        // state.
        if ((object->objectFlags & object_flags::kStoreLight) != 0) {
            StoreVariable(parts_.memory, entry->object, kLightVariable, light);
        }
        if (const std::uint8_t* data = parts_.memory.Bytes(model, kModelProbeBytes)) {
            parts_.host.DrawModel(data, object->position);
        }
    }
    DetachIdle();
}

// Scales the frame time by the rate, where 256 leaves it unchanged. Rate 512 gives r = 131072, and
// a frame time of 10 becomes 1310720 >> 16 = 20. A missing rate or time gives a step of 0.
std::int32_t SceneObjectList::FrameStep() {
    const aerolane::MutableByteSpan block = parts_.host.DataBlock();
    const std::uint32_t rate = LoadLE<std::uint16_t>(block, data::kRate).value_or(0);
    const std::int64_t frameTime = LoadLE<std::uint16_t>(block, data::kFrameTime).value_or(0);
    const std::int32_t r = static_cast<std::int32_t>(rate << 16U) / 256;
    return static_cast<std::int32_t>((r * frameTime) >> 16);
}

// Runs one mover's program on a copy and writes the copy back. A result of 0 ends the object: it
// is marked here and released at the end of the frame.
void SceneObjectList::RunProgram(std::uint32_t moverIndex) {
    running_ = *MoverAt(moverIndex);
    runningIndex_ = moverIndex;
    const std::int32_t result = motion_->RunMotionProgram(running_);
    runningIndex_ = kNone;
    // Fetched again, because the program may have added objects and so moved the list. The object
    // is compared before the copy overwrites the record.
    Mover* slot = MoverAt(moverIndex);
    if (slot != nullptr && slot->object == running_.object) {
        *slot = running_;
    }
    if (result == 0) {
        MarkForRemoval(running_.object);
    }
}

// Moves the movers through the step in equal pieces with a shorter last one, so that collisions
// are checked between short moves.
void SceneObjectList::AdvanceAll(std::int32_t step, const CollisionSettings& collision) {
    const aerolane::MutableByteSpan block = parts_.host.DataBlock();
    CollisionUser user;
    user.onGround = LoadLE<std::uint8_t>(block, data::kUserOnGround).value_or(0) != 0;
    user.position =
        LoadPositionRecord(block, data::kUserPosition).value_or(aerolane::PositionRecord{});
    moverObjects_.clear();
    for (std::uint32_t i = 0; i < parts_.movers.Count(); ++i) {
        // An unmapped block still takes its place as null, which keeps positions here equal to
        // mover indexes.
        moverObjects_.push_back(Block(MoverAt(i)->object));
    }
    // Movers earlier in the list have moved by the time a later one is
    // checked; the index follows each one as it advances.
    collisionIndex_.Build(moverObjects_, collision, parts_.host);
    // The chunk does not exceed kLongestSubStep. If that were 10, a step of 25 would give 25 / 3 +
    // 1 = 9 and sub-steps of 9, 9 and 7. A step below the limit is taken in one piece.
    const std::int32_t chunk = step / (step / kLongestSubStep + 1) + 1;
    for (std::int32_t remaining = step; remaining > 0;) {
        const std::int32_t sub = std::min(chunk, remaining);
        clock_ = WrappingAdd(clock_, sub);
        // The index was built from the movers present at the start, so the loop stays within both
        // that set and the current list.
        const auto count = std::min<std::size_t>(parts_.movers.Count(), moverObjects_.size());
        for (std::size_t i = 0; i < count; ++i) {
            Mover* mover = MoverAt(static_cast<std::uint32_t>(i));
            // A mover that must yield has its duration extended by as much as the clock has just
            // gained.
            if (collisionIndex_.MustYield(i, user)) {
                mover->duration = WrappingAdd(mover->duration, sub);
            }
            motion_->AdvanceMover(*mover, sub);
            collisionIndex_.Moved(i);
        }
        remaining -= sub;
    }
}

void SceneObjectList::ReleaseMarked() {
    // A release moves the next entry into place, so the walk stays there.
    for (std::uint32_t i = 0; i < parts_.objects.Count();) {
        // An entry whose block cannot be mapped shows no mark and is stepped over.
        const ObjectBlock* object = Block(EntryAt(i)->object);
        if (object != nullptr && (object->objectFlags & object_flags::kMarkedForRemoval) != 0) {
            Release(i);
        } else {
            ++i;
        }
    }
    removalsPending_ = false;
}

// Handles one frame in a fixed order: waits and programs first, then movement, then pending
// removals. While the simulator is paused, the first two are left out and the clock stands still.
void SceneObjectList::OnFrame(const CollisionSettings& collision) {
    inFrameStep_ = true;
    const aerolane::MutableByteSpan block = parts_.host.DataBlock();
    if (LoadLE<std::uint16_t>(block, data::kPaused).value_or(0) == 0) {
        const std::int32_t step = FrameStep();
        // The count is read again on each pass, so a mover added by a program in this loop gets
        // its own turn in the same frame.
        for (std::uint32_t i = 0; i < parts_.movers.Count(); ++i) {
            Mover* mover = MoverAt(i);
            if ((mover->moverFlags & mover_flags::kWaiting) != 0) {
                // While a mover waits, its duration is the time left. With 5 left and a step of 8
                // it ends at -3, and start takes that overshoot, so the extra 3 units are not
                // lost.
                mover->duration = WrappingAdd(mover->duration, -step);
                if (mover->duration > 0) {
                    continue;
                }
                mover->moverFlags &= ~mover_flags::kWaiting;
                mover->start = mover->duration;
            }
            // A mover still under way keeps its program idle until kMoving is cleared. RunProgram
            // comes last in the pass because it may move the list and leave the mover pointer
            // stale.
            if ((mover->moverFlags & (mover_flags::kSuspended | mover_flags::kMoving)) == 0) {
                RunProgram(i);
            }
        }
        if (step > 0) {
            AdvanceAll(step, collision);
        }
    }
    inFrameStep_ = false;
    // Both loops are over, so entries may now shift without a mover being missed.
    if (removalsPending_) {
        ReleaseMarked();
    }
}

}  // namespace aerolane::nexus
