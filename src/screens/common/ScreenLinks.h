#pragma once
// Small helpers the screens share: a template's button wired to a handler, sounds and
// analytics events that go nowhere when their service is not there, localised text
// templates, and whether an object of the template is shown.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "services/analytics/TrackingManager.h"
#include "shell/sound/SoundSystem.h"

namespace screens {

// Wires the Button on `o` (when there is one) to a member of the screen (or of its base).
template <class T, class M>
void OnClick(const engine::Ref<engine::Button>& b, T* target, void (M::*method)()) {
    if (engine::Button* button = b.Get()) button->onClick.Add(static_cast<M*>(target), method);
}
template <class T, class M>
void OnClick(const engine::Ref<engine::Object>& o, T* target, void (M::*method)()) {
    if (engine::Object* obj = o.Get())
        if (auto* b = obj->GetComponent<engine::Button>())
            OnClick(engine::Ref<engine::Button>(b), target, method);
}

inline void PlaySound(SoundIDs id) {
    if (SoundSystem* s = SoundSystem::Instance()) s->PlaySFX(id);
}

inline void SendEvent(const std::string& name, const std::string& value = {}) {
    Orvane::SDK::TrackingManager::Instance()->SendEvent(name, value);
}

// The text binder template that shows a localised text.
inline std::string TextTemplate(const std::string& textId) { return "[/s." + textId + "]"; }

inline void Show(const engine::Ref<engine::Object>& o, bool value) {
    if (engine::Object* obj = o.Get()) obj->SetActive(value);
}

}  // namespace screens
