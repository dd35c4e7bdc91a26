#pragma once
// Told when a pointer goes down and up on it without a drag taking it away in between.
#include "engine/ui/UIPointerEventData.h"

namespace engine {

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(UIPointerEventData& eventData) = 0;
};

}  // namespace engine
