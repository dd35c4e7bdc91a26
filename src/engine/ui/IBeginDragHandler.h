#pragma once
// Told when a pointer that went down on it has moved past the drag threshold.
#include "engine/ui/UIPointerEventData.h"

namespace engine {

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(UIPointerEventData& eventData) = 0;
};

}  // namespace engine
