/*
 * Plays the splash's fade as one routine that holds isInMenuTransision true from before the delay
 * until both panels are shown.
 */
#include "shell/views/SplashView.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "shell/sound/SoundSystem.h"

DG_REGISTER_COMPONENT(SplashView)

void SplashView::PlayShowAnimation() { StartRoutine(Fade()); }

void SplashView::PlayHideAnimation() { isInMenuTransision = false; }

engine::Routine SplashView::Fade() {
    isInMenuTransision = true;
    co_await engine::WaitRealSeconds(START_DELAY);
    if (SoundSystem* s = SoundSystem::Instance()) s->PlaySFX(SoundIDs::SFX_VIDOR_BRAND);
    co_await FadeIn(logoPanel, fadingLogoTime);
    co_await FadeIn(introPanel, fadingIntroTime);
    isInMenuTransision = false;
}

engine::Routine SplashView::FadeIn(engine::Ref<engine::CanvasGroup> panel, float time) {
    if (engine::CanvasGroup* p = panel.Get()) {
        p->gameObject()->SetActive(true);
        p->alpha = 0;
    }
    // A panel destroyed midway does not end the loop, so the fade after it keeps its timing.
    float timer = 0;
    while (true) {
        co_await engine::NextFrame();
        timer += engine::Time::unscaledDeltaTime();
        engine::CanvasGroup* p = panel.Get();
        // Tested before the division below, so a time of 0 ends on the first frame without
        // dividing by zero.
        if (timer >= time) {
            if (p) p->alpha = 1;
            co_return;
        }
        if (p) p->alpha = timer / time;
    }
}
