/*
 * Shapes the engine's 32-bit outputs into bounded integers and fractions; everything draws from
 * one engine, so an added or reordered draw changes the values that follow.
 */
#include "samples/generator/sample_random.h"

namespace aerolane::samples {

std::uint32_t SampleRandom::Below(std::uint32_t bound) {
    if (bound == 0) {
        return 0;
    }
    // Reject the top partial range so every value is equally likely.
    const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % bound);
    std::uint32_t value = Next();
    // For bound 10 the limit is 4294967290, a multiple of 10, so 4294967290 to 4294967295 are
    // drawn again.
    while (value >= limit) {
        value = Next();
    }
    return value % bound;
}

int SampleRandom::Between(int low, int high) {
    if (high <= low) {
        return low;
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(high) - low + 1);
    return static_cast<int>(low + static_cast<std::int64_t>(Below(span)));
}

double SampleRandom::Unit() {
    const std::uint64_t high = Next() >> 5;  // 27 bits
    const std::uint64_t low = Next() >> 6;   // 26 bits
    return static_cast<double>((high << 26) | low) * (1.0 / 9007199254740992.0);
}

}  // namespace aerolane::samples
