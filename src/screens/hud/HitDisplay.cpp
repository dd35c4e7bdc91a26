/*
 * Switches the result objects so that just the chosen one is active, then starts its particles and
 * the animation.
 */
#include "screens/hud/HitDisplay.h"

#include "engine/core/Object.h"

DG_REGISTER_COMPONENT(HitDisplay)

void HitDisplay::Show(int index) {
    shownIndex = index;
    for (int i = 0; i < static_cast<int>(displayObjects.size()); ++i)
        if (engine::Object* o = displayObjects[static_cast<size_t>(i)].Get()) o->SetActive(i == index);
    // Checked against its own size, as this list may be shorter than displayObjects.
    if (index >= 0 && index < static_cast<int>(displayParticleSystems.size()))
        if (engine::ParticleSystemComponent* ps = displayParticleSystems[static_cast<size_t>(index)].Get())
            ps->Play();
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Show");
}
