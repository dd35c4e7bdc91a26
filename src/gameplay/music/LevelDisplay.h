#pragma once
// What a music level shows, published as events: the HUD (or any other display) listens.
// Each of the level's display calls raises one event, repeats included (two hits of one
// kind are two pop-ups), so listeners see every call rather than only changes.
#include "engine/core/Handle.h"
#include "engine/core/Multicast.h"
#include "gameplay/music/HitResult.h"

namespace Music {

class Level;

struct LevelDisplay {
    engine::Multicast<Level*> onBegin;  // a level began and now publishes here
    engine::Multicast<Level*> onEnd;    // it ended; nothing more comes from it
    engine::Multicast<float> onProgress;
    engine::Multicast<int> onScore;
    engine::Multicast<int, bool> onCombo;       // value, showAnimation
    engine::Multicast<int, bool> onMultiplier;  // value, showAnimation
    engine::Multicast<HitResult> onHitResult;
    engine::Multicast<int> onCoinAdd;
    engine::Multicast<> onShowHand;
    engine::Multicast<> onHideHand;

    // The level now publishing, for a display that comes up after its begin.
    Level* Current() const { return current.Get(); }

    static LevelDisplay& Get();

private:
    friend class Level;
    engine::Ref<Level> current;
};

}  // namespace Music
