#pragma once
// Sets the fill amount of the image on its object from a float of the binding tree
// (sourceContext names the key, or is a constant such as "0.5"), clamped to 0..1.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIImage.h"
#include "shell/binding/ContextBindComponent.h"

class ContextImageFill : public ContextBindComponent {
    DG_COMPONENT("ContextImageFill")
public:
    template <class V>
    void Fields(V& v) {
        ContextBindComponent::Fields(v);
        v("image", image);
        v("sourceContext", sourceContext);
    }

    engine::Ref<engine::UIImage> image;
    std::string bindString;
    std::string sourceContext = "0";
    float defaultValue = 0;

    void Awake() override;
    std::string GetBindString() override { return bindString; }
    void UpdateValue(const std::shared_ptr<Context>& context) override;

private:
    std::string key;  // what sourceContext names; empty for a constant
};
