#pragma once
// A reward-video button worth the game's coins per watched video (coinVideoReward).
#include "engine/core/TypeRegistry.h"
#include "screens/shop/AdButton.h"

class FreeGemButton : public AdButton {
    DG_COMPONENT("FreeGemButton")
public:
    template <class V>
    void Fields(V& v) {
        AdButton::Fields(v);
    }

    void Awake() override;
    void AddVideoCoin();
};
