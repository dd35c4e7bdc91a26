/*
 * Awake splits sourceContext into a key or a constant, which updates then read; an int such as 2
 * turns the toggle off.
 */
#include "shell/binding/ContextToggle.h"

DG_REGISTER_COMPONENT(ContextToggle)

void ContextToggle::Awake() {
    if (!toggle) toggle = engine::Ref<engine::Toggle>(GetComponent<engine::Toggle>());
    SetupOptionalBindInt(sourceContext, bindString, key, defaultValue);
}

void ContextToggle::UpdateValue(const std::shared_ptr<Context>& context) {
    if (engine::Toggle* t = toggle.Get()) t->SetIsOn(GetOptionalBindInt(context, key, defaultValue) == 1);
}
