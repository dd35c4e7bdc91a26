/*
 * Evaluates keyframed curves and colour gradients at a time t, holding the end values outside the
 * keys. Curve keys are searched in stored order and joined by cubic Hermite segments, so they must
 * be in ascending time, which AddKey keeps. Gradients go through Blend instead, which sorts a copy
 * when needed and mixes linearly.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With both inner tangents equal to the slope, the cubic becomes a straight line: (0, 10) to
    // (2, 16) gives s = 3. Equal times get slope 0 instead of a division by zero.
    float s = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0, s}, {t1, v1, s, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // Zero tangents make the curve leave and arrive flat; halfway in time it is halfway in value.
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe k) {
    // A key whose time is already taken goes in before the existing one.
    auto it = std::lower_bound(keys.begin(), keys.end(), k.time,
                               [](const Keyframe& a, float t) { return a.time < t; });
    keys.insert(it, k);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // t lies strictly between the first and last times here, so with sorted keys the search stops
    // at a valid key, with t after a and not after b.
    size_t i = 1;
    while (i < keys.size() && keys[i].time < t) i++;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float u = (t - a.time) / dt;
    float u2 = u * u, u3 = u2 * u;
    // Weights of start value, start slope, end value and end slope. At u = 0 only h00 is 1, at u =
    // 1 only h01. Slopes are per unit of time, hence the factor dt below.
    float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    // A key with an infinite tangent is a step.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

namespace {
// Needs at least one key, since it reads front(); Gradient::Evaluate tests for empty lists first.
template <class K, class F>
auto Blend(const std::vector<K>& given, float t, F get) {
    // Keys are read in time order; only keys given out of order are copied and sorted
    // (this runs per particle per frame).
    auto byTime = [](const K& a, const K& b) { return a.time < b.time; };
    std::vector<K> sorted;
    if (!std::is_sorted(given.begin(), given.end(), byTime)) {
        sorted = given;
        std::sort(sorted.begin(), sorted.end(), byTime);
    }
    const std::vector<K>& keys = sorted.empty() ? given : sorted;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); i++) {
        if (t <= keys[i].time) {
            const K& a = keys[i - 1];
            const K& b = keys[i];
            float u = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
            return get(a) + (get(b) - get(a)) * u;
        }
    }
    return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
    Color c = Color::White();
    if (!colorKeys.empty()) c = Blend(colorKeys, t, [](const GradientColorKey& k) { return k.color; });
    // Replaces the alpha that came with the colour keys; without alpha keys the result is opaque.
    c.a = alphaKeys.empty() ? 1.0f : Blend(alphaKeys, t, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

}  // namespace engine
