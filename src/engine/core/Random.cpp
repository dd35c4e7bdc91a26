/*
 * Draws all values from one shared generator, seeded from random_device until InitState reseeds
 * it.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

std::mt19937& Random::Engine() {
    static std::mt19937 e(std::random_device{}());
    return e;
}

float Random::Range(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    if (hi == lo) return lo;
    // The distribution excludes its upper bound, so the bound moves one float up to let hi occur.
    return std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1.0f))(Engine());
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(lo, hi - 1)(Engine());
}

Vec3 Random::insideUnitSphere() {
    // Redrawing points outside the sphere keeps the distribution even.
    for (;;) {
        Vec3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.SqrLength() <= 1.0f) return v;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (Vec2::Dot(v, v) <= 1.0f) return v;
    }
}

}  // namespace engine
