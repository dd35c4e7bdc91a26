#pragma once
// Fades and locks a branch of the interface at once: alpha multiplies the alpha of
// every graphic below (views fade with it), interactable off makes every control
// below refuse input, blocksRaycasts off lets pointers pass through the branch.
// A group with ignoreParentGroups stops the groups above it from reaching down.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class CanvasGroup : public Component {
    DG_COMPONENT("CanvasGroup")
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    template <class V>
    void Fields(V& v) {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
        v("ignoreParentGroups", ignoreParentGroups);
    }

    // What the enabled groups on o and above it say.
    static bool AllowsInteraction(const Object* o);
    static bool AllowsRaycasts(const Object* o);
    static float AlphaOf(const Object* o);
};

}  // namespace engine
