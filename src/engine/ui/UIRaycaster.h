#pragma once
// Finds the graphics under a screen point, topmost first: canvases from the highest
// sortingOrder down, and within a canvas the last drawn first. A graphic is hit
// when it is a raycast target, the point is inside its rectangle and inside every
// mask above it, and no canvas group above it lets pointers through.
#include <vector>

#include "engine/ui/RaycastResult.h"

namespace engine {

class UIRaycaster {
public:
    static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
};

}  // namespace engine
