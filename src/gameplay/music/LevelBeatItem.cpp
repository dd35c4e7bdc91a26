/*
 * Feeds the beat position to the animator that Awake looks up once, and does nothing while the
 * level or the animator is missing.
 */
#include "gameplay/music/LevelBeatItem.h"

#include "gameplay/music/Level.h"

DG_REGISTER_COMPONENT(Music::LevelBeatItem)

namespace Music {

void LevelBeatItem::Awake() { animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>()); }

void LevelBeatItem::LateUpdateLevel(float) {
    Level* l = GetLevel();
    engine::Animator* a = animator.Get();
    if (l && a) a->SetFloat(PlaybackTime, static_cast<float>(l->GetBeatNormalizedTime(beatMultiplier)));
}

}  // namespace Music
