#pragma once
// The hit-result pop-up: one object per result, only the one shown is active, with its
// particle effect when it has one.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystemComponent.h"

class HitDisplay : public engine::Component {
    DG_COMPONENT("HitDisplay")
public:
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::Object>> displayObjects;
    // Same indexing as displayObjects; entries may be empty.
    std::vector<engine::Ref<engine::ParticleSystemComponent>> displayParticleSystems;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("animator", animator);
        v("displayObjects", displayObjects);
        v("displayParticleSystems", displayParticleSystems);
    }

    // An index outside the objects hides them all; "Show" fires either way.
    void Show(int index);
    // The index last shown; -1 before any.
    int GetShownIndex() const { return shownIndex; }

private:
    int shownIndex = -1;
};
