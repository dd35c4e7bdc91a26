#pragma once
// The synthesiser's own random numbers: xorshift64*, so a song renders to the same
// bytes with every compiler and standard library (std distributions may differ).
#include <cstdint>

namespace Content {

class SynthRandom {
public:
    explicit SynthRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        if (state_ == 0) state_ = 1;
    }
    uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float Bipolar() { return Unit() * 2.0f - 1.0f; }

private:
    uint64_t state_;
};

}  // namespace Content
