#pragma once
// Told of every movement of a pointer it is dragging. Having one makes an object the drag target of pointers
// going down below it.
#include "engine/ui/UIPointerEventData.h"

namespace engine {

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(UIPointerEventData& eventData) = 0;
};

}  // namespace engine
