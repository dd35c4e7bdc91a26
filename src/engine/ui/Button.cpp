/*
 * Passes left-button clicks on to onClick; a click from another button stops here.
 */
#include "engine/ui/Button.h"

namespace engine {

DG_REGISTER_COMPONENT(Button)

void Button::OnPointerClick(UIPointerEventData& d) {
    if (d.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
