/*
 * Keeps one toast object in shown, built by the first Show that can load the template and reused
 * afterwards. Display sets the text and a deadline, and Update hides the panel once that passes.
 */
#include "engine/platform/Toast.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace engine {

DG_REGISTER_COMPONENT(Toast)

namespace {
Ref<Toast> shown;
}

void Toast::Show(const std::string& text) {
    Log::Info("[Toast] " + text);
    if (!shown) {
        World* world = World::Get();
        auto tmpl = world ? Resources::Load<Template>(kTemplate) : nullptr;
        Object* o = tmpl ? world->Instantiate(*tmpl) : nullptr;
        Toast* t = o ? o->GetComponent<Toast>() : nullptr;
        if (!t) {
            // A template without a Toast component is no use here, so its instance is not left in
            // the scene.
            if (o) Object::Destroy(o);
            return;
        }
        o->SetName("Toast");  // scripts find it by this name
        Object::DontDestroyOnLoad(o);
        shown = Ref<Toast>(t);
    }
    shown->Display(text);
}

std::string Toast::Current() {
    if (!shown || !shown->panel || !shown->panel->activeSelf() || !shown->message) return {};
    return shown->message->text();
}

void Toast::Display(const std::string& text) {
    if (message) message->SetText(text);
    if (panel) panel->SetActive(true);
    // Shown at 10.0 s, it hides in the first Update at or after 12.0; another message at 11.5
    // moves that to 13.5.
    hideAt = Time::realtimeSinceStartup() + SHOW_SECONDS;
}

void Toast::Update() {
    if (panel && panel->activeSelf() && Time::realtimeSinceStartup() >= hideAt) panel->SetActive(false);
}

}  // namespace engine
