#pragma once
// Told when a pointer it was dragging goes up.
#include "engine/ui/UIPointerEventData.h"

namespace engine {

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(UIPointerEventData& eventData) = 0;
};

}  // namespace engine
