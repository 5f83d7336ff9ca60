// Integer arithmetic of the motion programs: sums and products wrap as the
// simulator's registers do, and divisions never trap (a zero divisor gives 0,
// the most negative value divided by -1 wraps) so client data cannot fault.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

namespace aerolane::nexus::motion {

constexpr std::int64_t Add64(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
constexpr std::int64_t Sub64(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
constexpr std::int64_t Mul64(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}
#if defined(__i386__)
// On i686 a 64-bit division is a library call; one idivl does it whenever
// the divisor fits 32 bits and |a| < |b| x 2^31 keeps the quotient in 32
// bits (a segment's distance over its duration always does). It truncates
// toward zero like a / b, so the result is the same.
inline bool DivideBy32(std::int64_t a, std::int64_t b, std::int64_t& quotient) {
    if (b != static_cast<std::int32_t>(b)) {
        return false;
    }
    const auto magnitude = static_cast<std::uint64_t>(a < 0 ? Sub64(0, a) : a);
    const auto divisor = static_cast<std::uint64_t>(b < 0 ? -b : b);
    if ((magnitude >> 31U) >= divisor) {
        return false;
    }
    std::int64_t n = a;
    const auto d = static_cast<std::int32_t>(b);
    asm("idivl %1" : "+A"(n) : "rm"(d) : "cc");  // edx:eax / d: eax the quotient
    quotient = static_cast<std::int32_t>(static_cast<std::uint32_t>(n));
    return true;
}
#endif

constexpr std::int64_t Div64(std::int64_t a, std::int64_t b) {
    if (b == 0) {
        return 0;
    }
    if (b == -1) {
        return Sub64(0, a);
    }
#if defined(__i386__)
    if (!std::is_constant_evaluated()) {
        std::int64_t quotient = 0;
        if (DivideBy32(a, b, quotient)) {
            return quotient;
        }
    }
#endif
    return a / b;
}

constexpr std::int32_t Add32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Sub32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Mul32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Div32(std::int32_t a, std::int32_t b) {
    if (b == 0) {
        return 0;
    }
    if (b == -1) {
        return Sub32(0, a);
    }
    return a / b;
}

// d x 2^31 / speed, the clock units a segment of distance d takes; 0 for a
// speed of 0 (such a segment ends at once).
constexpr std::int32_t TravelTime(std::uint32_t distance, std::int32_t speed) {
    const std::int64_t scaled = static_cast<std::int64_t>(distance) << 31;
    return static_cast<std::int32_t>(Div64(scaled, speed));
}

static_assert(Div64(std::numeric_limits<std::int64_t>::min(), -1) ==
              std::numeric_limits<std::int64_t>::min());
static_assert(Div32(std::numeric_limits<std::int32_t>::min(), -1) ==
              std::numeric_limits<std::int32_t>::min());

}  // namespace aerolane::nexus::motion
