#pragma once
// A minimal timed level that shows the level contract: it wins once totalTime seconds of
// level time have passed.
#include "engine/core/TypeRegistry.h"
#include "gameplay/base/LevelGeneric.h"
#include "gameplay/sample/LevelItem.h"

namespace Sample {

class Level : public Base::LevelGeneric<Level, LevelItem> {
    DG_COMPONENT("Sample.Level")
public:
    float totalTime = 0;  // seconds, a scene setting

    template <class V>
    void Fields(V& v) {
        LevelGeneric::Fields(v);
        v("totalTime", totalTime);
    }

    void BeginLevel(bool isRefresh) override;
    void UpdateLevel(float dt) override;
    float GetTimer() const { return timer; }

private:
    float timer = 0;
};

}  // namespace Sample
