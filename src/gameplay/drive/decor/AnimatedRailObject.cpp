/*
 * Derives an animator's speed and phase from the level's beat length, once per Init.
 */
#include "gameplay/drive/decor/AnimatedRailObject.h"

#include <cmath>

#include "gameplay/drive/DriveLevel.h"

DG_REGISTER_COMPONENT(DriveGame::AnimatedRailObject)

namespace DriveGame {

void AnimatedRailObject::Init(float distance) {
    RailObject::Init(distance);
    Music::Level* l = GetLevel();
    engine::Animator* a = animator.Get();
    if (!l || !a) return;
    // Beats of 500 ms with beatMultiplier 2 give b = 0.25 s, so a cycleLength of 1 plays at speed
    // 4.
    const double b = l->GetBeatLength() / 1000.0 / beatMultiplier;
    if (!std::isfinite(b) || b <= 0) return;
    a->speed = static_cast<float>(cycleLength / b);
    a->SetFloat(OFFSET_PARAMETER, static_cast<float>(std::fmod(static_cast<double>(z), b)));
}

}  // namespace DriveGame
