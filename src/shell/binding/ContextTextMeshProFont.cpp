#include "shell/binding/ContextTextMeshProFont.h"

#include "shell/app/GameApplication.h"

DG_REGISTER_COMPONENT(ContextTextMeshProFont)

void ContextTextMeshProFont::Awake() {
    if (!text) text = engine::Ref<engine::Text>(GetComponent<engine::Text>());
}

void ContextTextMeshProFont::UpdateValue(const std::shared_ptr<Context>&) {
    engine::Text* t = text.Get();
    GameApplication* app = GameApplication::Instance();
    if (!t || !app) return;
    const Localization& l = app->GetLocalization();
    t->SetFont(l.GetFont());
    t->SetFontMaterial(l.GetFontMaterial(materialName));
}
