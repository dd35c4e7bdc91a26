#pragma once
// Keyframed curves (Hermite segments with in and out tangents) and colour
// gradients, evaluated as a component engine evaluates them: clamped outside the
// keys.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }
};

class AnimationCurve {
public:
    std::vector<Keyframe> keys;
    template <class V>
    void Fields(V& v) {
        v("keys", keys);
    }
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    float Evaluate(float t) const;
    void AddKey(Keyframe k);
    int length() const { return static_cast<int>(keys.size()); }
};

struct GradientColorKey {
    Color color;
    float time = 0;
    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("time", time);
    }
};
struct GradientAlphaKey {
    float alpha = 1, time = 0;
    template <class V>
    void Fields(V& v) {
        v("alpha", alpha);
        v("time", time);
    }
};

class Gradient {
public:
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    template <class V>
    void Fields(V& v) {
        v("colorKeys", colorKeys);
        v("alphaKeys", alphaKeys);
    }
    // Linear blend between the keys around t (keys need not be sorted).
    Color Evaluate(float t) const;
};

}  // namespace engine
