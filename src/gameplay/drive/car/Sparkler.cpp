/*
 * Keeps a flag and a particle system's emission in step.
 */
#include "gameplay/drive/car/Sparkler.h"

DG_REGISTER_COMPONENT(DriveGame::Sparkler)

namespace DriveGame {

void Sparkler::Awake() {
    // Written directly, because SetEnabled(false) would return early on the flag's default and
    // leave the emission untouched.
    isEnabled = false;
    if (engine::ParticleSystemComponent* p = ps.Get()) p->SetEmissionEnabled(false);
}

void Sparkler::SetEnabled(bool value) {
    if (value == isEnabled) return;
    isEnabled = value;
    if (engine::ParticleSystemComponent* p = ps.Get()) p->SetEmissionEnabled(value);
}

}  // namespace DriveGame
