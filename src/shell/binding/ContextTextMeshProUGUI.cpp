/*
 * Uses one template both as what is watched and as what is shown, so sourceText and bindString
 * have to be changed together before RefreshContext runs.
 */
#include "shell/binding/ContextTextMeshProUGUI.h"

DG_REGISTER_COMPONENT(ContextTextMeshProUGUI)

void ContextTextMeshProUGUI::Awake() {
    if (!text) text = engine::Ref<engine::Text>(GetComponent<engine::Text>());
    bindString = sourceText;
}

void ContextTextMeshProUGUI::SetText(std::string value) {
    sourceText = std::move(value);
    bindString = sourceText;
    fullContextDirty = true;
    RefreshContext();
}

void ContextTextMeshProUGUI::UpdateValue(const std::shared_ptr<Context>& context) {
    if (engine::Text* t = text.Get(); t && context) t->SetText(context->Process(sourceText));
}
