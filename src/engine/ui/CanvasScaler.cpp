/*
 * Computes a canvas's pixels per unit, giving 1 when the sizes or the fixed factor it needs are
 * not positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

DG_REGISTER_COMPONENT(CanvasScaler)

float CanvasScaler::ScaleFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // A 540 x 1920 screen against 1080 x 1920 has logs -1 and 0; match 0.5 gives 2^-0.5, about
    // 0.71.
    return std::pow(2.0f, logW + (logH - logW) * match);
}

}  // namespace engine
