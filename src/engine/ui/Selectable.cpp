/*
 * Keeps the pressed and interactable state of a control and turns it into a tint; the pointer and
 * state methods end in ApplyTransition, which the header's LateUpdate also calls so that changed
 * canvas groups or colors show.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject()->GetComponent<Graphic>());
}

void Selectable::OnEnable() { ApplyTransition(); }

// Cleared here so that a control disabled in mid-press does not come back looking pressed.
void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTransition();
}

void Selectable::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    if (!on) pressed_ = false;
    ApplyTransition();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::OnPointerDown(UIPointerEventData& d) {
    if (d.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    pressed_ = true;
    ApplyTransition();
}

void Selectable::OnPointerUp(UIPointerEventData& d) {
    // Interactability is not asked, so a press also ends when the control was locked meanwhile.
    if (d.button != PointerEventData::InputButton::Left) return;
    pressed_ = false;
    ApplyTransition();
}

void Selectable::ApplyTransition() {
    Graphic* g = targetGraphic.Get();
    if (!g || transition != Transition::ColorTint) return;
    Color c =
        !IsInteractable() ? colors.disabledColor : (pressed_ ? colors.pressedColor : colors.normalColor);
    c = c * colors.colorMultiplier;
    g->SetTint(c);
}

}  // namespace engine
