#pragma once
// A button that can be pressed only while a reward video is available; it follows the
// flow controller's announcements of the reward-video state for as long as it exists.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

class AdButton : public engine::Component {
    DG_COMPONENT("AdButton")
public:
    engine::Ref<engine::Button> button;

    template <class V>
    void Fields(V& v) {
        v("button", button);
    }

    void Awake() override;
    void OnDestroy() override;
    void OnRewardedAdStatusChanged();

    bool HasRewardedAds() const { return hasRewardedAds; }

protected:
    bool hasRewardedAds = false;
};
