#pragma once
// Slopes of keyframed curves and a smooth step.
#include "engine/core/AnimationCurve.h"

class CurveUtils {
public:
    // The slope of the curve's segment around `time`, per unit of that segment's
    // parameter (0 to 1 across the segment): the first pair of neighbouring keys whose
    // times enclose `time` is used. 0 for no curve, fewer than two keys, or a time
    // outside the keys.
    static float Derivative(const engine::AnimationCurve* curve, float time);
    // The slope, in the segment parameter t = lerp, of the cubic Hermite segment from
    // `from` to `to` (tangents per unit of time, hence scaled by the segment's length).
    static float Derivative(const engine::Keyframe& from, const engine::Keyframe& to, float lerp);
    static float SmoothStep(float value) { return value * value * (3 - 2 * value); }
};
