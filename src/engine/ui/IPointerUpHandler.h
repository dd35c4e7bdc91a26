#pragma once
// Told when the pointer that went down on it goes up, or when a drag elsewhere takes that pointer over.
#include "engine/ui/UIPointerEventData.h"

namespace engine {

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(UIPointerEventData& eventData) = 0;
};

}  // namespace engine
