#pragma once
// A speech bubble: shows a localised text (a key of "/s") and plays its animator's
// "Show" and "Hide" triggers. Each call clears the other trigger first, so a Hide
// queued in the same frame cannot close a bubble that was just opened.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "shell/binding/ContextTextMeshProUGUI.h"

class ConversationText : public engine::Component {
    DG_COMPONENT("ConversationText")
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<ContextTextMeshProUGUI> textContext;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("animator", animator);
        v("textContext", textContext);
    }

    // Renders "[/s." + textId + "]" at once, then fires "Show".
    void Show(const std::string& textId);
    void Hide();
};
