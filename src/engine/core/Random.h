#pragma once
// Seeded random ranges. Range(float, float) includes both ends; Range(int, int)
// excludes the maximum, as the game's formulas expect.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed) { Engine().seed(seed); }
    static float value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Engine()); }
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);
    static Vec3 insideUnitSphere();
    static Vec2 insideUnitCircle();

private:
    static std::mt19937& Engine();
};

}  // namespace engine
