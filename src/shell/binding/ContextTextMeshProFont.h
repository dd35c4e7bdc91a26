#pragma once
// Gives the text element on its object the current language's font and its font
// material named materialName; by default it follows "[lang]", so a language switch
// changes the font in the same frame.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "shell/binding/ContextBindComponent.h"

class ContextTextMeshProFont : public ContextBindComponent {
    DG_COMPONENT("ContextTextMeshProFont")
public:
    template <class V>
    void Fields(V& v) {
        ContextBindComponent::Fields(v);
        v("text", text);
        v("bindString", bindString);
        v("materialName", materialName);
    }

    engine::Ref<engine::Text> text;
    std::string bindString = "[lang]";
    std::string materialName = "normal";

    void Awake() override;
    std::string GetBindString() override { return bindString; }
    void UpdateValue(const std::shared_ptr<Context>& context) override;
};
