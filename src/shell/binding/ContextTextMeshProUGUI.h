#pragma once
// Shows a template in the text element on its object: the text is the template
// (sourceText) expanded in the bound container. Screens set localised texts with
// SetText("[/s." + text id + "]").
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "shell/binding/ContextBindComponent.h"

class ContextTextMeshProUGUI : public ContextBindComponent {
    DG_COMPONENT("ContextTextMeshProUGUI")
public:
    template <class V>
    void Fields(V& v) {
        ContextBindComponent::Fields(v);
        v("text", text);
        v("sourceText", sourceText);
    }

    engine::Ref<engine::Text> text;
    std::string sourceText;
    std::string bindString;

    void Awake() override;

    // Takes a new template and renders it (subscribing anew when dynamic).
    void SetText(std::string value);
    const std::string& GetText() const { return sourceText; }
    void UpdateBindString() { bindString = sourceText; }

    std::string GetBindString() override { return bindString; }
    void UpdateValue(const std::shared_ptr<Context>& context) override;
};
