#pragma once
// Clips everything below its object to its rectangle, for drawing and for
// pointers alike (a scroll view's viewport). Masks nest: what shows is inside all
// of them. The object's own graphic is not clipped by its own mask.
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class RectMask : public Component {
    DG_COMPONENT("RectMask")
public:
    template <class V>
    void Fields(V&) {}
    // The clip rectangle in world (screen) units.
    Rect ClipRect() const;
};

}  // namespace engine
