#pragma once
// Implemented by components that take pointer events from PointerEvents.
#include "engine/input/PointerEventData.h"

namespace engine {

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) {}
    virtual void OnDrag(const PointerEventData& eventData) {}
    virtual void OnPointerUp(const PointerEventData& eventData) {}
};

}  // namespace engine
