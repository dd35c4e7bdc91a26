#pragma once
// Screen points and rectangles. Screen points are pixels from the bottom-left
// corner, as the input system gives them; canvases map world x and y to screen
// pixels, so a point is cast straight along the view onto the rectangle's plane.
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class RectTransformUtility {
public:
    // The point in the rectangle's own space (origin at its pivot); false when the
    // rectangle is seen edge on.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& local);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec3& world);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
};

}  // namespace engine
