#pragma once
// A button: onClick runs when a click lands on it while it is active and
// interactable. Whether it is interactable is asked when the click arrives, so a
// click that was on its way when the button was switched off is dropped.
#include "engine/core/Multicast.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    DG_COMPONENT("Button")
public:
    Multicast<> onClick;

    template <class V>
    void Fields(V& v) {
        Selectable::Fields(v);
    }

    void OnPointerClick(UIPointerEventData& eventData) override;
};

}  // namespace engine
