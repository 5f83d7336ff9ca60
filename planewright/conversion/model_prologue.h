// The 56 bytes that replace a model's head in the stored object: scale and
// jump instructions whose values come from the model's own head.
#pragma once

#include <array>
#include <cstdint>

#include "planewright/core/conversion_steps.h"
#include "planewright/core/model_code.h"

namespace aerolane::planewright {

// The size word of a class before scaling (classes 2, 3 and 6 differ).
std::uint16_t ClassSize(int classNumber);

// The class size moved left by the low five bits of the exponent, cut to 16
// bits: exponents 16 to 31 give 0.
std::uint16_t ScaledSize(int classNumber, std::int16_t exponent);

// What the prologue needs from the head: the first 0x3B at `jumpAt` with its
// jump, and the body start (two bytes after the first 0x22 from there on).
struct ModelHead {
    std::int16_t exponent = 0;
    CodeAddress jumpAt = 0;
    std::int16_t jump = 0;
    CodeAddress bodyStart = 0;
};

std::array<std::uint8_t, kPrologueSize> BuildPrologue(const ModelHead& head, int classNumber);

}  // namespace aerolane::planewright
