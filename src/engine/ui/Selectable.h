#pragma once
// The base of the controls (buttons, toggles, sliders, input fields): whether it
// takes input (interactable, and every canvas group above it interactable too) and
// the tint its target graphic (its own graphic when none is set) shows for the
// normal, pressed and disabled states. The tint multiplies the graphic's colour,
// so code may still colour the graphic.
#include "engine/core/Component.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/NamedEnum.h"

namespace engine {

enum class Transition { None, ColorTint };
DG_ENUM_NAMES(Transition, {Transition::None, "None"}, {Transition::ColorTint, "ColorTint"})

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Ref<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    template <class V>
    void Fields(V& v) {
        v("interactable", interactable_);
        v("transition", transition);
        v("colors", colors);
        v("targetGraphic", targetGraphic);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { ApplyTransition(); }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // interactable, and no canvas group above forbids it.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(UIPointerEventData& eventData) override;
    void OnPointerUp(UIPointerEventData& eventData) override;

protected:
    void ApplyTransition();

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
