#pragma once
// The start-up splash, pushed on the OVERLAY layer. Its show animation is its own fade on
// real time (the game is paused while it shows): after 0.1 s the brand sound plays and the
// logo panel fades in over fadingLogoTime, then the intro panel over fadingIntroTime. The
// manager stays in transition for the whole fade, so requests made meanwhile wait. Hiding
// is immediate: a popped splash goes in the same step.
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "shell/views/UIView.h"

class SplashView : public UIView {
    DG_COMPONENT("SplashView")
public:
    static constexpr float START_DELAY = 0.1f;

    engine::Ref<engine::CanvasGroup> logoPanel;
    engine::Ref<engine::CanvasGroup> introPanel;
    float fadingLogoTime = 1;
    float fadingIntroTime = 1;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("logoPanel", logoPanel);
        v("introPanel", introPanel);
        v("fadingLogoTime", fadingLogoTime);
        v("fadingIntroTime", fadingIntroTime);
    }

    void PlayShowAnimation() override;
    void PlayHideAnimation() override;

private:
    engine::Routine Fade();
    // Shows the panel at alpha 0 and raises it to 1 over time seconds of real time.
    static engine::Routine FadeIn(engine::Ref<engine::CanvasGroup> panel, float time);
};
