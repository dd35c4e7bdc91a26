/*
 * Looks up the text element once in Awake unless the field is already set, and on an update does
 * nothing while there is no element or no current localization.
 */
#include "shell/binding/ContextTextMeshProFont.h"

#include "shell/localization/Localization.h"

DG_REGISTER_COMPONENT(ContextTextMeshProFont)

void ContextTextMeshProFont::Awake() {
    if (!text) text = engine::Ref<engine::Text>(GetComponent<engine::Text>());
}

void ContextTextMeshProFont::UpdateValue(const std::shared_ptr<Context>&) {
    engine::Text* t = text.Get();
    const Localization* l = Localization::Current();
    if (!t || !l) return;
    t->SetFont(l->GetFont());
    t->SetFontMaterial(l->GetFontMaterial(materialName));
}
