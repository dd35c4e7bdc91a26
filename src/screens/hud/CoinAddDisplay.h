#pragma once
// The coin-gain pop-up: "+N" and the coin glyph of the text's sprite sheet.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

class CoinAddDisplay : public engine::Component {
    DG_COMPONENT("CoinAddDisplay")
public:
    engine::Ref<engine::Text> displayText;
    engine::Ref<engine::Animator> animator;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("displayText", displayText);
        v("animator", animator);
    }

    void Show(int value);
};
