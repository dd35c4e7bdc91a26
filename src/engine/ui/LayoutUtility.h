#pragma once
// Reads the layout sizes of a rectangle's object from its ILayoutElement
// components (see ILayoutElement.h for who wins).
#include "engine/ui/RectTransform.h"

namespace engine {

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rt, int axis);
    // Never below the minimum.
    static float GetPreferredSize(const RectTransform& rt, int axis);
    static float GetFlexibleSize(const RectTransform& rt, int axis);
};

}  // namespace engine
