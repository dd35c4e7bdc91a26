#pragma once
// A "value/max" counter that pops (its animator's trigger "Show") whenever it is set.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

class ProgressText : public engine::Component {
    DG_COMPONENT("ProgressText")
public:
    engine::Ref<engine::Text> text;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("text", text);
    }

    // Caches the animator on its object.
    void Awake() override;

    void Show();
    // Shows min(value, maxValue) + "/" + maxValue: never more done than there is.
    void SetText(int value, int maxValue);
    void Hide();

private:
    engine::Ref<engine::Animator> animator;
};
