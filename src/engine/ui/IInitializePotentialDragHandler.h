#pragma once
// Told when a pointer goes down on it that may become a drag (a scroll view stops its coasting).
#include "engine/ui/UIPointerEventData.h"

namespace engine {

class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(UIPointerEventData& eventData) = 0;
};

}  // namespace engine
