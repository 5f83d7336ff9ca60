// A broken invariant in a fuzz target: abort, so libFuzzer keeps the input.
#pragma once

#include <cstdlib>

namespace aerolane::fuzz {

inline void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace aerolane::fuzz
