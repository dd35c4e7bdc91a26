#pragma once
// One graphic under a screen point, as the raycaster reports it.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Canvas;

struct RaycastResult {
    Ref<Object> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    Vec2 screenPosition;
    int sortingOrder = 0;  // of the canvas
    int depth = 0;         // drawing position within the canvas
    bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace engine
