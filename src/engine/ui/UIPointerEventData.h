#pragma once
// What the event system tells interface handlers about one pointer: the input
// system's pointer data plus where it went down and what took it.
//
// Pointer ids are the input system's: fingers 0, 1, ...; mouse buttons -1 (left),
// -2 (right), -3 (middle). Canvases are screen overlays, so there is no event
// camera: positions are screen pixels from the bottom-left corner.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/UIRaycaster.h"

namespace engine {

struct UIPointerEventData : PointerEventData {
    RaycastResult pointerCurrentRaycast;  // what is under the pointer now
    RaycastResult pointerPressRaycast;    // what was under it when it went down
    Ref<Object> pointerPress;             // the object that took the press (down or click handler)
    Ref<Object> rawPointerPress;          // the object hit when it went down
    Ref<Object> pointerDrag;              // the object that takes drags of this pointer
    bool eligibleForClick = false;
    bool dragging = false;
    // Cleared by a potential-drag handler that wants drags from the first movement.
    bool useDragThreshold = true;
};

}  // namespace engine
