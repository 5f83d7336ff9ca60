// Seeded random numbers whose sequence is the same with every standard
// library: std::mt19937's output is fixed by the standard, the distributions
// (which are not) are our own.
#pragma once

#include <cstdint>
#include <random>

namespace aerolane::samples {

class SampleRandom {
public:
    explicit SampleRandom(std::uint32_t seed) : engine_(seed) {}

    std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }
    // Uniform in [0, bound); bound 0 gives 0.
    std::uint32_t Below(std::uint32_t bound);
    // Uniform in [low, high], both inclusive.
    int Between(int low, int high);
    // Uniform in [0, 1) with 53 random bits.
    double Unit();
    double Uniform(double low, double high) { return low + (high - low) * Unit(); }
    bool Chance(double probability) { return Unit() < probability; }

private:
    std::mt19937 engine_;
};

}  // namespace aerolane::samples
