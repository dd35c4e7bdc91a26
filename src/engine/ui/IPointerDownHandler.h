#pragma once
// Told when a pointer goes down on its object or below it (the nearest one up the hierarchy takes it).
#include "engine/ui/UIPointerEventData.h"

namespace engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(UIPointerEventData& eventData) = 0;
};

}  // namespace engine
