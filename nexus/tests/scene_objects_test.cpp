/*
 * Drives SceneObjectList through the fakes and checks how it adds, draws, steps and removes client
 * objects. A test allocates blocks in fake memory, adds them and calls OnFrame or OnSceneDraw
 * where the host's events would. Rate, frame time, pause and the user's position go in through the
 * data block; the journal, the two record lists, the motion clock and the client blocks show the
 * outcome. Take empties the journal, so a comparison covers what happened since the last one. The
 * collision tests draw before they step, because only objects last drawn near take part.
 */
#include "nexus/scene/scene_objects.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "nexus/tests/scene_fakes.h"

namespace aerolane::nexus {
namespace {

using testing::At;
using testing::Journal;
using Calls = std::vector<std::string>;
namespace data = aerolane::sim::data;

// These exist only to be passed on. FakeEvents never calls a handler, so empty bodies will do.
void SIMCALL DrawEntry() {}
void SIMCALL FrameEntry() {}

// A client's block: the 56-byte header, 100 bytes of variables, then two
// models and a motion program at fixed offsets from the block's start.
constexpr std::size_t kBlockBytes = 256;
// Header and variables end at byte 156, and 160 is the next multiple of 16. All three offsets lie
// inside the 256-byte block.
constexpr Address kFarOffset = 160;
constexpr Address kNearOffset = 176;
constexpr Address kMotionOffset = 192;

// Models and motion are offsets from the block's start, with 0 for none. By default an object has
// no motion and so gets no mover. It sits at the origin, where the default viewpoint sees it near.
struct BlockFields {
    Address farModel = kFarOffset;
    Address nearModel = kNearOffset;
    Address motion = 0;
    std::uint32_t visibleRange = 5000;
    std::uint16_t nearRange = 1000;
    std::uint16_t objectFlags = 0;
    aerolane::PositionRecord position{};
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() { scene_.UseMotionPrograms(motion_); }

    Address NewBlock(const std::string& name, const BlockFields& fields) {
        const Address a = memory_.Allocate(kBlockBytes);
        ObjectBlock& b = Block(a);
        b.farModel = fields.farModel;
        b.nearModel = fields.nearModel;
        b.motion = fields.motion;
        b.visibleRange = fields.visibleRange;
        b.nearRange = fields.nearRange;
        b.objectFlags = fields.objectFlags;
        b.position = fields.position;
        // The names belong to absolute addresses, so "a.near" can show up in the journal only if
        // the scene turned the block's offset into an address.
        journal_.names[a] = name;
        journal_.names[a + kFarOffset] = name + ".far";
        journal_.names[a + kNearOffset] = name + ".near";
        journal_.names[a + kMotionOffset] = name + ".motion";
        return a;
    }
    Address NewMover(const std::string& name, BlockFields fields = {}) {
        // A motion reference other than 0 is what makes the scene create a mover record.
        fields.motion = kMotionOffset;
        return NewBlock(name, fields);
    }
    ObjectBlock& Block(Address a) {
        // The arena doesn't move, so this reference stays good, unlike those from Entry and
        // MoverRecord, which the next append to their list invalidates.
        return *reinterpret_cast<ObjectBlock*>(memory_.Bytes(a, kObjectBlockSize));
    }
    const ObjectEntry& Entry(std::uint32_t i) {
        return *reinterpret_cast<const ObjectEntry*>(objects_.At(i));
    }
    Mover& MoverRecord(std::uint32_t i) { return *reinterpret_cast<Mover*>(movers_.At(i)); }
    // Variables follow the 56-byte header, two bytes each: variable 5 is at byte 66.
    std::uint16_t Var16(Address a, std::uint32_t i) {
        return LoadLEUnchecked<std::uint16_t>(memory_.Bytes(a + 56 + 2 * i, 2));
    }
    // One frame of `step` clock units (rate 1.0, so the frame time is the step).
    void Frame(std::uint16_t step, const CollisionSettings& collision = {}) {
        // The step is rate x frame time / 256, so rate 256 makes it equal to the frame time.
        host_.Put<std::uint16_t>(data::kRate, 256);
        host_.Put<std::uint16_t>(data::kFrameTime, step);
        scene_.OnFrame(collision);
    }
    // Returns the calls so far and leaves an empty journal behind.
    Calls Take() { return std::exchange(journal_.calls, {}); }

    // The order of these members matters. They are built from top to bottom, the fakes keep
    // references to the journal, and the scene refers to everything above it.
    Journal journal_;
    testing::FakeMemory memory_{journal_};
    testing::FakeRecords objects_{kObjectEntrySize};
    testing::FakeRecords movers_{kMoverSize};
    testing::FakeSceneHost host_{journal_, memory_};
    testing::FakeEvents events_{journal_};
    testing::FakeMotion motion_{journal_};
    SceneObjectList scene_{
        SceneParts{objects_, movers_, memory_, host_, events_, &DrawEntry, &FrameEntry}};
};

TEST_F(SceneTest, AddingTwiceKeepsOneEntryAndOneRemovalRemovesIt) {
    const Address a = NewMover("a");
    EXPECT_EQ(scene_.AddSceneObject(a), 1);
    EXPECT_EQ(scene_.AddSceneObject(a), 1);
    EXPECT_EQ(objects_.Count(), 1U);
    EXPECT_EQ(movers_.Count(), 1U);
    EXPECT_EQ(Block(a).farModel, a + kFarOffset) << "converted once, not twice";
    // Event 1 is the frame handler, wanted only while there are movers. Event 16 is the draw
    // handler, wanted while there are objects.
    EXPECT_EQ(Take(), (Calls{"attach 1", "attach 16"}));

    EXPECT_EQ(scene_.RemoveSceneObject(a), 1);
    EXPECT_EQ(objects_.Count(), 0U);
    EXPECT_EQ(movers_.Count(), 0U);
    EXPECT_EQ(Take(), (Calls{"detach 16", "detach 1"}));
    EXPECT_EQ(scene_.RemoveSceneObject(a), 1) << "an object not present is ignored";
    EXPECT_TRUE(Take().empty());
}

TEST_F(SceneTest, AllZeroBlockIsDrawnNowhereNeedsNoMoverAndStaysZero) {
    // Every default is overridden with 0. Converting a 0 reference by adding the block's address
    // would turn "no model" into a pointer to the header.
    const Address a = NewBlock("zero", BlockFields{0, 0, 0, 0, 0, 0, {}});
    std::array<std::uint8_t, kBlockBytes> zeros{};
    // Makes sure the comparison at the end starts from a truly zero block.
    ASSERT_EQ(std::memcmp(memory_.Bytes(a, kBlockBytes), zeros.data(), kBlockBytes), 0);

    ASSERT_EQ(scene_.AddSceneObject(a), 1);
    EXPECT_EQ(movers_.Count(), 0U);
    scene_.OnSceneDraw();
    scene_.RemoveSceneObject(a);
    EXPECT_EQ(Take(), (Calls{"attach 16", "detach 16"})) << "no draw, no frame handler";
    // With visible range 0 nothing is drawn, even at distance 0, so no drawn flag may be left in
    // the block either.
    EXPECT_EQ(std::memcmp(memory_.Bytes(a, kBlockBytes), zeros.data(), kBlockBytes), 0);
}

TEST_F(SceneTest, ReferencesBecomeAddressesWhileAddedAndOffsetsAgainAfter) {
    struct Case {
        std::uint16_t flags;
        bool converted;
        bool freed;
    };
    // Flags 0 has the references converted on adding and restored on removal. kHoldsAddresses
    // leaves them alone both times. kMotionGlobalMemory converts them and also has the motion
    // memory freed on removal.
    for (const Case c : {Case{0, true, false}, Case{object_flags::kHoldsAddresses, false, false},
                         Case{object_flags::kMotionGlobalMemory, true, true}}) {
        SCOPED_TRACE(c.flags);
        BlockFields fields;
        fields.objectFlags = c.flags;
        fields.position = At(3, 4, 0x12345678);
        fields.nearModel = 0;  // a missing model stays 0
        const Address a = NewMover("m", fields);
        const Address shift = c.converted ? a : 0;

        ASSERT_EQ(scene_.AddSceneObject(a), 1);
        EXPECT_EQ(Block(a).farModel, kFarOffset + shift);
        EXPECT_EQ(Block(a).nearModel, 0U);
        EXPECT_EQ(Block(a).motion, kMotionOffset + shift);
        const Mover& m = MoverRecord(0);
        EXPECT_EQ(m.object, a);
        EXPECT_EQ(m.ip, kMotionOffset + shift);
        EXPECT_EQ(m.moverFlags, 0U);
        EXPECT_EQ(m.start, 0);
        // A new mover starts from the block's own position, while its base record starts as zero.
        EXPECT_EQ(m.current, fields.position);
        EXPECT_EQ(m.base, aerolane::PositionRecord{});
        Take();

        scene_.RemoveSceneObject(a);
        EXPECT_EQ(Block(a).farModel, kFarOffset);
        EXPECT_EQ(Block(a).nearModel, 0U);
        EXPECT_EQ(Block(a).motion, kMotionOffset);
        EXPECT_EQ(Block(a).objectFlags, c.flags);
        const Calls freed = c.freed ? Calls{"free m.motion"} : Calls{};
        // The motion memory is freed before the handlers are detached. StopAll does these in the
        // opposite order.
        Calls expected = freed;
        expected.insert(expected.end(), {"detach 16", "detach 1"});
        EXPECT_EQ(Take(), expected);
    }
}

TEST_F(SceneTest, OutOfMemoryLeavesNoHalfAddedObject) {
    struct Case {
        const char* what;
        int entries;
        int movers;
    };
    // The -1 means no limit. In the second case the entry has already been appended when the mover
    // fails, so it must be taken back.
    for (const Case c : {Case{"no entry", 0, -1}, Case{"no mover", -1, 0}}) {
        SCOPED_TRACE(c.what);
        objects_.appendsLeft = c.entries;
        movers_.appendsLeft = c.movers;
        const Address a = NewMover("a");
        // A copy from before the call. Comparing it byte for byte shows that a refused add
        // converts no reference and sets no flag.
        const ObjectBlock before = Block(a);

        EXPECT_EQ(scene_.AddSceneObject(a), 0);
        EXPECT_EQ(objects_.Count(), 0U);
        EXPECT_EQ(movers_.Count(), 0U);
        EXPECT_EQ(std::memcmp(&Block(a), &before, sizeof before), 0) << "block untouched";
        EXPECT_TRUE(Take().empty()) << "no handler attached";
        EXPECT_EQ(scene_.GetObjectVar16(a, 0), 0U) << "not present";
    }
}

TEST_F(SceneTest, DrawsNearFarOrNothingByViewpointDistance) {
    struct Case {
        std::int32_t distance;
        const char* drawn;  // nullptr = nothing
        std::uint16_t flag;
    };
    // Near range 1000 is inclusive: 1000 still draws the near model and 1001 the far one. At 5000,
    // the visible range itself, nothing is drawn.
    for (const Case c : {Case{999, "o.near", object_flags::kDrawnNear},
                         Case{1000, "o.near", object_flags::kDrawnNear},
                         Case{1001, "o.far", object_flags::kDrawnFar}, Case{5000, nullptr, 0}}) {
        SCOPED_TRACE(c.distance);
        host_.PutPosition(data::kViewpointPosition, At(c.distance, 0));
        BlockFields fields;
        // Both flags are set beforehand, so the test fails if drawing only adds a flag and doesn't
        // clear the old ones.
        fields.objectFlags = object_flags::kDrawnFar | object_flags::kDrawnNear;  // stale
        const Address a = NewBlock("o", fields);
        scene_.AddSceneObject(a);
        Take();

        scene_.OnSceneDraw();
        const std::uint16_t drawnFlags =
            Block(a).objectFlags & (object_flags::kDrawnFar | object_flags::kDrawnNear);
        EXPECT_EQ(drawnFlags, c.flag);
        if (c.drawn != nullptr) {
            EXPECT_EQ(Take(), (Calls{std::string("draw ") + c.drawn}));
            EXPECT_EQ(journal_.Name(Entry(0).modelDrawnLast), c.drawn);
        } else {
            EXPECT_TRUE(Take().empty());
            // An object out of range must also forget the model it was last drawn with.
            EXPECT_EQ(Entry(0).modelDrawnLast, 0U);
        }
        scene_.RemoveSceneObject(a);
        Take();
    }
}

TEST_F(SceneTest, HiddenAndModellessObjectsAreNotDrawnButTheLightIsStored) {
    // The light word is nonzero, and the variable below becomes 1, not a copy of 0x0100.
    host_.Put<std::uint16_t>(data::kLights, 0x0100);
    BlockFields lit;
    lit.objectFlags = object_flags::kStoreLight;
    BlockFields noNear;
    noNear.nearModel = 0;
    noNear.objectFlags = object_flags::kStoreLight;
    const Address a = NewBlock("lit", lit);
    // Same fields as the first object, so only being hidden can account for the difference.
    const Address hidden = NewBlock("hidden", lit);
    const Address b = NewBlock("nonear", noNear);
    for (Address x : {a, hidden, b}) {
        scene_.AddSceneObject(x);
    }
    scene_.SetHidden(hidden, true);
    Take();

    scene_.OnSceneDraw();
    EXPECT_EQ(Take(), (Calls{"draw lit.near"}));
    EXPECT_EQ(Var16(a, kLightVariable), 1U);
    EXPECT_EQ(Var16(hidden, kLightVariable), 0U) << "not drawn, light untouched";
    EXPECT_EQ(Var16(b, kLightVariable), 0U) << "no model, light untouched";
    EXPECT_NE(Block(b).objectFlags & object_flags::kDrawnNear, 0) << "counts as drawn near";

    // With the lights off the variable goes back to 0, so it is written on each draw and not just
    // when the lights are on.
    host_.Put<std::uint16_t>(data::kLights, 0);
    scene_.SetHidden(hidden, false);
    scene_.OnSceneDraw();
    EXPECT_EQ(Take(), (Calls{"draw lit.near", "draw hidden.near"}));
    EXPECT_EQ(Var16(a, kLightVariable), 0U);
}

TEST_F(SceneTest, EndedProgramLeavesAtTheFrameEndAndBothHandlersDetach) {
    const Address a = NewMover("a");
    scene_.AddSceneObject(a);
    // Returning 0 ends the program, which asks for the object's removal at the end of the frame
    // step.
    motion_.programs[a] = [](Mover&) { return 0; };
    Take();

    Frame(100);
    // The object is still advanced in the frame in which its program ends. It goes only
    // afterwards, and as it was the last one, both handlers go with it.
    EXPECT_EQ(Take(), (Calls{"run a", "advance a 100", "detach 16", "detach 1"}));
    EXPECT_EQ(objects_.Count(), 0U);
    EXPECT_EQ(Block(a).objectFlags, 0) << "the removal mark is cleared at release";
    EXPECT_EQ(Block(a).motion, kMotionOffset);
}

// The whole frame step in one journal: waits counted down first, then
// programs in list order, then per sub-step the collision check and the
// advance of every mover in list order, then the removals.
TEST_F(SceneTest, OneFrameStepInOrder) {
    BlockFields held;
    // Flagged as drawn near by hand, since the frame below comes before any draw. Without that
    // flag the mover would not take part in the collision check.
    held.objectFlags = object_flags::kCollisionClass1 | object_flags::kDrawnNear;
    held.position = At(0, 0, 0);
    const Address waiting = NewMover("waiting");
    const Address ending = NewMover("ending");
    const Address yielding = NewMover("yielding", held);
    const Address still = NewBlock("still", {});
    for (Address x : {waiting, ending, yielding, still}) {
        scene_.AddSceneObject(x);
    }
    // Set only after all objects were added, because each append moves the mover list.
    MoverRecord(0).moverFlags = mover_flags::kWaiting;
    MoverRecord(0).duration = 50000;
    motion_.programs[ending] = [](Mover&) { return 0; };
    host_.Put<std::uint8_t>(data::kUserOnGround, 1);
    host_.PutPosition(data::kUserPosition, At(80, 0, 0));  // ahead, heading away
    Take();

    Frame(30000, CollisionSettings{1, kCollisionMaskMode1, 85});
    // The wait drops by the whole step at once, 50000 - 30000 = 20000, and stays there through
    // both sub-steps. The held-back mover's duration grows with each one instead: 15001, then
    // 15001 + 14999 = 30000.
    EXPECT_EQ(Take(), (Calls{"run ending", "run yielding",  // waiting: 20000 to go
                             "advance waiting 15001 d=20000", "advance ending 15001",
                             "advance yielding 15001 d=15001", "advance waiting 14999 d=20000",
                             "advance ending 14999", "advance yielding 14999 d=30000"}));
    // The ended object has lost both its entry and its mover. The object without motion never had
    // a mover, so two are left.
    EXPECT_EQ(objects_.Count(), 3U);
    EXPECT_EQ(movers_.Count(), 2U);
    EXPECT_EQ(scene_.MotionClock(), 30000);

    scene_.OnSceneDraw();
    EXPECT_EQ(Take(), (Calls{"draw waiting.near", "draw yielding.near", "draw still.near"}));
}

TEST_F(SceneTest, FrameStepsInSubStepsOfTheChunkFormula) {
    struct Case {
        std::uint16_t step;
        std::vector<std::int32_t> subs;
    };
    // The sizes fit a chunk of step / n + 1 with n = step / 24576 + 1, where the last sub-step
    // takes what is left. For 49152, n is 3 and the chunk 16385, which leaves 16382 for the third.
    for (const Case& c : {Case{0, {}}, Case{1, {1}}, Case{24575, {24575}},
                          Case{24576, {12289, 12287}}, Case{49152, {16385, 16385, 16382}}}) {
        SCOPED_TRACE(c.step);
        // A scene of its own for each case, on the fixture's record lists. That works because the
        // fixture's scene holds no objects here and StopAll empties the lists at the end of each
        // round.
        SceneObjectList scene{
            SceneParts{objects_, movers_, memory_, host_, events_, &DrawEntry, &FrameEntry}};
        scene.UseMotionPrograms(motion_);
        const Address a = NewMover("a");
        scene.AddSceneObject(a);
        Take();

        host_.Put<std::uint16_t>(data::kRate, 256);
        host_.Put<std::uint16_t>(data::kFrameTime, c.step);
        scene.OnFrame({});
        // Programs run even when the step is 0. Only the advances drop out.
        Calls expected{"run a"};
        for (std::int32_t sub : c.subs) {
            expected.push_back("advance a " + std::to_string(sub));
        }
        EXPECT_EQ(Take(), expected);
        EXPECT_EQ(scene.MotionClock(), c.step);
        scene.StopAll();
    }
}

TEST_F(SceneTest, StepIsRateTimesFrameTime) {
    struct Case {
        std::uint16_t rate;
        std::uint16_t frameTime;
        std::int32_t step;
    };
    // Rate 256 is real time; 0x8000 and above read as negative and do not move.
    for (const Case c : {Case{256, 100, 100}, Case{512, 100, 200}, Case{128, 101, 50},
                         Case{384, 3, 4}, Case{0x8000, 100, -12800}}) {
        SCOPED_TRACE(c.rate);
        const Address a = NewMover("a");
        scene_.AddSceneObject(a);
        Mover& m = MoverRecord(0);
        // A long wait makes the step visible: the duration shrinks by exactly that much.
        m.moverFlags = mover_flags::kWaiting;
        m.duration = 100000;
        host_.Put<std::uint16_t>(data::kRate, c.rate);
        host_.Put<std::uint16_t>(data::kFrameTime, c.frameTime);
        scene_.OnFrame({});
        // Fractions are dropped: 384 x 3 / 256 = 4.5 counts as 4. Rate 0x8000 reads as -32768 and
        // gives -12800, so the wait grows to 112800 while the clock stays at 0.
        EXPECT_EQ(MoverRecord(0).duration, 100000 - c.step);
        EXPECT_EQ(scene_.MotionClock(), c.step > 0 ? c.step : 0);
        scene_.StopAll();
        Take();
    }
}

TEST_F(SceneTest, WaitingMoversRunTheirProgramOnceTheWaitIsOver) {
    struct Case {
        std::int32_t duration;
        Calls frame;
        std::uint32_t flags;
        std::int32_t start;  // the overdue time, once the wait is over
    };
    // With a step of 100, a wait of 101 has 1 left and the program stays idle. A wait of 100 ends
    // exactly on time. A wait of 60 ends 40 too early, and this -40 is kept as the start so that
    // the next movement can make up for it.
    for (const Case& c :
         {Case{101, {"advance a 100 d=1"}, mover_flags::kWaiting, 0},
          Case{100, {"run a", "advance a 100"}, mover_flags::kSuspended, 0},
          Case{60, {"run a", "advance a 100 d=-40"}, mover_flags::kSuspended, -40}}) {
        SCOPED_TRACE(c.duration);
        const Address a = NewMover("a");
        scene_.AddSceneObject(a);
        MoverRecord(0).moverFlags = mover_flags::kWaiting;
        MoverRecord(0).duration = c.duration;
        motion_.programs[a] = [](Mover& m) {
            // The flag is added to whatever is set, so finding only kSuspended afterwards proves
            // that the wait flag was cleared.
            m.moverFlags |= mover_flags::kSuspended;
            return 1;
        };
        Take();

        Frame(100);
        EXPECT_EQ(Take(), c.frame);
        EXPECT_EQ(MoverRecord(0).moverFlags, c.flags);
        EXPECT_EQ(MoverRecord(0).start, c.start);
        scene_.StopAll();
        Take();
    }
}

TEST_F(SceneTest, SuspendedAndMovingMoversDoNotRunTheirProgram) {
    const Address idle = NewMover("idle");
    const Address suspended = NewMover("suspended");
    const Address moving = NewMover("moving");
    for (Address x : {idle, suspended, moving}) {
        scene_.AddSceneObject(x);
    }
    // All three are advanced below, but only the one without a flag runs its program.
    MoverRecord(1).moverFlags = mover_flags::kSuspended;
    MoverRecord(2).moverFlags = mover_flags::kMoving;
    Take();
    Frame(10);
    EXPECT_EQ(Take(),
              (Calls{"run idle", "advance idle 10", "advance suspended 10", "advance moving 10"}));
}

TEST_F(SceneTest, PausedFrameDoesNoStepButStillReleasesMarkedObjects) {
    const Address a = NewMover("a");
    scene_.AddSceneObject(a);
    motion_.programs[a] = [](Mover&) { return 0; };
    Take();
    // A paused frame runs no program, advances nothing and leaves the clock alone.
    host_.Put<std::uint16_t>(data::kPaused, 1);
    Frame(100);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(scene_.MotionClock(), 0);

    // The mark is set by hand, not through RemoveSceneObject, so the scene doesn't know that there
    // is anything to release.
    Block(a).objectFlags |= object_flags::kMarkedForRemoval;
    // Only a removal requested in a frame step makes the walk; a stray mark
    // waits for one.
    Frame(100);
    EXPECT_TRUE(Take().empty());
    host_.Put<std::uint16_t>(data::kPaused, 0);
    // The program returns 0 in this frame. That is a removal requested inside a step, so the walk
    // takes place and releases the object.
    Frame(100);
    EXPECT_EQ(Take(), (Calls{"run a", "advance a 100", "detach 16", "detach 1"}));
}

TEST_F(SceneTest, RemovalDuringTheFrameStepWaitsForItsEnd) {
    const Address a = NewMover("a");
    const Address b = NewMover("b");
    const Address still = NewBlock("still", {});
    for (Address x : {a, b, still}) {
        scene_.AddSceneObject(x);
    }
    motion_.programs[a] = [&](Mover&) {
        // During a frame step this only marks the objects. The lists keep their length, so the
        // loop that is running the programs keeps its place.
        scene_.RemoveSceneObject(b);
        scene_.RemoveSceneObject(still);
        journal_.Add("still there: " + std::to_string(objects_.Count()));
        return 1;
    };
    Take();

    Frame(10);
    // The marked object b still runs and is advanced in this frame. The lists shrink only after
    // the last advance.
    EXPECT_EQ(Take(), (Calls{"run a", "still there: 3", "run b", "advance a 10", "advance b 10"}));
    EXPECT_EQ(objects_.Count(), 1U);
    EXPECT_EQ(Entry(0).object, a);
    EXPECT_EQ(movers_.Count(), 1U);
    // Release clears the mark and restores the offsets, which leaves the block fit to be added
    // again.
    EXPECT_EQ(Block(b).objectFlags & object_flags::kMarkedForRemoval, 0);
    EXPECT_EQ(Block(b).farModel, kFarOffset);

    scene_.RemoveSceneObject(a);  // outside a frame step: at once
    EXPECT_EQ(Take(), (Calls{"detach 16", "detach 1"}));
}

TEST_F(SceneTest, ProgramAddingObjectsKeepsItsOwnMoverAndTheNewOneRunsThisFrame) {
    const Address a = NewMover("a");
    const Address added = NewMover("added");
    scene_.AddSceneObject(a);
    motion_.programs[a] = [&](Mover& m) {
        scene_.AddSceneObject(added);  // the mover list moves
        // The append has moved the list, yet the reference is still good. The running mover must
        // therefore live outside the list, and a lookup by object must return that one and not the
        // record in the list.
        EXPECT_EQ(scene_.FindMover(a), &m) << "the running mover is the one it sees";
        m.ip += 8;
        m.moverFlags = mover_flags::kSuspended;
        return 1;
    };
    Take();

    Frame(10);
    // The object added by a program is reached in the same pass, so the number of movers can't be
    // fixed before the loop starts.
    EXPECT_EQ(Take(), (Calls{"run a", "run added", "advance a 10", "advance added 10"}));
    // What the program changed in its mover must end up in the list record, even though that
    // record has moved since.
    EXPECT_EQ(MoverRecord(0).ip, a + kMotionOffset + 8);
    EXPECT_EQ(MoverRecord(0).moverFlags, mover_flags::kSuspended);
    EXPECT_EQ(MoverRecord(1).object, added);
    EXPECT_EQ(scene_.FindMover(added), &MoverRecord(1));
    EXPECT_EQ(scene_.FindMover(NewBlock("none", {})), nullptr);
}

TEST_F(SceneTest, SixteenBitVariablesScaleWithFlag0100) {
    struct Case {
        std::uint16_t flags;
        std::uint32_t index;
        std::uint32_t value;
        std::uint16_t stored;
    };
    const std::uint16_t scaled = object_flags::kScaledVariables;
    // With the flag, variables 36 and 44 are stored divided by 4 and 37 divided by 2, while 35 and
    // 38 are stored as given. The division is signed: 0xFFFFFFF8 is -8 and becomes -2, or 0xFFFE.
    // Values too wide for 16 bits keep their low half.
    for (const Case c :
         {Case{scaled, 36, 400, 100}, Case{scaled, 44, 400, 100}, Case{scaled, 37, 400, 200},
          Case{scaled, 38, 400, 400}, Case{scaled, 35, 400, 400}, Case{0, 36, 400, 400},
          Case{scaled, 36, 0xFFFFFFF8U, 0xFFFE},  // -8 / 4 = -2
          Case{0, 3, 0x12345678, 0x5678}}) {
        SCOPED_TRACE(::testing::Message() << c.flags << " " << c.index << " " << c.value);
        BlockFields fields;
        fields.objectFlags = c.flags;
        const Address a = NewBlock("v", fields);
        scene_.AddSceneObject(a);
        EXPECT_EQ(scene_.SetObjectVar16(a, c.index, c.value), 1);
        EXPECT_EQ(Var16(a, c.index), c.stored);
        // Reading returns the stored number and does not scale it back up.
        EXPECT_EQ(scene_.GetObjectVar16(a, c.index), c.stored);
        EXPECT_EQ(Var16(a, c.index + 1), 0U) << "neighbour untouched";
        scene_.RemoveSceneObject(a);
    }
}

TEST_F(SceneTest, VariablesOfObjectsNotPresentAreLeftAlone) {
    const Address a = NewBlock("v", {});
    LoadLEUnchecked<std::uint16_t>(memory_.Bytes(a + 56, 2));
    // Put into memory directly, so the test can tell "not present, hence 0" from a variable that
    // really is 0.
    StoreLEUnchecked<std::uint16_t>(memory_.Bytes(a + 56 + 2 * 5, 2), 77);
    // Setting reports 1 even though nothing is written, so the result doesn't tell a caller
    // whether the object was there.
    EXPECT_EQ(scene_.SetObjectVar16(a, 1, 5), 1);
    EXPECT_EQ(scene_.SetObjectVar32(a, 1, 5), 1);
    EXPECT_EQ(scene_.GetObjectVar16(a, 5), 0U);
    EXPECT_EQ(Var16(a, 1), 0U);
    EXPECT_EQ(Var16(a, 2), 0U);

    scene_.AddSceneObject(a);
    EXPECT_EQ(scene_.GetObjectVar16(a, 5), 77U);
    // 32-bit variables start at the same byte 56 but take 4 bytes each, so number 1 overlaps the
    // 16-bit variables 2 and 3, low half first.
    EXPECT_EQ(scene_.SetObjectVar32(a, 1, 0xAABBCCDD), 1);
    EXPECT_EQ(Var16(a, 2), 0xCCDD) << "32-bit variable 1 at byte 60";
    EXPECT_EQ(Var16(a, 3), 0xAABB);
}

TEST_F(SceneTest, StopAllDetachesFirstThenReleasesEveryObjectAndFreesTheLists) {
    BlockFields global;
    global.objectFlags = object_flags::kMotionGlobalMemory;
    const Address a = NewMover("a", global);
    const Address b = NewBlock("b", {});
    const Address c = NewMover("c");
    for (Address x : {a, b, c}) {
        scene_.AddSceneObject(x);
    }
    Take();

    scene_.StopAll();
    // Handlers go first, so no event can reach a list that is being emptied. Only the object
    // flagged for global memory has its motion freed.
    EXPECT_EQ(Take(), (Calls{"detach 16", "detach 1", "free a.motion"}));
    EXPECT_EQ(objects_.Count(), 0U);
    EXPECT_EQ(movers_.Count(), 0U);
    EXPECT_EQ(objects_.frees, 1);
    EXPECT_EQ(movers_.frees, 1);
    for (Address x : {a, b, c}) {
        EXPECT_EQ(Block(x).farModel, kFarOffset);
    }
    // A second stop must do no harm: it detaches nothing and frees no motion memory again.
    scene_.StopAll();
    EXPECT_TRUE(Take().empty()) << "nothing left to detach";

    scene_.AddSceneObject(b);
    EXPECT_EQ(Take(), (Calls{"attach 16"})) << "the list is used again after a stop";
}

TEST_F(SceneTest, FrameHandlerStaysWhileMoversRemainAndClockRestartsOnAttach) {
    const Address still = NewBlock("still", {});
    const Address a = NewMover("a");
    scene_.AddSceneObject(still);
    scene_.AddSceneObject(a);
    Frame(300);
    EXPECT_EQ(scene_.MotionClock(), 300);
    // Taking away the last mover ends the frame events, but the remaining object still needs the
    // draw handler.
    scene_.RemoveSceneObject(a);
    EXPECT_TRUE(scene_.DrawHandlerAttached());
    EXPECT_FALSE(scene_.FrameHandlerAttached());
    scene_.AddSceneObject(a);
    // The clock starts from 0 whenever the frame handler is attached again, so a time taken before
    // that can't be compared with one taken after.
    EXPECT_EQ(scene_.MotionClock(), 0);
    EXPECT_TRUE(scene_.FrameHandlerAttached());
}

// Collision mode 1, radius 85, in the frame step: a held-back mover has its
// duration lengthened by the sub-step before it advances.
class CollisionFrameTest : public SceneTest {
protected:
    // The reach of 85 is inclusive. Headings use the full 32 bits for a circle, so 0x80000000 is
    // half a turn.
    static constexpr CollisionSettings kMode1{1, kCollisionMaskMode1, 85};
    static constexpr std::uint32_t kNorth = 0;
    static constexpr std::uint32_t kSouth = 0x80000000U;

    BlockFields ClassOneNear(aerolane::PositionRecord at) {
        BlockFields fields;
        fields.objectFlags = object_flags::kCollisionClass1;
        fields.position = at;
        return fields;
    }
};

TEST_F(CollisionFrameTest, MoverHeadingAtAGroundedUserIsHeldBack) {
    struct Case {
        const char* what;
        std::uint8_t onGround;
        std::int32_t userNorth;
        std::uint32_t userHeading;
        bool heldBack;
    };
    // The mover stands at the origin heading north. It yields to a user on the ground at 80 or 85
    // units, but not at 86. If the user heads back at it, it is not held back either.
    for (const Case c : {Case{"heads at the user, who heads away", 1, 80, kNorth, true},
                         Case{"user in the air", 0, 80, kNorth, false},
                         Case{"user just out of reach", 1, 86, kNorth, false},
                         Case{"user at the radius", 1, 85, kNorth, true},
                         Case{"user heads back at it", 1, 80, kSouth, false}}) {
        SCOPED_TRACE(c.what);
        host_.Put<std::uint8_t>(data::kUserOnGround, c.onGround);
        host_.PutPosition(data::kUserPosition, At(c.userNorth, 0, c.userHeading));
        const Address a = NewMover("a", ClassOneNear(At(0, 0, kNorth)));
        scene_.AddSceneObject(a);
        // Sets the drawn-near flag, without which the mover is left out of the check.
        scene_.OnSceneDraw();  // drawn near: viewpoint at 0
        Take();

        Frame(100, kMode1);
        // Held back means that the duration, 0 until now, was lengthened by the sub-step of 100
        // before the advance.
        EXPECT_EQ(Take(), (Calls{"run a", c.heldBack ? "advance a 100 d=100" : "advance a 100"}));
        scene_.StopAll();
        Take();
    }
}

TEST_F(CollisionFrameTest, OnlyObjectsWithEveryBitOfTheMaskAreChecked) {
    struct Case {
        CollisionSettings settings;
        std::uint16_t flags;
        bool heldBack;
    };
    const std::uint16_t class1 = object_flags::kCollisionClass1;
    const std::uint16_t class2 = object_flags::kCollisionClass2;
    // The first case has mask 0. Every object has all bits of an empty mask, yet nothing is held
    // back, so mode 0 turns the check off altogether. The others show that a mode looks at its own
    // class only.
    for (const Case c :
         {Case{{0, 0, 85}, class1, false}, Case{kMode1, class1, true}, Case{kMode1, class2, false},
          Case{{2, kCollisionMaskMode2, 85}, class2, true},
          Case{{2, kCollisionMaskMode2, 85}, class1, false}}) {
        SCOPED_TRACE(::testing::Message() << c.settings.mode << " " << c.flags);
        host_.Put<std::uint8_t>(data::kUserOnGround, 1);
        host_.PutPosition(data::kUserPosition, At(80, 0, kNorth));
        BlockFields fields = ClassOneNear(At(0, 0, kNorth));
        fields.objectFlags = c.flags;
        const Address a = NewMover("a", fields);
        scene_.AddSceneObject(a);
        scene_.OnSceneDraw();
        Take();
        Frame(100, c.settings);
        // Only the advance is compared, as the last call of the frame.
        EXPECT_EQ(Take().back(), c.heldBack ? "advance a 100 d=100" : "advance a 100");
        scene_.StopAll();
        Take();
    }
}

TEST_F(CollisionFrameTest, MoversYieldToTheFirstOtherMoverInReachEachSubStep) {
    // The user is in the air, so only movers count. e is drawn far: nobody
    // yields to it, though it heads straight back at a. a heads north at b,
    // which crosses its path heading west: a yields, b does not. c, east
    // of a, would yield to b, but a comes first in list order and is in reach.
    BlockFields eSpec = ClassOneNear(At(20, 0, kSouth));
    // At 20 units from the viewpoint a near range of 0 leaves only the far model, which takes this
    // mover out of the check.
    eSpec.nearRange = 0;
    const Address e = NewMover("e", eSpec);
    const Address a = NewMover("a", ClassOneNear(At(0, 0, kNorth)));
    const Address b = NewMover("b", ClassOneNear(At(50, 0, 0xC0000000U)));
    // It lies 60 units from a and about 78 from b (the diagonal of 50 and 60), so both are within
    // the reach of 85 and the list order decides.
    const Address c = NewMover("c", ClassOneNear(At(0, 60, kNorth)));
    for (Address x : {e, a, b, c}) {
        scene_.AddSceneObject(x);
    }
    scene_.OnSceneDraw();
    Take();

    Frame(30000, kMode1);  // sub-steps of 15001 and 14999
    // Only a collects a duration: 15001, then 30000. The check is made again in each sub-step and
    // adds that sub-step's length.
    EXPECT_EQ(Take(), (Calls{"run e", "run a", "run b", "run c", "advance e 15001",
                             "advance a 15001 d=15001", "advance b 15001", "advance c 15001",
                             "advance e 14999", "advance a 14999 d=30000", "advance b 14999",
                             "advance c 14999"}));
}

// Enough movers for the index: the first one's advance takes it across the
// scene to the last one, which must see it there in the same sub-step.
TEST_F(CollisionFrameTest, AMoverMovedEarlierInTheSubStepIsSeenWhereItWent) {
    // Replaces the fixture's motion fake, because this test needs an advance that really moves an
    // object in the middle of a sub-step.
    struct Teleport final : MotionPrograms {
        std::int32_t RunMotionProgram(Mover&) override { return 1; }
        void AdvanceMover(Mover& mover, std::int32_t subStep) override {
            auto* block = reinterpret_cast<ObjectBlock*>(memory->Bytes(mover.object, 56));
            if (mover.object == first) {
                block->position = At(0, 28960, kNorth);
            }
            // Durations start at 0, so one equal to the sub-step means the mover was held back
            // just before this advance.
            advances.push_back(mover.duration == subStep);
        }
        testing::FakeMemory* memory = nullptr;
        Address first = 0;
        std::vector<bool> advances;  // held back, per mover
    } motion;
    motion.memory = &memory_;
    scene_.UseMotionPrograms(motion);
    constexpr int kMovers = 30;
    for (int i = 0; i < kMovers; ++i) {
        // 1000 apart, out of each other's reach; the last heads west.
        BlockFields fields = ClassOneNear(At(0, 1000 * i, i + 1 == kMovers ? 0xC0000000U : kNorth));
        // The last mover is 29000 units from the viewpoint. Both ranges must exceed that, or it
        // would not be drawn near and would not be checked.
        fields.visibleRange = 100000;
        fields.nearRange = 65535;
        const Address a = NewMover("m" + std::to_string(i), fields);
        motion.first = i == 0 ? a : motion.first;
        scene_.AddSceneObject(a);
    }
    scene_.OnSceneDraw();
    // A step of 100 is a single sub-step, so there is exactly one advance per mover, in list
    // order.
    Frame(100, kMode1);
    std::vector<bool> expected(kMovers, false);
    // The first mover now stands at 28960 and the last at 29000, heading west straight at it. An
    // index still holding the old position would miss this. The first one heads north, so the two
    // are not head-on.
    expected.back() = true;  // m0 is now 40 west of it, heading north
    EXPECT_EQ(motion.advances, expected);
}

}  // namespace
}  // namespace aerolane::nexus
