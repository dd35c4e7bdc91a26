#pragma once
// A level item whose looping animations run in step with the beat: after each frame it
// sets its animator's float "PlaybackTime" to the level's position within the beat (times
// beatMultiplier).
#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/music/LevelItem.h"

namespace Music {

class LevelBeatItem : public LevelItem {
    DG_COMPONENT("Music.LevelBeatItem")
public:
    static constexpr const char* PlaybackTime = "PlaybackTime";
    float beatMultiplier = 1.0f;

    template <class V>
    void Fields(V& v) {
        LevelItem::Fields(v);
        v("beatMultiplier", beatMultiplier);
    }

    void Awake() override;
    void LateUpdateLevel(float dt) override;

private:
    engine::Ref<engine::Animator> animator;
};

}  // namespace Music
