/*
 * Finds a curve's slope by locating the key pair around a time and differentiating the cubic
 * Hermite segment between them.
 */
#include "shell/components/CurveUtils.h"

float CurveUtils::Derivative(const engine::AnimationCurve* curve, float time) {
    if (!curve) return 0;
    const auto& keys = curve->keys;
    for (size_t i = 0; i + 1 < keys.size(); i++) {
        const engine::Keyframe& a = keys[i];
        const engine::Keyframe& b = keys[i + 1];
        // Both ends count, so a time on an inner key uses the earlier segment; times outside the
        // keys give 0.
        if (a.time <= time && time <= b.time) {
            const float span = b.time - a.time;
            // Two keys at one time make a step; its slope in the parameter is taken at 0.
            const float lerp = span > 0 ? (time - a.time) / span : 0.0f;
            return Derivative(a, b, lerp);
        }
    }
    return 0;
}

float CurveUtils::Derivative(const engine::Keyframe& from, const engine::Keyframe& to, float lerp) {
    const float t = lerp;
    const float d = to.time - from.time;
    const float b = 6 * t * t - 6 * t;
    // The slope is per unit of lerp, not of time: a line from (0, 0) to (2, 4) with tangents 2
    // gives 4.
    return b * from.value + (3 * t * t - 4 * t + 1) * from.outTangent * d +
           (3 * t * t - 2 * t) * to.inTangent * d - b * to.value;
}
