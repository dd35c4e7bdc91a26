/*
 * Keeps a toggle's value, its graphic and its group in step. Both setters and clicks end in Set,
 * which lets an active group overrule the change before the graphic and listeners see it.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

DG_REGISTER_COMPONENT(Toggle)

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) g->RegisterToggle(this);
    ShowState();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = Ref<ToggleGroup>(g);
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        // Joining while already on switches the group's other toggles off.
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    bool was = isOn_;
    if (was == on) return;
    // Stored before the group is consulted, so AnyTogglesOn sees the new value and siblings being
    // switched off find this one on.
    isOn_ = on;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The last one on in a group that must keep one stays on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    ShowState();
    // A refused switch-off has restored isOn_, so listeners hear nothing.
    if (notify && isOn_ != was) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowState() {
    if (Graphic* gr = graphic.Get()) gr->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(UIPointerEventData& d) {
    if (d.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace engine
