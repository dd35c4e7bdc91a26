#pragma once
// The revive offer after a crash ("UI/Views/Revive", pushed for the driving level and
// linked to it once loaded): a countdown on real time (it runs while the game is paused),
// a revive button that plays a reward video, and close and back buttons that refuse. The
// offer is decided once: a revive (the level drives on), a loss, or the way back. Until
// the level has linked itself neither the countdown nor the buttons act: the decision
// stays pending.
#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "gameplay/base/LevelHost.h"
#include "shell/views/UIView.h"

namespace Music {
class Level;
}

class ReviveView : public UIView, public Base::LevelScreen {
    DG_COMPONENT("ReviveView")
public:
    int countdownTime = 5;  // whole seconds
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::UIImage> countdownCircle;
    engine::Ref<engine::Animator> timeTextAnimator;
    engine::Ref<engine::Object> reviveButton;
    engine::Ref<engine::Object> closeButton;
    engine::Ref<engine::Object> backButton;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("countdownTime", countdownTime);
        v("countdownText", countdownText);
        v("countdownCircle", countdownCircle);
        v("timeTextAnimator", timeTextAnimator);
        v("reviveButton", reviveButton);
        v("closeButton", closeButton);
        v("backButton", backButton);
    }

    void Awake() override;
    void OnLoaded() override;
    void Update() override;

    void LinkLevel(Base::Level& level) override;
    void Init(Music::Level* level);
    Music::Level* GetLevel() const;

    void OnReviveClick();
    void OnCloseClick();
    void OnBackClick();
    void SetContinue();
    void SetLose();
    void UpdateCountdownDisplay();

    float GetActiveTime() const { return activeTime; }
    bool HasEnded() const { return hasEnded; }
    // How often the "Run" trigger has fired (the countdown's tick).
    int GetRunCount() const { return runCount; }

private:
    engine::Ref<Music::Level> level;
    float activeTime = 0;
    bool hasEnded = false;
    int lastActiveTimeInt = -1;
    int runCount = 0;
};
