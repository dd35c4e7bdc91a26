#pragma once
// The texts of a reward offer (the amount added and its multiplier), filled by the screen
// that holds it; the button's press is that screen's.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

class RewardButton : public engine::Component {
    DG_COMPONENT("RewardButton")
public:
    engine::Ref<engine::Text> addValueText;
    engine::Ref<engine::Text> multiplierValueText;

    template <class V>
    void Fields(V& v) {
        v("addValueText", addValueText);
        v("multiplierValueText", multiplierValueText);
    }
};
