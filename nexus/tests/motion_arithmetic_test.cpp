/*
 * Checks Div64 against ordinary 64-bit division, first on a grid of edge operands and then on
 * 200000 pseudo-random pairs. Both tests take the expected value from Reference, which also
 * settles what C++ leaves undefined: anything divided by 0 gives 0, and the smallest value divided
 * by -1 gives itself. Operands cluster around quotients of 2^31, where a result stops fitting a
 * signed 32-bit word.
 */
#include "nexus/scene/motion_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

namespace aerolane::nexus::motion {
namespace {

constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kQuotientEdge = std::int64_t{1} << 31;

// What C++ division gives, with the two cases it leaves undefined.
std::int64_t Reference(std::int64_t a, std::int64_t b) {
    if (b == 0) {
        return 0;
    }
    if (b == -1) {
        return a == kMin64 ? kMin64 : -a;
    }
    return a / b;
}

// The 32-bit divide path on i686 must agree with the 64-bit one where the
// quotient just fits and just does not, and for every sign.
TEST(MotionArithmeticTest, Div64MatchesPlainDivisionAtTheEdges) {
    const std::int64_t dividends[] = {0,
                                      1,
                                      -1,
                                      kMax32,
                                      kMin32,
                                      kQuotientEdge * 3 - 1,
                                      kQuotientEdge * 3,
                                      kQuotientEdge * 3 + 1,
                                      kQuotientEdge * kMax32,
                                      kQuotientEdge * kMax32 - 1,
                                      kQuotientEdge * kQuotientEdge - 1,
                                      kMax64,
                                      kMin64,
                                      kMin64 + 1};
    const std::int64_t divisors[] = {
        0, 1, -1, 2, -2, 3, -3, kMax32, kMin32, kMax32 + 1, kMin32 - 1, 19660800, kMax64, kMin64};
    for (const std::int64_t a : dividends) {
        for (const std::int64_t sign : {1, -1}) {
            // The smallest value has no positive counterpart, so it is used unchanged for both
            // signs instead of overflowing.
            const std::int64_t signedA = a == kMin64 ? a : a * sign;
            for (const std::int64_t b : divisors) {
                EXPECT_EQ(Div64(signedA, b), Reference(signedA, b)) << signedA << " / " << b;
            }
        }
    }
}

TEST(MotionArithmeticTest, Div64MatchesPlainDivisionOnRandomOperands) {
    std::mt19937_64 random(12);
    for (int i = 0; i < 200000; ++i) {
        // Divisors of every width, dividends around the quotient's 32-bit edge.
        const int divisorBits = static_cast<int>(random() % 64);
        // Keeps the top divisorBits + 1 bits: 0 leaves only 0 or 1, and 63 leaves the full word,
        // which may already be negative.
        std::int64_t b = static_cast<std::int64_t>(random() >> (63 - divisorBits));
        if ((random() & 1) != 0) {
            b = Sub64(0, b);
        }
        // For b = 3 the edge is 6442450944. One less gives the quotient 2147483647, which just
        // fits 32 signed bits, and the edge itself gives 2147483648, which does not.
        const std::int64_t edge = Mul64(b, kQuotientEdge);
        const std::int64_t a = (random() % 4 == 0)
                                   ? static_cast<std::int64_t>(random())
                                   : Add64(edge, static_cast<std::int64_t>(random() % 5) - 2);
        ASSERT_EQ(Div64(a, b), Reference(a, b)) << a << " / " << b;
    }
}

}  // namespace
}  // namespace aerolane::nexus::motion
