#pragma once
// Sets the toggle on its object on exactly when an int of the binding tree is 1
// (sourceContext names the key, or is a constant such as "1").
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "shell/binding/ContextBindComponent.h"

class ContextToggle : public ContextBindComponent {
    DG_COMPONENT("ContextToggle")
public:
    template <class V>
    void Fields(V& v) {
        ContextBindComponent::Fields(v);
        v("toggle", toggle);
        v("sourceContext", sourceContext);
    }

    engine::Ref<engine::Toggle> toggle;
    std::string bindString;
    std::string sourceContext = "0";
    int defaultValue = 0;

    void Awake() override;
    std::string GetBindString() override { return bindString; }
    void UpdateValue(const std::shared_ptr<Context>& context) override;

private:
    std::string key;  // what sourceContext names; empty for a constant
};
