#include "nexus/scene/collision_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "nexus/tests/scene_fakes.h"

namespace aerolane::nexus {
namespace {

using testing::At;

constexpr CollisionSettings kMode1{1, kCollisionMaskMode1, 85};
constexpr std::uint16_t kChecked = object_flags::kCollisionClass1 | object_flags::kDrawnNear;

ObjectBlock Object(aerolane::PositionRecord at, std::uint16_t flags = kChecked) {
    ObjectBlock b{};
    b.objectFlags = flags;
    b.position = at;
    return b;
}

class CollisionCheckTest : public ::testing::Test {
protected:
    bool Yields(const std::vector<const ObjectBlock*>& objects, std::size_t index,
                const CollisionUser& user = {}) {
        return MustYield(objects, index, user, kMode1, host_);
    }
    testing::Journal journal_;
    testing::FakeMemory memory_{journal_};
    testing::FakeSceneHost host_{journal_, memory_};
};

// Headings in quarter turns; the other object 40 north of the one checked.
TEST_F(CollisionCheckTest, TheObjectPointingMoreDirectlyAtTheOtherYields) {
    struct Case {
        std::uint32_t own;
        std::uint32_t other;
        bool yields;
    };
    constexpr std::uint32_t kN = 0, kE = 0x40000000U, kS = 0x80000000U, kW = 0xC0000000U;
    for (const Case c : {Case{kN, kN, true},      // the other heads away
                         Case{kN, kS, false},     // head to head: neither is more direct
                         Case{kN, kE, true},      // crossing ahead
                         Case{kE, kE, false},     // side by side, equally off
                         Case{kS, kN, false},     // heading away from it
                         Case{kE + 1, kN, true},  // just under a quarter turn off
                         Case{kW, kS, false}}) {
        SCOPED_TRACE(::testing::Message() << c.own << " " << c.other);
        const ObjectBlock own = Object(At(0, 0, c.own));
        const ObjectBlock other = Object(At(40, 0, c.other));
        EXPECT_EQ(Yields({&own, &other}, 0), c.yields);
    }
}

TEST_F(CollisionCheckTest, GroundedUserInReachDecidesAlone) {
    // The user heads straight back at the object: it does not yield, and
    // the mover it would yield to is not looked at.
    CollisionUser user{true, At(80, 0, 0x80000000U)};
    const ObjectBlock own = Object(At(0, 0, 0));
    const ObjectBlock other = Object(At(40, 0, 0));
    EXPECT_FALSE(Yields({&own, &other}, 0, user));
    user.onGround = false;
    EXPECT_TRUE(Yields({&own, &other}, 0, user));
    user = {true, At(200, 0, 0x80000000U)};
    EXPECT_TRUE(Yields({&own, &other}, 0, user)) << "user out of reach: the movers count";
}

TEST_F(CollisionCheckTest, MissingObjectsAndIndicesNeitherYieldNorAreYieldedTo) {
    const ObjectBlock own = Object(At(0, 0, 0));
    const ObjectBlock other = Object(At(40, 0, 0));
    EXPECT_FALSE(Yields({nullptr, &other}, 0));
    EXPECT_TRUE(Yields({&own, nullptr, &other}, 0));
    EXPECT_FALSE(Yields({&own, &other}, 2));
    EXPECT_FALSE(Yields({&own}, 0)) << "alone";
}

}  // namespace
}  // namespace aerolane::nexus
